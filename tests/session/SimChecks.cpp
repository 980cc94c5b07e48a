/*
 * Judges a finished or running simulation against what was done to its machines and returns or
 * appends the broken rule as text. CheckEnd goes from the coarse to the fine: who is in which
 * session, who must be in or out, what the members list, and last which messages arrived; it stops
 * at the first rule that fails, so the later steps can build on the earlier ones. CheckGoneBy and
 * CheckOutBy look at one moment in the middle of a run and append to a list the caller keeps. They
 * read the machines' views and records and change nothing in them.
 */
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

std::string Name(Machine& m) {
    return "machine " + std::to_string(m.index) + " (id " + std::to_string(m.id) + ")";
}

}  // namespace

std::string CheckEnd(Sim& sim, const std::vector<Fate>& fates,
                     const std::vector<std::uint64_t>& severeTimes, std::uint32_t timeoutMs) {
    const int n = sim.Count();
    // The sessions at the end: machines running and in one, by the host they name.
    std::map<std::uint32_t, std::vector<int>> sessions;
    // Zero stands for no honest session found yet, here and in `inMain` below, so a run that ends
    // with nobody in a session asks for no complete delivery.
    std::uint32_t main = 0;
    for (int i = 0; i < n; ++i) {
        Machine& m = sim.M(i);
        // A stopped or killed machine is passed over, as its view stays as it was when it stopped
        // and may name a host that is long gone.
        if (!m.Member() || !m.running || !m.InSession()) continue;
        const std::uint32_t host = m.core->View().hostId;
        sessions[host].push_back(i);
        // A hostile machine still counts as a member of the session it names, but it has no say in
        // which host is the main one.
        if (fates[i].hostile) continue;
        if (main && host != main)
            return "honest machines name two hosts: " + std::to_string(main) + " and " +
                   std::to_string(host);
        main = host;
    }
    for (int i = 0; i < n; ++i) {
        Machine& m = sim.M(i);
        const bool in = m.running && m.InSession();
        if (fates[i].mustBeOut && in) return Name(m) + " must be out but is in the session";
        // Being told means a "lost" notice. One that was killed, left by itself or never got an id
        // is not asked for it.
        if (fates[i].mustBeOut && !fates[i].hostile && m.id && !m.killed &&
            std::find(m.notices.begin(), m.notices.end(), "lost") == m.notices.end() && !m.left)
            return Name(m) + " is out but was never told";
        if (fates[i].hostile || fates[i].severe || !fates[i].joinedEarly) continue;
        if (!in) return Name(m) + " met nothing severe but is out of the session";
    }
    for (const auto& [host, members] : sessions) {
        // Who is in it, as the machines themselves say, and who of them has a player.
        std::vector<std::uint32_t> players;
        // This turns true only when the machine whose own id is the host's also says it is the
        // host; a host that others merely name does not count.
        bool hostIn = false;
        for (int i : members) {
            Machine& m = sim.M(i);
            if (m.core->View().selfId == host) hostIn = m.core->View().isHost;
            if (m.wantPlayer) players.push_back(m.core->View().selfId);
        }
        // Listed() returns its ids sorted, so this list must be sorted too before the two are
        // compared whole.
        std::sort(players.begin(), players.end());
        if (!hostIn)
            return "machines name host " + std::to_string(host) + ", which is not in a session";
        for (int i : members) {
            Machine& m = sim.M(i);
            if (fates[i].hostile) continue;
            if (m.Listed() != players)
                return Name(m) + " lists " + Ids(m.Listed()) + " where its session holds " +
                       Ids(players);
        }
    }
    // The messages: from any sender, in order and once; between honest machines, as sent.
    for (int b = 0; b < n; ++b) {
        Machine& B = sim.M(b);
        if (fates[b].hostile) continue;
        // The last number is kept for each sender by itself, hostile ones included; messages of
        // different senders may mix in whatever order.
        std::map<std::uint32_t, std::uint32_t> last;
        for (const auto& [from, seq] : B.seqs) {
            auto it = last.find(from);
            if (it != last.end() && !session::SeqAfter(seq, it->second))
                return Name(B) + " took message " + std::to_string(seq) + " of machine id " +
                       std::to_string(from) + " after " + std::to_string(it->second);
            last[from] = seq;
        }
    }
    auto inMain = [&](int i) {
        Machine& m = sim.M(i);
        return main && m.running && m.InSession() && m.core->View().hostId == main;
    };
    // A leave at a quiet time: no other trouble near it (its own is not counted).
    auto quiet = [&](std::uint64_t t) {
        // With a time-out of 2000, a leave at 10000 is quiet when no other trouble came from 4000
        // to 12000, both ends included.
        for (std::uint64_t s : severeTimes)
            if (s != t && s + 3 * timeoutMs >= t && s <= t + timeoutMs) return false;
        return true;
    };
    for (int a = 0; a < n; ++a) {
        Machine& A = sim.M(a);
        if (fates[a].hostile || !A.id) continue;
        for (int b = 0; b < n; ++b) {
            Machine& B = sim.M(b);
            if (a == b || fates[b].hostile || !B.id) continue;
            std::vector<std::uint32_t> got;
            for (const auto& [from, serial] : B.got)
                if (from == A.id) got.push_back(serial);
            // A message that reached B while B had no player was nobody's to take.
            auto nobodys = [&](std::uint64_t at) {
                for (const auto& [from, to] : B.playerless)
                    if (at + timeoutMs >= from && at <= to + timeoutMs / 2) return true;
                return false;
            };
            const std::string pair = std::to_string(a) + " to " + std::to_string(b);
            // Full delivery is owed only when the receiver is in the main session and the sender
            // is there too or left at a quiet time.
            const bool whole = inMain(b) &&
                               (inMain(a) || (fates[a].left && quiet(fates[a].leftAt)));
            std::size_t g = 0, sent = 0;
            // Both lists are walked side by side, `g` marking the next arrival not yet matched.
            // Sent 5, 6, 7 and got 5, 7: at serial 6 the next arrival is 7, so one is missing in
            // the middle. Got 5, 6: serial 7 is missing at the end, which is wrong only when
            // `whole` holds.
            for (const Sent& s : A.sent) {
                if (std::find(s.to.begin(), s.to.end(), B.id) == s.to.end()) continue;
                ++sent;
                if (g < got.size() && got[g] == s.serial) {
                    ++g;
                    continue;
                }
                if (nobodys(s.at)) continue;
                // Missing: in the middle always wrong, at the end unless both are still in.
                if (g < got.size())
                    return "machine " + pair + ": message " + std::to_string(g) + " is serial " +
                           std::to_string(got[g]) + " where " + std::to_string(s.serial) +
                           " was sent";
                if (whole)
                    return "machine " + pair + ": " + std::to_string(got.size()) + " of " +
                           std::to_string(sent) + " arrived, serial " +
                           std::to_string(s.serial) + " first missing";
                // All arrivals are matched by now and the tail may be missing, so the rest of the
                // sent list has nothing more to tell.
                break;
            }
            // An arrival left over has no sent message to match: sent 5 and got 5, 5 ends here
            // with the second 5.
            if (g < got.size())
                return "machine " + pair + ": serial " + std::to_string(got[g]) +
                       " arrived, not sent in that order or more than once";
        }
    }
    return "";
}

void CheckGoneBy(Sim& sim, int gone, const std::vector<Fate>& fates,
                 std::vector<std::string>& failures, bool hostOnly) {
    const std::uint32_t id = sim.M(gone).id;
    // Without an id the machine never got into a session, so there is nothing for the others to
    // list.
    if (!id) return;
    for (int i = 0; i < sim.Count(); ++i) {
        Machine& m = sim.M(i);
        if (i == gone || fates[i].hostile || fates[i].muted || !m.running || !m.InSession() ||
            (hostOnly && !m.core->View().isHost))
            continue;
        const std::vector<std::uint32_t> listed = m.Listed();
        if (m.core->View().hostId == id ||
            std::find(listed.begin(), listed.end(), id) != listed.end())
            failures.push_back("@" + std::to_string(sim.Now()) + " " + Name(m) +
                               (hostOnly ? ", the host," : "") +
                               " still lists machine " + std::to_string(gone) + " (id " +
                               std::to_string(id) + ")");
    }
}

void CheckOutBy(Sim& sim, int out, std::vector<std::string>& failures) {
    Machine& m = sim.M(out);
    // A stopped machine passes, as it can't have learned anything yet.
    if (m.running && m.InSession())
        failures.push_back("@" + std::to_string(sim.Now()) + " " + Name(m) +
                           " was put out but carries on in the session");
}

}  // namespace simnet
