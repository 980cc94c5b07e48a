// The game's messages between the machines of a session: the launch that turns the lobby into a
// running game on every machine, and player mail during play. What the set-up and lobby screens
// and the company web sites call is here; the receive thread hands every message it gets to
// NetDispatchMessage.
//
// Threads: NetDispatchMessage runs on the receive thread; the launch command, the lobby's
// listing and SendPlayerMail on the main thread. Each takes g_netLock for its whole work, and
// none waits for another machine.
#pragma once

#include "net/NetSession.h"
#include "shell/Types.h"

// What the set-up screens leave for the launch: the typed names and the own starting region.
constexpr i32 kTypedNameSize = 20;
extern char g_typedCompanyName[kTypedNameSize];
extern char g_typedProductName[kTypedNameSize];
extern i32 g_startRegion;  // 0..3

// n, the players of the game in slots 1..n (the host in 1); a leaver lowers it, never below 0.
// Like the two below, read and written with g_netLock held.
extern i32 g_playerCount;
// Set by the receive thread when a player joins or leaves; the lobby re-lists and clears it.
extern i32 g_playerListChanged;
// The host's count of the players' details since its launch command.
extern i32 g_detailsReceived;

// Names travel in fields of exactly this many characters, right-justified.
constexpr i32 kWireNameLength = 14;

enum class NetLaunchState : i32 {
    Lobby,      // no launch yet: the host's command, or a joiner's wait for it
    Launching,  // the handshake and the new game's set-up
    Failed,     // a player or the host left, the time-out passed, or no slot was given here;
                // the lobby shows the network error screen
    Running,    // the game is set up and its clock runs
};
// Any thread.
NetLaunchState NetLaunchStatus();
// True once a joiner's game launch arrived: the lobby shows its "Loading..." label.
bool NetLoadingShown();
// The cursor shape the launch asks for (the main thread applies it once), or -1.
i32 NetTakeCursorShape();

// The lobby's rows: the session's players, host first, at most eight (the game has eight
// slots). Holds g_netLock and clears g_playerListChanged. False when no list could be had.
struct NetLobbyPlayers {
    i32 count = 0;
    u32 ids[8] = {};
    NetName names[8] = {};
};
bool NetListLobbyPlayers(NetLobbyPlayers& out);
// The lobby's Draw: lists as above when g_playerListChanged is set and g_netLock is free, true
// then; never waits for the lock (the launch holds it through the new game's set-up).
bool NetRefreshLobbyPlayers(NetLobbyPlayers& out);

// The host's launch command with the players the lobby counted (this machine among them, 2..8
// in all): closes the session to joins, sets g_playerCount, runs the host's new-game
// preparation and sends the lobby launch, all inside g_netLock. The launch goes on on the
// receive thread: watch NetLaunchStatus. False (nothing changed) outside the lobby, or with a
// list that is not 2..8 distinct players including this machine's.
bool NetLaunchCommand(const u32* playerIds, i32 count);

// Fails a launch that has gone on for longer than the time-out; the receive thread calls it
// between messages, anyone else may.
void NetCheckLaunchTimeout();

enum class PlayerMailResult : i32 {
    Sent,        // stored at the other machine, which said so
    OnItsWay,    // gone to the other machine, whose answer has not come yet
    Empty,       // nothing typed: nothing sent
    NotRunning,  // no game runs
    NoPlayer,    // no other player holds that slot, or it left before it answered
    SendFailed,  // the network did not take it: nothing sent
    TooMany,     // ten mails to that slot within the last minute already: nothing sent
    Waiting,     // a mail to that slot is still on its way: nothing sent
    Refused,     // the other machine did not keep it (its limit, or its mail store is full of
                 // unread mail)
    NoAnswer,    // the other machine stayed in the session but did not answer within the link's
                 // time-out: it may not have arrived
};
// The web site's mail to the player of company `slot`: "mail from <own company>" and the body
// (cut to 250 characters). Returns at once: OnItsWay once it went, else why nothing went. With
// `watch`, the caller shows the outcome (as WatchPlayerMail), from before the mail goes. One mail
// at a time goes to a player: the next waits for the answer, the player's leaving, or the link's
// time-out. Takes g_netLock: never call it with the lock held by another thread's wait.
PlayerMailResult SendPlayerMail(i32 slot, const char* body, bool watch = false);
// What became of the last mail to `slot`: OnItsWay until the other machine answers, leaves, or
// says nothing for the link's time-out; then Sent, Refused, NoPlayer or NoAnswer. Any thread,
// without the lock.
PlayerMailResult PlayerMailOutcome(i32 slot);
// The sender watches the mails to `slot` (1..8) where it sends them (the site's mail form, a
// tool): their outcome is its to show. A mail whose outcome comes while nobody watches it comes
// back as a notice mail in the inbox, saying whether it was delivered. Main thread.
void WatchPlayerMail(i32 slot, bool watch);
// Claims the outcome of the last mail to `slot` for the watcher to show: true once, when it has
// come and was not told yet.
bool TakePlayerMailOutcome(i32 slot, PlayerMailResult& outcome);
constexpr i32 kPlayerMailBodyMax = 250;

enum class NetHandled : i32 {
    Accepted,
    Ignored,  // a kind this game does not use: a line on stderr the first time from a sender
    Refused,  // a line on stderr says why; nothing changed, but a launch it shows to be
              // impossible here (a game launch that gives this machine no slot) has failed
};
// One message of `length` bytes from player `from` (the transport's id of its sender).
NetHandled NetDispatchMessage(const char* text, u32 length, u32 from);

// Back to the lobby state with empty counters: a new session, or a test.
void NetProtocolReset();
