// Every message of the game lives in the one mail store; the inbox lists the ids of those the
// player has received.
#pragma once

#include "sim/SimTypes.h"

constexpr i32 kMailCapacity = 255;
constexpr u32 kFirstMessageId = 501;  // generated and player mails count from here
constexpr u32 kPreparedMailId = 5000;

enum MailKind : u8 {
    kMailInitialReport = 41,
    kMailEmail = 51,  // every generated mail
    kMailOffer = 52,  // asks for an answer
};

struct MailRecord {
    static constexpr i32 kSubjectSize = 255;
    static constexpr i32 kShortTextSize = 255;
    static constexpr i32 kBodySize = 1000;
    static constexpr i32 kSenderSize = 30;
    static constexpr i32 kNumberSize = 32;

    // Empty texts and date 0, as at program start.
    void Construct();

    u8 kind;  // the tens digit is the inbox category
    u8 unread;
    u32 delivered;
    u32 id;
    i32 day;
    i32 month;
    i32 year;
    char subject[kSubjectSize];
    char shortText[kShortTextSize];
    char body[kBodySize];
    char sender[kSenderSize];
    char number[kNumberSize];
};

struct MailStore {
    void Construct();

    i32 deliveryCursor;  // first stored mail the delivery still examines
    MailRecord records[kMailCapacity];
    i32 count;  // 0..255
};

// The inbox: ids, newest first once sorted.
struct MailIdList {
    void Construct() { count = 0; }

    u32 ids[kMailCapacity];
    i32 count;  // 0..255
};

extern MailStore g_mailStore;
extern MailIdList g_mailInbox;
extern u32 g_currentMailId;  // announced last; shown by the side panel
extern u32 g_nextMessageId;  // not reset by a new game

// Filled by the new-game set-up from their template files.
extern MailRecord g_accountingMail;
extern MailRecord g_testReadyMail;
extern MailRecord g_tekReadyMail;
extern MailRecord g_devReadyMail;
extern MailRecord g_quitMail;
