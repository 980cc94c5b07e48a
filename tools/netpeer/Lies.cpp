/*
 * Wraps the ENet links in a class that forwards calls unchanged except where the chosen lie makes
 * it refuse, swallow or replace something. ParseLie turns the option text into a config, SetLie
 * stores it in one variable for the whole file, and the links read that variable on each affected
 * call, not at construction. Connect marks the links this side opened, and Poll uses those marks
 * to tell incoming links apart.
 */
#include "Lies.h"

#include <cstdlib>
#include <cstring>

#include "session/Frames.h"

namespace netpeer {

namespace {

// No lock guards this; netpeer's main sets it before it constructs the transport.
LieConfig g_lie;

class LyingLinks final : public plat::NetLinks {
public:
    explicit LyingLinks(std::unique_ptr<plat::NetLinks> inner) : inner_(std::move(inner)) {}

    bool Open(const plat::NetAddress& bind) override { return inner_->Open(bind); }
    plat::NetAddress Bound() const override { return inner_->Bound(); }
    int Connect(const plat::NetAddress& to) override {
        if (g_lie.lie == Lie::OnlyHost && opened_) return -1;
        // Set before the attempt and never cleared, so under OnlyHost even a failed first Connect
        // uses up the one link.
        opened_ = true;
        const int link = inner_->Connect(to);
        if (link >= 0 && link < kMaxLinks) ours_[link] = true;
        return link;
    }
    bool Send(int link, const std::uint8_t* data, std::uint32_t size, bool reliable,
              std::uint8_t channel) override {
        // Returning true makes the session believe the data went out. Only the port is compared,
        // not the address.
        if (g_lie.lie == Lie::Mute && inner_->PeerAddress(link).port == g_lie.port) return true;
        static const std::uint8_t alive[1] = {static_cast<std::uint8_t>(session::Frame::Alive)};
        // The first byte is the frame type, read only when size is not 0. A one-byte Alive goes
        // out instead, so the peer still receives something.
        if (g_lie.lie == Lie::NoTaken && size &&
            data[0] == static_cast<std::uint8_t>(session::Frame::Taken))
            return inner_->Send(link, alive, 1, reliable, channel);
        return inner_->Send(link, data, size, reliable, channel);
    }
    void Disconnect(int link) override {
        Forget(link);
        inner_->Disconnect(link);
    }
    void Drop(int link) override {
        Forget(link);
        inner_->Drop(link);
    }
    void Remove(int link) override {
        Forget(link);
        inner_->Remove(link);
    }
    void Admit(int link) override { inner_->Admit(link); }
    plat::NetAddress PeerAddress(int link) const override { return inner_->PeerAddress(link); }
    void SetTimeout(int link, std::uint32_t ms) override { inner_->SetTimeout(link, ms); }
    std::uint32_t SilentFor(int link) const override { return inner_->SilentFor(link); }
    std::uint64_t SendMark(int link) const override { return inner_->SendMark(link); }
    bool Delivered(int link, std::uint64_t mark) const override {
        return inner_->Delivered(link, mark);
    }
    bool Answered(int link) const override { return inner_->Answered(link); }
    bool Full(int link) const override { return inner_->Full(link); }
    bool Idle() const override { return inner_->Idle(); }
    bool Poll(plat::LinkEvent& out, std::uint32_t timeoutMs) override {
        for (;;) {
            if (!inner_->Poll(out, timeoutMs)) return false;
            // The first pass may use up the caller's wait. Later passes, after a dropped link,
            // only take what is already there, so hidden events cannot stretch the call.
            timeoutMs = 0;
            // A link that connects without a mark from Connect was opened by the other side.
            const bool theirs = out.type == plat::LinkEventType::Connected && out.link >= 0 &&
                                out.link < kMaxLinks && !ours_[out.link];
            if (out.type == plat::LinkEventType::Disconnected) Forget(out.link);
            if (g_lie.lie == Lie::OnlyHost && theirs) {
                // Nobody else is answered.
                inner_->Drop(out.link);
                continue;
            }
            return true;
        }
    }
    void Service(std::uint32_t timeoutMs) override { inner_->Service(timeoutMs); }
    void Flush() override { inner_->Flush(); }

private:
    // Clears the mark so that a later incoming link with the same number is not taken for one
    // opened here.
    void Forget(int link) {
        if (link >= 0 && link < kMaxLinks) ours_[link] = false;
    }

    std::unique_ptr<plat::NetLinks> inner_;
    bool opened_ = false;
    bool ours_[kMaxLinks] = {};
};

}  // namespace

bool ParseLie(const char* text, LieConfig& out) {
    out = LieConfig{};
    if (!std::strcmp(text, "only-host")) out.lie = Lie::OnlyHost;
    else if (!std::strcmp(text, "no-taken")) out.lie = Lie::NoTaken;
    else if (!std::strncmp(text, "mute:", 5)) {
        char* end = nullptr;
        const long port = std::strtol(text + 5, &end, 10);
        // "mute:48200" passes; "mute:" parses as 0, "mute:80x" leaves text behind and "mute:65536"
        // is out of range, so all three are refused with the lie still None.
        if (*end || port <= 0 || port > 65535) return false;
        out.lie = Lie::Mute;
        out.port = static_cast<std::uint16_t>(port);
    } else {
        return false;
    }
    return true;
}

void SetLie(const LieConfig& lie) { g_lie = lie; }

std::unique_ptr<plat::NetLinks> NewLyingLinks() {
    return std::make_unique<LyingLinks>(plat::NewEnetLinks());
}

}  // namespace netpeer
