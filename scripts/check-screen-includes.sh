#!/usr/bin/env bash
# The screens reach one another through screens/ScreenRegistry.h: no screen's header includes
# another screen's, and no screen's file includes the header of every screen. A screen header
# is one that declares a screen object (extern ... g_...Screen); GameScreens.h and
# lobby/NetScreens.h gather them for the start-up and the tests. Prints each fault; exits 1 on
# any.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top/src"

is_screen_header() {
    grep -Eq '^extern [A-Za-z]+ g_[A-Za-z]+Screens?(\[[^]]*\])?;' "$1"
}
umbrella() {
    [[ $1 == screens/GameScreens.h || $1 == screens/lobby/NetScreens.h ]]
}

faults=0
while IFS= read -r file; do
    umbrella "$file" && continue
    screens_included=()
    while IFS= read -r inc; do
        [[ -f $inc ]] || continue
        if umbrella "$inc" && [[ $file != screens/GameScreens.cpp ]]; then
            echo "$file includes $inc, which holds every screen: use screens/ScreenRegistry.h"
            faults=1
        elif is_screen_header "$inc"; then
            screens_included+=("$inc")
        fi
    done < <(sed -n 's/^#include "\(screens\/[^"]*\)".*/\1/p' "$file")
    [[ ${#screens_included[@]} -eq 0 ]] && continue
    if [[ $file == *.h ]]; then
        echo "$file, a header, includes the screen header ${screens_included[*]}"
        faults=1
    elif [[ ${#screens_included[@]} -gt 1 ]]; then
        echo "$file includes the screen headers ${screens_included[*]}: one is its own, the others another's"
        faults=1
    elif [[ $(dirname "${screens_included[0]}") != "$(dirname "$file")" ]]; then
        echo "$file includes ${screens_included[0]}, another family's screen"
        faults=1
    fi
done < <(find screens -name '*.h' -o -name '*.cpp' | sort)
exit $faults
