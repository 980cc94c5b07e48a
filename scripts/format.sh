#!/usr/bin/env bash
# Applies the house style written down in .clang-format to the C++ files git tracks, or to the
# files named. With --check it changes nothing: it lists each file it would change with the
# number of its lines that would change, then the totals, and exits 1 when there is any.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

check=0
if [[ ${1:-} == --check ]]; then
    check=1
    shift
fi
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $format ]]; then
    echo "format.sh: clang-format is missing (apt-get install clang-format-14)" >&2
    exit 2
fi
if (($#)); then
    files=()
    for f in "$@"; do files+=("$(realpath "$f")"); done
    cd "$top"
else
    cd "$top"
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

if ((!check)); then
    "$format" --style="file:$top/.clang-format" -i "${files[@]}"
    exit 0
fi

changed_files=0
changed_lines=0
for f in "${files[@]}"; do
    # The lines of the file that the formatted text replaces or drops.
    n=$("$format" --style="file:$top/.clang-format" "$f" | diff --old-line-format='%L' --new-line-format='' \
        --unchanged-line-format='' "$f" - | wc -l || true)
    if ! "$format" --style="file:$top/.clang-format" "$f" | cmp -s - "$f"; then
        ((n > 0)) || n=1
        echo "$f: $n"
        changed_files=$((changed_files + 1))
        changed_lines=$((changed_lines + n))
    fi
done
echo "${changed_lines} lines in ${changed_files} of ${#files[@]} files would change"
((changed_files == 0))
