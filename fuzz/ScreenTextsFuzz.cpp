// The screens' own text files on any bytes: the task names of "taches.src", the virtual desk's
// help lines of "vdeskhlp.src" and the distribution screens' captions of "distrid.src", all
// reading the same file (the first as bytes, the others as text). Every text ends inside its
// slot; without a CR the task names and the help lines are the same lines.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TempData.h"
#include "screens/world/DistribScreen.h"
#include "screens/office/TaskNames.h"
#include "screens/launch/VirtualDeskScreen.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempData& temp = fuzz::TempData::Get();
    static const bool aliased = [&temp] {
        temp.Alias("vdeskhlp.src", "taches.src");
        temp.Alias("distrid.src", "taches.src");
        return true;
    }();
    (void)aliased;
    if (!temp.Write("taches.src", data, size)) return 0;

    std::memset(g_taskNames, 0, sizeof g_taskNames);
    std::memset(g_deskHelpLines, 0, sizeof g_deskHelpLines);
    Check(ReadTaskNames());
    g_virtualDeskScreen.LoadTexts();
    for (const auto& name : g_taskNames) Check(std::memchr(name, '\0', sizeof name) != nullptr);
    for (const auto& line : g_deskHelpLines) Check(std::memchr(line, '\0', sizeof line) != nullptr);
    g_distribScreens[0].LoadTexts();
    const DistribWidgets& w = g_distribWidgets;
    for (const TextLabel* l :
         {&w.title, &w.shareCaption, &w.budgetCaption, &w.line1, &w.line2, &w.block})
        Check(l->length < 256 && (!l->length || l->text[l->length] == '\0'));
    if (size == 0 || !std::memchr(data, '\r', size))
        for (int i = 0; i < kDeskHelpLineCount; ++i)
            Check(std::strcmp(g_deskHelpLines[i], g_taskNames[i]) == 0);
    return 0;
}
