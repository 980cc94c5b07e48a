// What each link may send in each state, and what it does.
#include "platform/NetEngine.h"

#include <cstdio>
#include <cstring>

#include "platform/NetRing.h"
#include "platform/NetWire.h"

namespace plat {

namespace {

// A stranger's link lives no longer than the links below allow it.
std::uint64_t StrangerMs(const NetTransport::Config& c) {
    return c.joinTimeoutMs < NetLinks::kStrangerMs ? c.joinTimeoutMs : NetLinks::kStrangerMs;
}

// The words continue a sentence about the other machine, as in "the link to X went: it refused the
// link". Lost, or a value with no case here, ends at the time-out text.
const char* WhyGone(LinkClose close) {
    switch (close) {
    case LinkClose::Left: return "it left the session";
    case LinkClose::Removed: return "it cut this machine off";
    case LinkClose::Refused: return "it refused the link";
    case LinkClose::Lost: break;
    }
    return "no answer within the time-out";
}

// The reason comes straight off the wire, so it can hold any byte. One that is neither closed nor
// full, kRefusedNoSession included, reads as no such session.
NetStatus StatusOfRefusal(std::uint32_t reason) {
    switch (reason) {
    case kRefusedClosed: return NetStatus::Refused;
    case kRefusedFull: return NetStatus::Full;
    default: return NetStatus::NoSession;
    }
}

}  // namespace

using Engine = NetTransport::Engine;

// The slot's role decides what an event means: a new connection either becomes a stranger's link
// or sends the opening frame its role calls for, a packet goes on to OnPacket, and a closed link
// to OnLinkGone.
void Engine::OnEvent(const LinkEvent& ev) {
    if (ev.type == LinkEventType::Failed) {
        // From here links is null, which Violation and Describe test for before they use it. The
        // failure concerns the whole endpoint, so it is handled before ev.link is looked at.
        links.reset();
        return SessionLost("the network endpoint failed");
    }
    const int link = ev.link;
    // The link indexes state, so an event that names no slot has to stop here.
    if (link < 0 || link >= NetLinks::kMaxLinks) return;
    LinkState& s = state[link];
    switch (ev.type) {
    case LinkEventType::Connected:
        // A link this machine opens gets its role right after Connect, as in OnToHost, so a
        // connection on a slot still Free was opened by another machine.
        if (s.role == Role::Free) {
            s.role = Role::Incoming;
            s.deadline = Now() + StrangerMs(t.config_);
            links->SetTimeout(link, t.config_.linkTimeoutMs);
        } else if (s.role == Role::ToHost) {
            // One type byte and two 16-byte ids fill the 33 bytes exactly; a field added here
            // needs a larger buffer.
            std::uint8_t req[33];
            WireWriter w(req, sizeof req);
            w.U8(static_cast<std::uint8_t>(Frame::JoinRequest));
            w.Bytes(app, 16);
            w.Bytes(instance, 16);
            SendFrame(link, req, w.Size());
        } else if (s.role == Role::Greeting) {
            // The fields follow the order in which OnIncoming reads a Hello. Without a player an
            // empty name is still written, since the reader takes a name in either case.
            WireWriter w(frame, sizeof frame);
            w.U8(static_cast<std::uint8_t>(Frame::Hello));
            w.Bytes(instance, 16);
            w.U32(selfId);
            w.U8(announced ? 1 : 0);
            w.Name(announced ? announcedName : "", kNetNameSize - 1);
            SendFrame(link, frame, w.Size());
        } else if (s.role == Role::Notice) {
            WireWriter w(frame, sizeof frame);
            w.U8(static_cast<std::uint8_t>(Frame::CutOff));
            w.Bytes(instance, 16);
            w.U32(s.node);
            SendFrame(link, frame, w.Size());
            // A notice expects no answer, so the slot is freed at once. A later Disconnected event
            // for it finds the role Free, and OnLinkGone does nothing with it.
            links->Disconnect(link);
            state[link] = LinkState{};
        }
        return;
    case LinkEventType::Disconnected: return OnLinkGone(link, ev.close);
    case LinkEventType::Received:
        // Each handler starts by reading a type byte, so an empty packet is refused here along
        // with those on another channel or sent unreliably.
        if (!ev.reliable || ev.channel != 0 || ev.size == 0)
            return Violation(link, "a packet outside the reliable channel");
        return OnPacket(link, ev.data, ev.size);
    case LinkEventType::Failed: return;
    }
}

void Engine::OnPacket(int link, const std::uint8_t* data, std::uint32_t size) {
    switch (state[link].role) {
    case Role::Incoming: return OnIncoming(link, data, size);
    case Role::ToHost: return OnToHost(link, data, size);
    case Role::Greeting: return OnGreeting(link, data, size);
    case Role::Member: return OnMember(link, data, size);
    // The newcomer has to wait for the answer to its Hello, which it gets once the host has
    // announced it; until then it has nothing more to say.
    case Role::PendingHello: return Violation(link, "a packet before it was announced");
    case Role::Notice: return Violation(link, "a packet on a notice");
    // Whatever still arrives for a slot already let go is dropped without a line.
    case Role::Free: return;
    }
}

// The first packet settles what a stranger's link becomes. An enumeration is answered and closed,
// a join request makes the newcomer a member or is refused, a Hello comes from a newcomer meeting
// the other members, and a CutOff ends the session here if the host sent it. In each case the
// fields are read first and checked with Done before they are acted on.
void Engine::OnIncoming(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    if (type == static_cast<std::uint8_t>(Frame::EnumRequest)) {
        std::uint8_t asked[16];
        r.Bytes(asked, 16);
        if (!r.Done()) return Violation(link, "a malformed enumeration");
        // SetJoinable may have returned before the state reached this thread.
        if (active && isHost) CatchUp();
        // A machine that is not the host, or runs another app, sends no reply: the asker just sees
        // its link closed.
        if (active && isHost && std::memcmp(asked, app, 16) == 0) {
            WireWriter w(frame, sizeof frame);
            w.U8(static_cast<std::uint8_t>(Frame::EnumReply));
            w.Bytes(instance, 16);
            w.U32(flags);
            w.U8(maxMachines);
            // The members table holds the other machines, so this one is added: with three members
            // the reply says 4.
            w.U8(1 + MemberCount());
            w.U8(joinable ? 1 : 0);
            w.Name(sessionName, kNetNameSize - 1);
            SendFrame(link, frame, w.Size());
        }
        links->Disconnect(link);
        state[link] = LinkState{};
        return;
    }
    if (type == static_cast<std::uint8_t>(Frame::JoinRequest)) {
        std::uint8_t askedApp[16], askedInstance[16];
        r.Bytes(askedApp, 16);
        r.Bytes(askedInstance, 16);
        if (!r.Done()) return Violation(link, "a malformed join request");
        // A join asked after SetJoinable returned is answered by it, though the state may still
        // wait in the outbox (a network thread that fell behind under load).
        if (active && isHost) CatchUp();
        std::uint8_t reason = 0;
        // The session is compared first, so a request meant for another one is not told whether
        // this one is closed or full. The count includes this machine: with maxMachines 4, three
        // members give 4 >= 4 and a refusal, while two give 3 and the newcomer becomes the fourth.
        if (!active || !isHost || std::memcmp(askedApp, app, 16) != 0 ||
            std::memcmp(askedInstance, instance, 16) != 0)
            reason = kRefusedNoSession;
        else if (!joinable) reason = kRefusedClosed;
        else if (1 + MemberCount() >= static_cast<int>(maxMachines)) reason = kRefusedFull;
        // The refusal reasons start at 1, so 0 means the join is accepted.
        if (reason) {
            char where[48];
            Describe(link, where, sizeof where);
            std::fprintf(stderr, "network: refused the join of %s: %s\n", where,
                         reason == kRefusedClosed ? "closed to joins"
                         : reason == kRefusedFull ? "the session is full"
                                                  : "no such session here");
            const std::uint8_t refuse[2] = {static_cast<std::uint8_t>(Frame::JoinRefuse), reason};
            SendFrame(link, refuse, 2);
            links->Disconnect(link);
            state[link] = LinkState{};
            return;
        }
        // Ids are handed out in rising order, so a lower id means an earlier join.
        const std::uint32_t id = nextId++;
        const NetAddress address = links->PeerAddress(link);
        // The members first learn of the newcomer, then the newcomer of them.
        std::uint8_t added[11];
        // The frame takes 1 + 4 + 4 + 2 = 11 bytes, the size of the buffer.
        WireWriter a(added, sizeof added);
        a.U8(static_cast<std::uint8_t>(Frame::MemberAdded));
        a.U32(id);
        a.U32(address.host);
        a.U16(address.port);
        // The newcomer is not in members yet, so this goes to the others and not to the newcomer
        // itself.
        SendToMembers(added, a.Size(), false, 0);

        WireWriter w(frame, sizeof frame);
        // This must be the first packet on the link after the request: OnToHost takes anything but
        // JoinAccept or JoinRefuse as a violation.
        w.U8(static_cast<std::uint8_t>(Frame::JoinAccept));
        w.U32(id);
        w.U32(selfId);
        w.U8(joinable ? 1 : 0);
        w.U32(flags);
        w.U8(maxMachines);
        // Already past the newcomer's own id: a machine accepted as 7 is told 8. It can then go on
        // numbering from there if it ever takes the host's place.
        w.U32(nextId);
        w.Name(sessionName, kNetNameSize - 1);
        w.U8(announced ? 1 : 0);
        w.Name(announced ? announcedName : "", kNetNameSize - 1);
        // The count goes out ahead of the list, so it is taken beforehand with the same test as
        // the loop below. If the two tests ever differ, the newcomer finds the answer malformed.
        int up = 0;
        for (const Member& m : members) up += m.used && m.up ? 1 : 0;
        w.U8(up);
        // The newcomer is added to members only after this frame is sent: an answer that lists the
        // newcomer's own id is rejected by OnToHost.
        for (const Member& m : members) {
            if (!m.used || !m.up) continue;
            w.U32(m.id);
            w.U32(m.address.host);
            w.U16(m.address.port);
        }
        SendFrame(link, frame, w.Size());
        if (!AddMember(id, link, address)) return Violation(link, "no room for a machine");
        Establish(link, id, false, "", false);
        return;
    }
    if (type == static_cast<std::uint8_t>(Frame::Hello)) {
        std::uint8_t theirInstance[16];
        r.Bytes(theirInstance, 16);
        const std::uint32_t id = r.U32();
        LinkState& s = state[link];
        s.hasPlayer = r.U8() != 0;
        r.Name(s.name, sizeof s.name);
        if (!r.Done()) return Violation(link, "a malformed greeting");
        // A machine still joining takes greetings too: the host counts it as a member from its
        // accept on, so a newcomer accepted just after it finds it on its list and greets it.
        if ((!active && !joining) || std::memcmp(theirInstance, instance, 16) != 0 || id == 0 ||
            id == selfId || FindMember(id))
            return Violation(link, "a greeting from outside the session");
        // A Hello can still be under way when the host's word that its sender is out has been
        // carried out here.
        if (Buried(id)) return Violation(link, "a greeting from a machine cut off");
        const NetAddress address = links->PeerAddress(link);
        // The host's announcement came first. The id alone is not enough: the greeting must come
        // from the address the host gave. On a mismatch the entry is kept, so the machine it was
        // meant for can still greet.
        for (Expected& e : expected) {
            if (!e.used || e.id != id) continue;
            if (!(e.address == address)) return Violation(link, "a greeting from a wrong address");
            e = Expected{};
            if (!AddMember(id, link, address)) return Violation(link, "no room for a machine");
            Establish(link, id, s.hasPlayer, s.name, true);
            return;
        }
        // The host's notice of this newcomer may still be on its way.
        s.role = Role::PendingHello;
        // The id is what the MemberAdded case of OnMember looks for. The player flag and name stay
        // in the slot as well, for Establish to use then.
        s.node = id;
        s.deadline = Now() + StrangerMs(t.config_);
        return;
    }
    if (type == static_cast<std::uint8_t>(Frame::CutOff)) {
        std::uint8_t theirInstance[16];
        r.Bytes(theirInstance, 16);
        const std::uint32_t id = r.U32();
        if (!r.Done()) return Violation(link, "a malformed notice");
        // The link comes from the address of the member that sent it, which the link's set-up
        // proved it receives at; only the host may say so.
        const NetAddress address = links->PeerAddress(link);
        const Member* from = nullptr;
        for (const Member& m : members)
            if (m.used && m.address == address) from = &m;
        if (!active || !from || std::memcmp(theirInstance, instance, 16) != 0)
            return Violation(link, "a notice from outside the session");
        const std::uint32_t sender = from->id;
        if (sender != hostId) {
            // The notice came over a link of its own, still Incoming, so this drops that link and
            // leaves the sender's member link alone. That is why the host has to remove the sender
            // separately; any other machine leaves it at the dropped link.
            Violation(link, "a notice from a machine that is not the host");
            if (isHost)
                RemoveMember(sender, "it said what only the host may say", false, true,
                             Removal::Broke);
            return;
        }
        if (id != selfId) return Violation(link, "a notice naming another machine");
        char why[64];
        std::snprintf(why, sizeof why, "the host (machine %u) cut this machine off", sender);
        return SessionLost(why);
    }
    Violation(link, "an unexpected first packet");
}

// The host's answer to our join request. An accept is read and checked in full before any session
// state changes; then the host becomes the first member and a link is opened to each machine
// listed. The join ends here only when the list is empty, and otherwise with the last answer in
// OnGreeting.
void Engine::OnToHost(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    if (type == static_cast<std::uint8_t>(Frame::JoinRefuse)) {
        const std::uint32_t reason = r.U8();
        links->Disconnect(link);
        state[link] = LinkState{};
        // A refusal of the wrong length counts as a failed join, whatever its reason byte says.
        return FinishJoin(r.Done() ? StatusOfRefusal(reason) : NetStatus::Failed);
    }
    if (type != static_cast<std::uint8_t>(Frame::JoinAccept) || !joining) {
        Violation(link, "an unexpected answer to a join");
        return;
    }
    const std::uint32_t you = r.U32();
    const std::uint32_t host = r.U32();
    const bool open = r.U8() != 0;
    const std::uint32_t theirFlags = r.U32();
    const std::uint32_t theirMax = r.U8();
    const std::uint32_t next = r.U32();
    char name[kNetNameSize];
    r.Name(name, sizeof name);
    const bool hostHasPlayer = r.U8() != 0;
    char hostName[kNetNameSize];
    r.Name(hostName, sizeof hostName);
    const std::uint32_t count = r.U8();
    struct Listed {
        std::uint32_t id;
        NetAddress address;
    } listed[kNetMaxMachines];
    // The count leaves out the newcomer and the host, hence the 2: in a session of at most 4, a
    // list of 2 passes and one of 3 does not. As theirMax is at most kNetMaxMachines, this also
    // keeps the loop within listed.
    bool valid = you != 0 && host != 0 && you != host && theirMax >= 2 &&
                 theirMax <= kNetMaxMachines && count + 2 <= theirMax;
    for (std::uint32_t i = 0; valid && i < count; ++i) {
        listed[i].id = r.U32();
        listed[i].address.host = r.U32();
        listed[i].address.port = static_cast<std::uint16_t>(r.U16());
        // Members are looked up by id, so zero, our own id, the host's or one listed twice would
        // make two machines share an entry or leave one without a usable id.
        valid = listed[i].id != 0 && listed[i].id != you && listed[i].id != host;
        for (std::uint32_t j = 0; valid && j < i; ++j) valid = listed[j].id != listed[i].id;
    }
    // An entry found wrong stops the reading early, so both tests are needed: valid for the
    // values, Done for the length.
    if (!valid || !r.Done()) return Violation(link, "a malformed join answer");

    selfId = you;
    hostId = host;
    joinable = open;
    flags = theirFlags;
    maxMachines = theirMax;
    nextId = next;
    std::memcpy(sessionName, name, kNetNameSize);
    AddMember(host, link, links->PeerAddress(link));
    // The accept already told us of the host's player, so no Hello has to be exchanged with it.
    Establish(link, host, hostHasPlayer, hostName, false);
    for (std::uint32_t i = 0; i < count; ++i) {
        const int greet = links->Connect(listed[i].address);
        // The slot must be unused, since setting the role below would overwrite the state of
        // another link. One link that cannot be opened fails the whole join, because each member
        // must be reachable.
        if (greet < 0 || state[greet].role != Role::Free) return FinishJoin(NetStatus::Failed);
        links->SetTimeout(greet, t.config_.linkTimeoutMs);
        state[greet].role = Role::Greeting;
        state[greet].node = listed[i].id;
        // The member exists from now on but is not up until its HelloAck arrives; OnGreeting waits
        // for exactly that.
        AddMember(listed[i].id, greet, listed[i].address);
    }
    // Alone with the host there is no HelloAck to wait for, so nothing else would end the join.
    if (count == 0) FinishJoin(NetStatus::Ok);
}

// A member's answer to our Hello. With two members listed, the first answer finds the other not
// yet up and returns, and the second one finishes the join.
void Engine::OnGreeting(int link, const std::uint8_t* data, std::uint32_t size) {
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    const bool hasPlayer = r.U8() != 0;
    char name[kNetNameSize];
    r.Name(name, sizeof name);
    if (type != static_cast<std::uint8_t>(Frame::HelloAck) || !r.Done())
        return Violation(link, "a malformed greeting answer");
    Establish(link, state[link].node, hasPlayer, name, false);
    if (!joining) return;
    for (const Member& m : members)
        if (m.used && !m.up) return;
    FinishJoin(NetStatus::Ok);
}

// Traffic from an established member. A violation reported from here removes the member if this
// machine is the host; elsewhere it is a logged line, and the member stays.
void Engine::OnMember(int link, const std::uint8_t* data, std::uint32_t size) {
    Member* m = FindMember(state[link].node);
    if (!m) return Violation(link, "a packet from an unknown machine");
    WireReader r(data, size);
    const std::uint32_t type = r.U8();
    if (type == static_cast<std::uint8_t>(Frame::Data)) {
        if (!m->hasPlayer) return Violation(link, "data without a player");
        // The size includes the type byte, so the payload runs from 1 to kNetMaxData - 1 bytes and
        // fits the held buffer.
        if (size < 2 || size - 1 >= kNetMaxData)
            return Violation(link, "a message of a wrong size");
        // Sent before the sender learnt that our player is gone: nobody is there to read it.
        if (!announced) return Took(m->id, size);
        RingHeader h;
        h.type = static_cast<std::uint8_t>(NetMessageType::Data);
        h.a = m->id;
        h.b = selfId;
        h.size = size - 1;
        {
            // Data is queued only if room for kSystemReserve names would be left besides. Took
            // follows a successful push, so a sender gets credit for what really is in the queue.
            std::lock_guard<std::mutex> lock(t.mu_);
            if (t.inbox_->Fits(h.size + kSystemReserve * kNetNameSize, kSystemReserve) &&
                t.inbox_->Push(h, data + 1)) {
                t.msgCv_.notify_all();
                return Took(m->id, size);
            }
        }
        // A full inbox is the game being slow, not the sender hostile: this one waits, and
        // nothing more is taken from the links, so every sender is held back till there is room.
        heldHeader = h;
        // The packet's bytes are copied so that they outlast this event. Took is not called on
        // this path, so the sender gets no credit yet and its bound holds it back.
        std::memcpy(held, data + 1, h.size);
        holding = true;
        holdingSince = Now();
        return;
    } else if (type == static_cast<std::uint8_t>(Frame::PlayerCreated)) {
        char name[kNetNameSize];
        r.Name(name, sizeof name);
        // A second player without a PlayerDestroyed in between is refused, so a member has one
        // player at most.
        if (!r.Done() || m->hasPlayer) return Violation(link, "a malformed player");
        return MemberPlayer(*m, name);
    } else if (type == static_cast<std::uint8_t>(Frame::PlayerDestroyed)) {
        if (!r.Done() || !m->hasPlayer) return Violation(link, "a malformed player");
        m->hasPlayer = false;
        std::memset(m->name, 0, sizeof m->name);
        // The state is published before the message is queued, so a caller that reads the message
        // does not find the player still there.
        Publish();
        // A join under way has announced no player yet, so it has none to take back.
        if (!joining) PushMessage(NetMessageType::PlayerDestroyed, 0, m->id, nullptr, 0);
        return;
    } else if (type == static_cast<std::uint8_t>(Frame::MemberAdded)) {
        const std::uint32_t id = r.U32();
        NetAddress address;
        address.host = r.U32();
        address.port = static_cast<std::uint16_t>(r.U16());
        if (!r.Done() || m->id != hostId || id == 0 || id == selfId || FindMember(id))
            return Violation(link, "a malformed notice of a machine");
        // Done even for a machine already buried, so that this machine would not hand out a used
        // id if it became the host. With nextId at 5, a notice of 7 raises it to 8.
        if (id >= nextId) nextId = id + 1;
        if (Buried(id)) return;
        // The newcomer's Hello may have overtaken this notice; its link then waits as PendingHello
        // and is established now. Otherwise ExpectMember notes the id and address, and the Hello
        // finishes the work in OnIncoming.
        for (int i = 0; i < NetLinks::kMaxLinks; ++i) {
            LinkState& s = state[i];
            if (s.role != Role::PendingHello || s.node != id) continue;
            if (!(links->PeerAddress(i) == address)) {
                Violation(i, "a greeting from a wrong address");
                // The link from the wrong address is gone, but the announcement stands: the loop
                // ends and the machine is still expected from the right one.
                break;
            }
            if (!AddMember(id, i, address)) return Violation(i, "no room for a machine");
            Establish(i, id, s.hasPlayer, s.name, true);
            return;
        }
        return ExpectMember(id, address);
    } else if (type == static_cast<std::uint8_t>(Frame::Taken)) {
        // The counts wrap at 2^32, so they are compared by their distance from credited. With 1000
        // sent and 400 credited, a total of 700 gives 300 <= 600 and passes, 1200 gives 800 and
        // fails, and 300 wraps round to 4294967196 and fails too.
        const std::uint32_t total = r.U32();
        // Never more than was sent to it.
        if (!r.Done() || total - m->credited > m->sent - m->credited)
            return Violation(link, "a malformed count of data taken");
        // A repeated count is no progress, so stuckSince keeps running.
        if (total == m->credited) return;
        m->credited = total;
        // Progress restarts the clock if something still waits, and stops it with 0 once all that
        // was sent is taken.
        m->stuckSince = m->sent != m->credited ? Now() : 0;
        m->reportedStuck = false;
        return;
    } else if (type == static_cast<std::uint8_t>(Frame::SessionState)) {
        const std::uint32_t open = r.U8();
        if (!r.Done() || m->id != hostId || open > 1)
            return Violation(link, "a malformed session state");
        joinable = open != 0;
        return;
    } else if (type == static_cast<std::uint8_t>(Frame::MemberRemoved)) {
        const std::uint32_t id = r.U32();
        const std::uint32_t reason = r.U8();
        // The bound matters later: Judge casts this number to a Removal.
        if (!r.Done() || id == 0 || reason > kRemovalMax)
            return Violation(link, "a malformed notice of a removal");
        return OnRemoval(*m, id, reason);
    } else if (type == static_cast<std::uint8_t>(Frame::Probe)) {
        if (!r.Done()) return Violation(link, "a malformed probe");
        // A probe counts as taken like data, so the Taken frame that follows shows the host that
        // this machine still takes things in.
        return Took(m->id, size);
    } else {
        return Violation(link, "an unknown packet");
    }
}

void Engine::OnLinkGone(int link, LinkClose close) {
    // Copied, because the slot is cleared before the handlers below run.
    const LinkState s = state[link];
    if ((s.role == Role::ToHost || s.role == Role::Greeting) && joining) {
        char where[48];
        Describe(link, where, sizeof where);
        std::fprintf(stderr, "network: the join failed: the link to %s went: %s\n", where,
                     WhyGone(close));
        state[link] = LinkState{};
        return FinishJoin(s.role == Role::ToHost ? NetStatus::NoSession : NetStatus::Failed);
    }
    state[link] = LinkState{};
    Member* m = s.role == Role::Member ? FindMember(s.node) : nullptr;
    // A member whose link is no longer this one has been dealt with already, so the old link's end
    // changes nothing.
    if (!m || m->link != link) return;
    // No announcement is needed: a machine that leaves closes its links to the others itself, and
    // each of them sees it.
    if (close == LinkClose::Left) return RemoveMember(s.node, WhyGone(close), true, false);
    if (close == LinkClose::Removed && s.node == hostId) {
        char why[64];
        std::snprintf(why, sizeof why, "the host (machine %u) cut this machine off", s.node);
        return SessionLost(why);
    }
    // The member stays until someone decides. A link of -1 tells LostMember that there is nothing
    // left to close and that this machine cannot be reached from here.
    m->link = -1;
    if (close == LinkClose::Removed) {
        // Only the host may cut a machine off: this one only closed its own link.
        if (isHost)
            return RemoveMember(s.node, "it said what only the host may say", true, true,
                                Removal::Broke);
        return Ignore(s.node, "closed its link saying this machine is out; only the host may");
    }
    // Many machines lost at once from here says more of this machine than of them.
    const std::uint64_t now = Now();
    // The window runs from its first loss, not the latest. With kSuccessionMs at 500, losses at
    // 1000 and 1300 count as two, and one at 1600 starts again at one.
    if (!lossesSince || now - lossesSince > kSuccessionMs) {
        lossesSince = now;
        losses = 0;
    }
    ++losses;
    LostMember(s.node, WhyGone(close), Removal::Unheard);
}

void Engine::LostMember(std::uint32_t id, const char* why, Removal reason) {
    Member* m = FindMember(id);
    if (!m) return;
    if (isHost) return RemoveMember(id, why, m->link < 0, true, reason);
    // A host still heard is the host, though it takes nothing in: none but it decides.
    if (id == hostId && reason == Removal::Stuck) return Ignore(id, why);
    if (id == hostId && Successor() == selfId) return TakeOver(why);
    char where[32];
    FormatNetAddress(m->address, where, sizeof where);
    std::fprintf(stderr, "network: machine %u (%s) is out of reach: %s; %s\n", id, where, why,
                 id == hostId ? "the next in line decides" : "the host decides");
    // The one who decides: the host, or for the host the machine next in line.
    const std::uint32_t judge = id == hostId ? Successor() : hostId;
    const Member* to = FindMember(judge);
    if (to) SendRemoval(*to, id, reason);
    bool reachable = false;
    // A member that is merely stuck keeps its link and still counts as reachable; the session is
    // given up once no member has a link left.
    for (const Member& other : members) reachable = reachable || (other.used && other.link >= 0);
    if (!reachable) SessionLost("every other machine is out of reach");
}

void Engine::TakeOver(const char* why) {
    char line[96];
    std::snprintf(line, sizeof line, "%s; this machine, next in line, takes its place", why);
    // Announcing the removal is what makes the succession known to the other machines.
    RemoveMember(hostId, line, false, true);
}

// Who speaks and who is named decide the outcome. The host's word is carried out, the host itself
// passes reports on to Judge, and word that the host is out counts only if this machine no longer
// hears it either. The id is copied first, as the reference points into members, which a removal
// may change.
void Engine::OnRemoval(Member& from, std::uint32_t id, std::uint32_t reason) {
    const std::uint32_t by = from.id;
    char why[80];
    if (by == hostId) {
        if (id == selfId) {
            std::snprintf(why, sizeof why, "the host (machine %u) cut this machine off", by);
            return SessionLost(why);
        }
        std::snprintf(why, sizeof why, "the host (machine %u) says it is out", by);
    } else if (isHost) {
        return Judge(by, id, reason);
    } else if (id == hostId) {
        Member* host = FindMember(hostId);
        if (host && !Unheard(*host)) {
            std::snprintf(why, sizeof why, "said the host is out, which this machine still hears");
            return Ignore(by, why);
        }
        // The next in line took the host's place, or reports it to us, next in line.
        if (Successor() == selfId) return TakeOver("the host is out of reach");
        if (by != Successor()) return Ignore(by, "said the host is out, not being next in line");
        std::snprintf(why, sizeof why, "machine %u, next in line, says it is out", by);
    } else {
        return Ignore(by, "said a machine is out, which only the host decides");
    }
    // The host's word: the machine named is out everywhere.
    Bury(id);
    for (Expected& e : expected)
        if (e.used && e.id == id) e = Expected{};
    // A machine named as out may be a member, merely expected, or waiting with its Hello; all
    // three are cleared, or it could still be let in later.
    for (int i = 0; i < NetLinks::kMaxLinks; ++i)
        if (state[i].role == Role::PendingHello && state[i].node == id)
            Violation(i, "a machine cut off");
    RemoveMember(id, why, false, false);
}

// Runs on the host. A report ends with the named machine removed, the reporter removed, or a probe
// sent to find out; the tests go from what is certain to what the host must judge by its own link.
void Engine::Judge(std::uint32_t by, std::uint32_t id, std::uint32_t reason) {
    char why[96];
    if (id == by) return RemoveMember(by, "it says it is out", false, true, Removal::Left);
    if (id == selfId)
        return RemoveMember(by, "it said the host is out", false, true, Removal::Broke);
    // If the id is neither a member nor buried, the report goes unanswered.
    Member* m = FindMember(id);
    if (!m) {
        // Already out here: the reporter has not heard yet.
        if (Buried(id))
            if (const Member* to = FindMember(by)) SendRemoval(*to, id, Removal::Left);
        return;
    }
    // Half a time-out is enough once another machine complains as well: with linkTimeoutMs at
    // 10000, data left untaken for 5000 ms counts as stuck.
    const bool stuck = m->stuckSince && Now() - m->stuckSince >= t.config_.linkTimeoutMs / 2;
    if (Unheard(*m) || stuck) {
        std::snprintf(why, sizeof why, "machine %u no longer reaches it, nor does this one", by);
        return RemoveMember(id, why, m->link < 0, true,
                            stuck ? Removal::Stuck : static_cast<Removal>(reason));
    }
    // Being heard does not disprove that a machine takes nothing in, so the reporter is not
    // blamed. A probe already running is left to finish.
    if (reason == static_cast<std::uint32_t>(Removal::Stuck)) {
        // Whether it takes in nothing is seen only by sending it something.
        if (!m->probeEnds) Probe(*m);
        return;
    }
    std::snprintf(why, sizeof why, "it said machine %u is out, which this machine still hears", id);
    RemoveMember(by, why, false, true, Removal::Broke);
}

// On a member's link the host removes the member, while any other machine logs a line and keeps
// the link. Every other link is dropped and its slot freed, and if it belonged to our own join,
// the join fails with it.
void Engine::Violation(int link, const char* what) {
    const LinkState s = state[link];
    if (s.role == Role::Member) {
        if (isHost) return RemoveMember(s.node, what, false, true, Removal::Broke);
        return Ignore(s.node, what);
    }
    if (links) {
        char where[48];
        Describe(link, where, sizeof where);
        std::fprintf(stderr, "network: dropped the link to %s: %s\n", where, what);
        links->Drop(link);
    }
    state[link] = LinkState{};
    if ((s.role == Role::ToHost || s.role == Role::Greeting) && joining)
        FinishJoin(NetStatus::Failed);
}

void Engine::Ignore(std::uint32_t id, const char* what) {
    const std::uint64_t now = Now();
    if (now - ignoredSince >= 1000) {
        ignoredSince = now;
        ignoredLines = 0;
    }
    // The sixth line and those after it within the same second are dropped without a trace.
    if (++ignoredLines > 5) return;
    std::fprintf(stderr, "network: ignored machine %u: %s\n", id, what);
}

// During a join the caller waits for its result, so the loss is reported as a failed join and no
// message is queued. Otherwise the links are closed first, and then lost_ is set before the
// message, so a caller that reads the message finds the flag already up.
void Engine::SessionLost(const char* why) {
    std::fprintf(stderr, "network: the session is lost: %s\n", why);
    const bool wasActive = active;
    if (joining) return FinishJoin(NetStatus::Failed);
    CloseSession();
    if (!wasActive) return;
    {
        std::lock_guard<std::mutex> lock(t.mu_);
        t.lost_ = true;
    }
    PushMessage(NetMessageType::SessionLost, 0, 0, nullptr, 0);
}

void Engine::Describe(int link, char* out, std::size_t size) const {
    char where[32] = "?";
    if (links) FormatNetAddress(links->PeerAddress(link), where, sizeof where);
    // A node of 0 means the machine's id is not known, as on a link still Incoming, so the address
    // stands alone.
    if (link >= 0 && link < NetLinks::kMaxLinks && state[link].node)
        std::snprintf(out, size, "%s (machine %u)", where, state[link].node);
    else std::snprintf(out, size, "%s", where);
}

}  // namespace plat
