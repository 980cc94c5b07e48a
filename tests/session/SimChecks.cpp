#include "SimChecks.h"

#include <algorithm>
#include <map>
#include <set>

namespace simnet {

namespace {

std::string Ids(const std::vector<std::uint32_t>& ids) {
    std::string s = "{";
    for (std::size_t i = 0; i < ids.size(); ++i) s += (i ? " " : "") + std::to_string(ids[i]);
    return s + "}";
}

bool Member(Machine& m) { return m.Member(); }

}  // namespace

std::string CheckEnd(Sim& sim, const std::vector<Fate>& fates,
                     const std::vector<std::uint64_t>& severeTimes, std::uint32_t timeoutMs) {
    const int n = sim.Count();
    // The sessions at the end: machines running and in one, by the host they name.
    std::map<std::uint32_t, std::vector<int>> sessions;
    for (int i = 0; i < n; ++i) {
        Machine& m = sim.M(i);
        if (Member(m) && m.running && m.InSession()) sessions[m.core->View().hostId].push_back(i);
    }
    // The session of the machines that met nothing severe. One left alone when its host went
    // ends its session too: there is none to take over.
    int untroubled = 0;
    for (int i = 0; i < n; ++i)
        untroubled += !fates[i].hostile && !fates[i].severe && fates[i].joinedEarly ? 1 : 0;
    const bool alone = untroubled == 1 && fates[0].severe;
    // A hostile machine that took the host's place decides who is in: nothing is asked of it.
    for (int i = 0; i < n; ++i)
        if (fates[i].hostile &&
            std::count(sim.M(i).notices.begin(), sim.M(i).notices.end(), "host"))
            return "";
    std::uint32_t main = 0;
    for (int i = 0; i < n; ++i) {
        Machine& m = sim.M(i);
        if (fates[i].hostile || fates[i].severe || !fates[i].joinedEarly) continue;
        if (alone && (!m.running || !m.InSession())) continue;
        if (!m.running || !m.InSession())
            return "machine " + std::to_string(i) + " (id " + std::to_string(m.id) +
                   ") met nothing severe but is out of the session";
        const std::uint32_t host = m.core->View().hostId;
        if (main && host != main)
            return "machines that met nothing severe name two hosts: " + std::to_string(main) +
                   " and " + std::to_string(host);
        main = host;
    }
    for (const auto& [host, members] : sessions) {
        // Who is in it, as the machines themselves say, and who of them has a player.
        std::vector<std::uint32_t> players;
        bool hostIn = false;
        for (int i : members) {
            Machine& m = sim.M(i);
            if (m.core->View().selfId == host) hostIn = m.core->View().isHost;
            if (m.wantPlayer) players.push_back(m.core->View().selfId);
        }
        std::sort(players.begin(), players.end());
        if (!hostIn && !(members.size() == 1 && fates[members[0]].severe))
            return "machines name host " + std::to_string(host) + ", which is not in a session";
        for (int i : members) {
            Machine& m = sim.M(i);
            if (fates[i].hostile) continue;
            if (m.Listed() != players)
                return "machine " + std::to_string(i) + " lists " + Ids(m.Listed()) +
                       " where its session holds " + Ids(players);
        }
    }
    // The messages between honest machines.
    auto inMain = [&](int i) {
        Machine& m = sim.M(i);
        return main && m.running && m.InSession() && m.core->View().hostId == main;
    };
    auto quiet = [&](std::uint64_t t) {
        for (std::uint64_t s : severeTimes)
            if (s + 2 * timeoutMs >= t && s <= t + timeoutMs) return false;
        return true;
    };
    for (int a = 0; a < n; ++a) {
        Machine& A = sim.M(a);
        if (fates[a].hostile || !A.id) continue;
        for (int b = 0; b < n; ++b) {
            Machine& B = sim.M(b);
            if (a == b || fates[b].hostile || !B.id) continue;
            std::vector<std::uint32_t> sent, got;
            for (const Sent& s : A.sent)
                if (std::find(s.to.begin(), s.to.end(), B.id) != s.to.end())
                    sent.push_back(s.serial);
            for (const auto& [from, serial] : B.got)
                if (from == A.id) got.push_back(serial);
            const std::string pair = std::to_string(a) + " to " + std::to_string(b);
            if (got.size() > sent.size())
                return "machine " + pair + ": " + std::to_string(got.size()) + " arrived of " +
                       std::to_string(sent.size()) + " sent";
            for (std::size_t i = 0; i < got.size(); ++i)
                if (got[i] != sent[i])
                    return "machine " + pair + ": message " + std::to_string(i) + " is serial " +
                           std::to_string(got[i]) + " where " + std::to_string(sent[i]) +
                           " was sent";
            const bool whole = inMain(b) &&
                               (inMain(a) || (fates[a].left && quiet(fates[a].leftAt)));
            if (whole && got.size() != sent.size())
                return "machine " + pair + ": " + std::to_string(got.size()) + " of " +
                       std::to_string(sent.size()) + " arrived";
        }
    }
    return "";
}

void CheckGoneBy(Sim& sim, int gone, const std::vector<Fate>& fates,
                 std::vector<std::string>& failures) {
    const std::uint32_t id = sim.M(gone).id;
    if (!id) return;
    for (int i = 0; i < sim.Count(); ++i) {
        Machine& m = sim.M(i);
        if (i == gone || fates[i].hostile || !m.running || !m.InSession()) continue;
        const std::vector<std::uint32_t> listed = m.Listed();
        if (m.core->View().hostId == id ||
            std::find(listed.begin(), listed.end(), id) != listed.end())
            failures.push_back("@" + std::to_string(sim.Now()) + " machine " + std::to_string(i) +
                               " still lists machine " + std::to_string(gone) + " (id " +
                               std::to_string(id) + ")");
    }
}

}  // namespace simnet
