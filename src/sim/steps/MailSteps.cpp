// The day and month steps reach the mail store through these runners. Each hands its operation the
// tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace daystep {

// MailStore::DeliverDue on g_mailStore; when it returns nonzero, MailIdList::SortByDate on
// g_mailInbox
void RunDeliverDueMails(Game&) {}

// The four generated mails in their order (researched, developed, ready for testing,
// accounting), from the flags of g_componentAvailability for g_ownSlot.second
void RunGenerateMails(Game&) {}

}  // namespace daystep

namespace monthstep {

// MailStore::DeliverDue on g_mailStore; its result is not used
void RunDeliverDueMails(Game&) {}

// Every stored offer whose event still has the answer 0 and whose month has passed gets -1
void RunExpireOffers(Game&) {}

}  // namespace monthstep
