// The templates of the prepared mails and the initial report: "accounting.src", "TestReady.src",
// "TekReady.src", "DevReady.src" (sender, subject, body), "Quit.src" (subject, body) and
// "InitialReport.src" (the report's subject, which is also the research page's first caption,
// the second caption, then the captions of the page's six tabs). CR LF lines.
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

namespace {

struct Template {
    const char* file;
    std::vector<std::string> lines;
};

const Template kTemplates[] = {
    {"accounting.src",
     {"Finance Department", "Monthly accounts closed",
      "The accounts of the past month are closed. The finance screen shows the revenue, the "
      "costs and the result of the month."}},
    {"TestReady.src",
     {"Test Department", "Prototype ready for testing",
      "All four components of the new design are ready. The test desks have started work on "
      "the prototype; once the tests are done the product can be launched."}},
    {"TekReady.src",
     {"Research Laboratory", "Research complete:",
      "Our researchers have finished their work on a new component. The development team can "
      "now take it up."}},
    {"DevReady.src",
     {"Development Team", "Component developed:",
      "The development of a new component is finished. It can now be chosen on the product "
      "design screen."}},
    {"Quit.src",
     {"Resignation",
      "I have decided to leave the company. Thank you for the time we worked together."}},
    {"InitialReport.src",
     {"Initial report", "Your company at the start of 2001", "Product", "History", "Finance",
      "Partnerships", "Competition", "Future"}},
};

}  // namespace

MKDATA_GENERATOR(mail_templates) {
    bool ok = true;
    for (const Template& t : kTemplates)
        ok = mkdata::WriteFile(paths.data / t.file, mkdata::SrcFile(t.lines)) && ok;
    return ok;
}
