// The shared format files: "conv.src" (thousands separator, decimal separator, currency sign,
// one a line), "date.src" (the positions of year, month and day in a date, then the
// separator) and "pda.src" (the twelve month abbreviations).
#include "Formats.h"
#include "Generator.h"

MKDATA_GENERATOR(text_formats) {
    using mkdata::SrcFile;
    const bool conv = mkdata::WriteFile(paths.data / "conv.src", SrcFile({",", ".", "$"}));
    // Day, month, year: "05/Mar/2003".
    const bool date = mkdata::WriteFile(paths.data / "date.src", SrcFile({"3", "2", "1", "/"}));
    const bool pda = mkdata::WriteFile(paths.data / "pda.src",
                                       SrcFile({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                                "Aug", "Sep", "Oct", "Nov", "Dec"}));
    return conv && date && pda;
}
