// The mail templates on any bytes: one file read under every template's name, so the prepared
// mails, the quit mail and the initial report's subject all come from the same lines and must
// agree with each other; every text ends inside its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TempData.h"
#include "sim/mail/Mail.h"
#include "sim/mail/MailTemplates.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <int N>
void CheckText(const char (&text)[N]) {
    Check(std::memchr(text, '\0', N) != nullptr);
}

void CheckPrepared(const MailRecord& m) {
    CheckText(m.subject);
    CheckText(m.shortText);
    CheckText(m.body);
    CheckText(m.sender);
    CheckText(m.number);
    Check(m.kind == 51 && m.unread == 1 && m.delivered == 1 && m.id == 5000);
    Check(std::strcmp(m.shortText, "0") == 0 && std::strcmp(m.number, "0") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempData& temp = fuzz::TempData::Get();
    static const bool aliased = [&temp] {
        for (const char* name :
             {"TestReady.src", "TekReady.src", "DevReady.src", "Quit.src", "InitialReport.src"})
            temp.Alias(name, "accounting.src");
        return true;
    }();
    (void)aliased;
    if (!temp.Write("accounting.src", data, size)) return 0;

    LoadPreparedMails();
    const MailRecord& first = g_accountingMail;
    for (const MailRecord* m :
         {&g_accountingMail, &g_testReadyMail, &g_tekReadyMail, &g_devReadyMail, &g_quitMail}) {
        CheckPrepared(*m);
        if (m == &g_quitMail) continue;
        Check(std::strcmp(m->sender, first.sender) == 0);
        Check(std::strcmp(m->subject, first.subject) == 0);
        Check(std::strcmp(m->body, first.body) == 0);
    }
    // The quit mail's lines are one earlier: subject, then body.
    const MailRecord& quit = g_quitMail;
    Check(std::strcmp(quit.sender, "toto") == 0);
    Check(std::strncmp(quit.subject, first.sender, sizeof first.sender - 1) == 0);
    Check(std::strncmp(quit.body, first.subject, sizeof first.subject - 1) == 0);

    char subject[MailRecord::kSubjectSize];
    ReadInitialReportSubject(subject, sizeof subject);
    Check(std::strcmp(subject, quit.subject) == 0);

    g_mailStore.Construct();
    g_mailInbox.Construct();
    SendInitialReport();
    const MailRecord* report = g_mailInbox.GetRecord(0);
    Check(g_mailInbox.count == 1 && report && report->id == 0 && report->kind == 41);
    Check(std::strcmp(report->subject, subject) == 0);
    return 0;
}
