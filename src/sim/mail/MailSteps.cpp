// The day and month steps reach the mail store through these runners. Each hands its operation the
// tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded.
#include "sim/core/Game.h"
#include "sim/core/StepRunners.h"
#include "sim/mail/EventOps.h"
#include "sim/mail/GeneratedMails.h"
#include "sim/mail/Mail.h"
#include "sim/product/Component.h"

namespace daystep {

// MailStore::DeliverDue on g_mailStore; when it returns nonzero, MailIdList::SortByDate on
// g_mailInbox
void RunDeliverDueMails(Game& game) {
    if (g_mailStore.DeliverDue(g_events, game.dayOfMonth, game.monthsElapsed))
        g_mailInbox.SortByDate();
}

// The four generated mails in their order (researched, developed, ready for testing,
// accounting), from the flags of g_componentAvailability for g_ownSlot.companyCopy
void RunGenerateMails(Game& game) {
    SendGeneratedMails(game, g_componentAvailability, g_components, g_ownSlot.companyCopy);
}

}  // namespace daystep

namespace monthstep {

// MailStore::DeliverDue on g_mailStore. A mail it delivers on the first day of a month takes its
// place in the inbox at once, as the day step's do: left unsorted, it stayed below older mails
// until the next delivery.
void RunDeliverDueMails(Game& game) {
    if (g_mailStore.DeliverDue(g_events, game.dayOfMonth, game.monthsElapsed))
        g_mailInbox.SortByDate();
}

// Every stored offer whose event still has the answer 0 and whose month has passed gets -1
void RunExpireOffers(Game& game) { ExpireOffers(g_mailStore, g_events, game.month, game.year); }

}  // namespace monthstep
