// Inside the protocol: its state, the session it talks through, and the steps of the launch and
// of the mail. For the protocol's own files and its tests; the screens use NetProtocol.h.
#pragma once

#include "net/NetMessages.h"
#include "net/NetProtocol.h"

// Everything the handshake and the mail rules remember, guarded by g_netLock. Words only, so a
// test can compare it byte by byte.
struct ProtocolState {
    static constexpr i32 kMailWindow = 10;  // mails one sender may send in a minute

    i32 state;       // NetLaunchState
    i32 hosting;     // this machine ran the launch command
    u32 hostId;      // the host of the launch: the sender of the lobby launch, or this machine
    i32 players;     // n of the launch
    u32 counted[7];  // the host's: the other players the command counted
    i32 countedCount;
    i32 detailsFrom[9];  // the host's: slot k's details arrived
    i32 slotAssigned;    // a joiner's steps
    i32 detailsSent;
    u32 launchStart;  // the protocol clock when the launch began
    u32 sessionHost;  // the session's host when this machine's player came in: a joiner's lobby
                      // ends when it leaves
    // Per sender slot, the times of its last accepted mails, a ring.
    u32 mailTimes[9][kMailWindow];
    i32 mailCount[9];
    i32 mailNext[9];
    // The mails each slot's player sent this machine, and this machine sent it, so far: the
    // numbers of the answers. Each count belongs to the player id beside it.
    u32 mailsFrom[9], mailsFromId[9];
    u32 mailsTo[9], mailsToId[9];
    // Per addressee slot, the times of this machine's last mails to it, a ring: the same limit
    // applied where the mail is written.
    u32 sentTimes[9][kMailWindow];
    i32 sentCount[9];
    i32 sentNext[9];
    // Per addressee slot, the number of the mail whose answer is awaited (0: none), when it went,
    // and the answer once it came: -1 none yet, 0 refused, 1 stored.
    u32 awaitedMail[9];
    u32 awaitedSince[9];
    u32 awaitedEpoch[9];  // the session's epoch when its wait began
    i32 mailAnswer[9];
};

extern ProtocolState g_protocol;

// What the protocol asks of the network session: g_netSession's answers by default; tests and
// the fuzz target put a recording fake in its place.
class NetProtocolLink {
public:
    virtual u32 OwnId() = 0;
    // The session host's player id, as the session sees it now.
    virtual u32 HostId() = 0;
    // To the player of company slot 1..8, or with 0 to every other player.
    virtual i32 Send(i32 slot, const char* text) = 0;
    virtual i32 SetJoinable(bool joinable) = 0;
    // The ids of the players in the session now, at most `capacity`; their count.
    virtual i32 SessionPlayers(u32* ids, i32 capacity) = 0;
    // Whether this machine is in a session; a handover is under way in it; and its epoch, one
    // per host.
    virtual bool InSession() { return true; }
    virtual bool HandingOver() { return false; }
    virtual u32 Epoch() { return 0; }

protected:
    ~NetProtocolLink() = default;
};
NetProtocolLink& CurrentNetLink();
// nullptr puts the session's back.
void SetNetLink(NetProtocolLink* link);

// The protocol's clock in milliseconds: g_netHooks.ticks when bound, else a steady clock.
u32 NetNow();
// The launch's time-out: the setting, read when the receive thread starts.
u32 LaunchTimeoutMs();
void SetLaunchTimeoutMs(u32 ms);

// State changes, with g_netLock held.
void SetLaunchState(NetLaunchState state);
// A launch that cannot end: the state becomes failed, with a line on stderr. The host tells
// every player (kind 25), so no joiner waits for the time-out.
void FailLaunch(const char* reason);
// "network: refused KIND from ID: RULE" on stderr, at most a few lines a second.
NetHandled Refuse(i64 kind, u32 from, const char* rule);
// To slot 1..8 (never to a slot holding id 0, which would mean every player) or, with 0, to all;
// a failed send gives a line on stderr. True when sent.
bool SendTo(i32 slot, const char* text, const char* what);
// UI event 333, kept through a drop of the pending events, after the launch's last write.
void PostLaunched();
void RequestCursorShape(i32 shape);
void ShowLoading();

// The handlers, each after NetDispatchMessage read the kind; the lock is held.
NetHandled HandleLobbyLaunch(const char* text, u32 length, u32 from);
NetHandled HandleJoinRequest(const char* text, u32 length, u32 from);
NetHandled HandleSlotAssign(const char* text, u32 length, u32 from);
NetHandled HandlePlayerDetails(const char* text, u32 length, u32 from);
NetHandled HandleGameLaunch(const char* text, u32 length, u32 from);
NetHandled HandlePlayerMail(const char* text, u32 length, u32 from);
NetHandled HandleMailAnswer(const char* text, u32 length, u32 from);
NetHandled HandleLaunchFailed(const char* text, u32 length, u32 from);

// The launch and mail steps, on texts already checked.
void NetHostSetup();
void SendLobbyLaunch();
void ReadPlayerDetails(const char* text);
void SendGameLaunch();
void ReadGameLaunch(const char* text);
// False when the store or the inbox refused it: nothing stored, nothing announced.
bool ReceivePlayerMail(const char* text);

// The launch ended (running, or failed): the mails that came during it are stored and answered,
// or let go with a line.
void PlayerMailLaunchEnded();
// Between messages on the receive thread, inside g_netLock: answers that could not go are sent,
// and a mail whose answer has not come within the limit ends as unanswered.
void PlayerMailTick();
// How long a mail waits for its answer: the link's time-out, set when the receive thread starts.
u32 MailAnswerLimitMs();
void SetMailAnswerLimitMs(u32 ms);
// The player of `slot` left, or with 0 the session ended: a mail to it still on its way ends
// as not delivered.
void MailAddresseeGone(i32 slot);
// Back to no mail sent: a new session, or a test.
void PlayerMailReset();

// What the receive thread does with the session's notices, each inside g_netLock.
// The session's host as it is now, for the lobby (NetStartReceiveThread and each join).
void NetNoteSessionHost();
void NetPlayerJoined();
void NetPlayerLeft(u32 id);
// The session is lost, or the host left and this machine took its place: UI event 753.
void NetSessionEnded();
