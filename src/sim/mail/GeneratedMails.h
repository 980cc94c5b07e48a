// The mails the day's flags call for: a component researched or developed, the product ready for
// testing, the month's accounts. Each is a copy of its prepared mail with today's date and the
// next message id.
#pragma once

#include "sim/product/Component.h"

class Game;

// In this order: researched (per component id, "7.wav"), developed (per id, the new-mail sound,
// the research room lighting the component's category), ready for testing ("8.wav", the test
// desks at work, the research room lighting every category, the game's product ready), and
// accounting. Each flag of `ownSlot` that sends a mail is cleared.
void SendGeneratedMails(Game& game, ComponentAvailability& board,
                        const ComponentCatalogue& catalogue, i32 ownSlot);

// A person has left the company: a copy of the prepared quit mail from `sender` (cut to its
// field), dated today with the next message id, stored, listed and announced with the new-mail
// sound; the inbox is sorted at once. The caller holds g_netLock.
void SendQuitMail(const Game& game, const char* sender);
