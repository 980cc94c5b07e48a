// The real platform's keyboard and text on SDL's dummy video driver: repeats are no key events,
// typed UTF-8 becomes Windows-1252 bytes, and the control keys type their codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/SdlPlatform.h"
#include "shell/InputDevices.h"

namespace {

// Feeds made-up SDL events into SDL's own queue and reads what the platform turns them into, so
// the whole translation is tested without a keyboard.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(platform.OpenWindow("Larkmoor", 800, 600, false));
        // Drops what opening the window queued, so that a test which counts events sees only its
        // own.
        Drain();
    }
    // One test makes this platform the current one; it is let go here, before the member is
    // destroyed, so no pointer to it outlives the test.
    void TearDown() override { plat::SetCurrent(nullptr); }

    // Polling is also what takes the pushed SDL events in, so tests call this before reading key
    // events even when they ignore the result.
    std::vector<plat::Event> Drain() {
        std::vector<plat::Event> out;
        plat::Event e;
        while (platform.PollEvent(e)) out.push_back(e);
        return out;
    }
    // Empties the whole queue and keeps only the Char events, so each call gives what was typed
    // since the last one.
    std::vector<plat::u32> Chars() {
        std::vector<plat::u32> out;
        for (const plat::Event& e : Drain())
            if (e.type == plat::EventType::Char) out.push_back(e.value);
        return out;
    }
    static void Key(SDL_Scancode code, SDL_Keycode sym, bool down, bool repeat = false,
                    Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed, so copying at most size - 1 bytes leaves a terminator even for
        // text that is too long.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    plat::SdlPlatform platform;
};

TEST_F(SdlInput, RepeatsAreNotCountedAsKeysGoingDown) {
    Key(SDL_SCANCODE_A, SDLK_a, true);
    for (int i = 0; i < 5; ++i) Key(SDL_SCANCODE_A, SDLK_a, true, true);
    Key(SDL_SCANCODE_A, SDLK_a, false);
    Drain();
    plat::KeyEvent events[16];
    // Seven SDL events went in, and only the first press and the release come out.
    ASSERT_EQ(platform.ReadKeyEvents(events, 16), 2);
    // SDL's own number for this key is 4, so the platform translates scancodes instead of passing
    // them on.
    EXPECT_EQ(events[0].code, 0x1E);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);

    // Through the input devices: seven keys held with many repeats count seven; eight keys
    // fill the 16-event buffer and the reading is dropped.
    plat::SetCurrent(&platform);
    g_input.Construct();
    ASSERT_TRUE(g_input.Create());
    g_input.Acquire();
    struct Case {
        int keys;
        plat::u8 want;
    };
    // Seven keys make 14 events, a press and a release each; eight make 16. The single key comes
    // last to show that a dropped reading does not spoil the next one.
    for (const Case& c : {Case{7, 7}, Case{8, 0}, Case{1, 1}}) {
        for (int k = 0; k < c.keys; ++k) {
            // SDL numbers Q to X in a row, so k up to 7 gives eight different keys. The keycode
            // stays SDLK_q throughout, so the count has to go by scancode.
            const auto code = static_cast<SDL_Scancode>(SDL_SCANCODE_Q + k);
            Key(code, SDLK_q, true);
            for (int r = 0; r < 4; ++r) Key(code, SDLK_q, true, true);
            Key(code, SDLK_q, false);
        }
        Drain();
        g_input.Poll();
        EXPECT_EQ(g_input.keysDown, c.want) << c.keys;
    }
    g_input.Release();
}

TEST_F(SdlInput, TypedTextArrivesAsWindows1252Bytes) {
    struct Case {
        const char* utf8;
        std::vector<plat::u32> want;
    };
    // The euro sign and the dash lie in the range 0x80 to 0x9F, where Windows-1252 differs from
    // Latin-1, so cutting a code point to its low byte would fail. A character of three UTF-8
    // bytes that has no place there gives one '?', not three.
    const Case cases[] = {
        {"a", {'a'}},
        {"\xC3\xA9", {0xE9}},                          // é
        {"\xE2\x82\xAC", {0x80}},                      // €
        {"x\xC3\xBC\xE2\x80\x94", {'x', 0xFC, 0x97}},  // ü, em dash
        {"\xE4\xB8\xAD", {'?'}},                       // not in the code page
    };
    for (const Case& c : cases) {
        Text(c.utf8);
        EXPECT_EQ(Chars(), c.want) << c.utf8;
    }
}

TEST_F(SdlInput, ControlKeysTypeTheirCodesAndAltEnterTypesNothing) {
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, true);  // held: it types again
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    // Two backspaces and one return: the repeat types although it is no key event, and releases
    // type nothing.
    EXPECT_EQ(Chars(), (std::vector<plat::u32>{8, 8, 13}));

    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true, false, KMOD_LALT);
    const auto events = Drain();
    // Exactly one event: the switch takes the place of the typed 13. The ASSERT also guards
    // events[0] below.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, plat::EventType::ToggleFullscreen);
}

}  // namespace
