// Seed inputs of the game protocol's fuzz target: a first byte that picks the machine's phase
// and the sender (phase + 9 x sender, see fuzz/ProtocolFuzz.cpp), then every kind's honest text
// at the phase that takes it, and the edge cases of the texts' layouts.
#include <cstdio>
#include <string>

#include "Generator.h"

namespace {

enum Phase {
    kJoinerLobby,
    kJoinerJoined,
    kJoinerSlotted,
    kJoinerRunning,
    kHostLobby,
    kHostLaunching,
    kHostSlotted,
    kHostOneDetails,
    kHostRunning
};
enum Sender { kFromHost, kFromPlayer, kFromStranger };

std::string Seed(Phase phase, Sender sender, const std::string& text) {
    return std::string(1, static_cast<char>(phase + 9 * sender)) + text;
}

std::string Block(unsigned id, int region, const char* company, const char* product) {
    char text[64];
    std::snprintf(text, sizeof text, "%12u %d %d %d %d %d %d %14s%14s", id, id ? 1 : 0, region == 0,
                  region == 1, region == 2, region == 3, id ? 1 : 0, company, product);
    return text;
}

// Ids of one or two digits still fill their 12 characters: 428 in all. `third` is the player
// in slot 3, this machine (12) unless given.
std::string GameLaunch(unsigned third = 12) {
    std::string t = "5 1 " + Block(1, 0, "Host", "Box") + Block(52, 1, "Second", "Box") +
                    Block(third, 2, "Own Co", "Own Phone");
    for (int s = 4; s <= 8; ++s) t += Block(0, -1, "", "");
    return t;
}

std::string Details(int slot, const char* company) {
    char text[64];
    std::snprintf(text, sizeof text, "8 %d 0 1 0 0 1 %14s%14s", slot, company, "Gadget");
    return text;
}

std::string Mail(int slot, const std::string& subject, const std::string& body) {
    char header[16];
    std::snprintf(header, sizeof header, "%d %d %-2d %-3d ", 22, slot,
                  static_cast<int>(subject.size()), static_cast<int>(body.size()));
    return header + subject + body;
}

}  // namespace

MKDATA_GENERATOR(corpus_protocol) {
    const auto dir = paths.corpus / "protocol";
    bool ok = true;
    auto put = [&](const char* name, const std::string& bytes) {
        ok = mkdata::WriteFile(dir / name, bytes) && ok;
    };
    put("lobby_launch_of_two", Seed(kJoinerLobby, kFromHost, "7 1 1 2 0"));
    put("lobby_launch_of_three", Seed(kJoinerLobby, kFromHost, "7 1 1 3 1"));
    put("lobby_launch_of_eight", Seed(kJoinerLobby, kFromHost, "7 1 1 8 2"));
    put("slot_assign", Seed(kJoinerJoined, kFromHost, "0 1 3"));
    put("game_launch", Seed(kJoinerSlotted, kFromHost, GameLaunch()));
    // The host launches without this machine: refused, and this machine's launch fails.
    put("game_launch_without_this_machine", Seed(kJoinerJoined, kFromHost, GameLaunch(73)));
    put("join_request", Seed(kHostLaunching, kFromPlayer, "9 11"));
    put("details_ten_letter_name", Seed(kHostSlotted, kFromPlayer, Details(2, "TenLetters")));
    put("details_last_player", Seed(kHostOneDetails, kFromPlayer, Details(3, "Third")));
    put("mail_to_a_joiner", Seed(kJoinerRunning, kFromPlayer, Mail(2, "mail from Second", "Hi")));
    put("mail_to_the_host", Seed(kHostRunning, kFromPlayer, Mail(2, "mail from Acme", "12345")));
    // The header's lengths cut the texts: a subject shorter than the one sent, and bytes after
    // the body.
    std::string cut = Mail(2, "mail from Second", "Hello") + "after";
    cut.replace(5, 2, "4 ");
    put("mail_cut_subject", Seed(kHostRunning, kFromPlayer, cut));
    put("mail_empty_body", Seed(kHostRunning, kFromPlayer, Mail(2, "mail from Second", "")));
    put("mail_longest",
        Seed(kHostRunning, kFromPlayer, Mail(2, std::string(99, 's'), std::string(999, 'b'))));
    // A playing machine has a mail to slot 2 waiting for its answer; "MARK" is its number.
    put("mail_answer_of_another_mail", Seed(kHostRunning, kFromPlayer, "24 2 305419896 1"));
    put("mail_answer_kept", Seed(kHostRunning, kFromPlayer, "24 2 MARK 1"));
    put("mail_answer_refused", Seed(kJoinerRunning, kFromPlayer, "24 2 MARK 0"));
    put("mail_answer_from_the_host", Seed(kJoinerRunning, kFromHost, "24 2 MARK 1"));
    put("launch_failed_at_the_host", Seed(kJoinerJoined, kFromHost, "25 1"));
    put("month_sync_unused", Seed(kHostRunning, kFromPlayer, "6 2 1.5 2.5"));
    put("company_state_unused", Seed(kJoinerRunning, kFromPlayer, "1 2 0.5"));
    put("stranger_join_request", Seed(kHostLaunching, kFromStranger, "9 99"));
    return ok;
}
