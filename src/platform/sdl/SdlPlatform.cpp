/*
 * Runs the game's window, picture, input and message boxes on SDL2. OpenWindow starts video if
 * needed and builds the window and renderer; Present then uploads each 16-bit picture to a texture
 * drawn at the logical size. PollEvent passes SDL events through Translate, which either yields a
 * game event or records the input in mouse_, keyEvents_ or pendingChars_ for a later call.
 * ReadMouse works from that record, so the game has to keep polling for it to stay current.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/Keys.h"
#include "platform/sdl/LibraryLines.h"

namespace plat {

SdlPlatform::~SdlPlatform() {
    CloseWindow();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

VideoStart SdlPlatform::StartVideo() {
    if (videoStarted_) return VideoStart::Started;
    QuietLibraryLines();
    // Textures take this hint when they are created, so it is set before there are any; 0 picks
    // nearest-pixel scaling, which keeps pixel edges hard.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "larkmoor: the display cannot start: %s\n", SDL_GetError());
        return VideoStart::Failed;
    }
    // With no display to reach SDL falls back on drivers that show nothing, where the game
    // would run unseen; only a driver asked for by name is taken so.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        // The start is undone and videoStarted_ left false, so a later call tries again and the
        // destructor does not quit the subsystems a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        std::fprintf(stderr,
                     "larkmoor: no display to open the window on: neither DISPLAY nor "
                     "WAYLAND_DISPLAY names one that answers\n");
        return VideoStart::NoDisplay;
    }
    videoStarted_ = true;
    return VideoStart::Started;
}

bool SdlPlatform::OpenWindow(const char* title, int width, int height, bool fullscreen) {
    if (StartVideo() != VideoStart::Started) return false;
    const Uint32 flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, flags);
    if (!window_) {
        std::fprintf(stderr, "larkmoor: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without a renderer that waits for the screen's refresh, take whatever SDL offers, and the
    // software one last.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "larkmoor: cannot create a renderer: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    fullscreen_ = fullscreen;
    logicalW_ = width;
    logicalH_ = height;
    // From here SDL fits the picture to the window, with bars where the shapes differ, and reports
    // mouse events in logical units.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // A window shown for the first time is the active one.
    SDL_Event activate{};
    // Pushed onto SDL's own queue, this comes back through Translate as Activate, like a real
    // focus change.
    activate.type = SDL_WINDOWEVENT;
    activate.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    activate.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&activate);
    return true;
}

void SdlPlatform::CloseWindow() {
    // The texture belongs to the renderer and would go with it, so it is destroyed first; the
    // renderer likewise goes before its window. The checks and resets let this run twice, or after
    // an OpenWindow that failed halfway.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureW_ = textureH_ = 0;
}

bool SdlPlatform::SetFullscreen(bool fullscreen) {
    if (!window_) return false;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "larkmoor: cannot switch the display mode: %s\n", SDL_GetError());
        return false;
    }
    if (!fullscreen) {
        // Leaving fullscreen gives an 800 by 600 window whatever the logical size is; SDL scales
        // the picture into it.
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, 800, 600);
    }
    fullscreen_ = fullscreen;
    return true;
}

bool SdlPlatform::SetLogicalSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (renderer_ && SDL_RenderSetLogicalSize(renderer_, width, height) != 0) return false;
    logicalW_ = width;
    logicalH_ = height;
    // The pointer's place in the new picture's units, so that the next deltas take the game's
    // pointer to where the desktop pointer now stands.
    if (renderer_ && window_ && SDL_GetMouseFocus() == window_) {
        int wx = 0, wy = 0;
        // Unlike mouse events, this gives window units, hence the conversion: with a logical 800
        // by 600 in a 1600 by 1200 window, (800, 600) becomes (400, 300). lastReadX_ and
        // lastReadY_ are left alone, so the next ReadMouse reports the jump as a delta.
        SDL_GetMouseState(&wx, &wy);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
        mouse_.x = static_cast<int>(lx);
        mouse_.y = static_cast<int>(ly);
    }
    return true;
}

bool SdlPlatform::EnsureTexture(int width, int height) {
    // The texture is kept from frame to frame and rebuilt only when the picture changes size or
    // there is none.
    if (texture_ && textureW_ == width && textureH_ == height) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureW_ = texture_ ? width : 0;
    textureH_ = texture_ ? height : 0;
    return texture_ != nullptr;
}

void SdlPlatform::Present(const u16* pixels, int width, int height, int pitch) {
    if (!renderer_ || !pixels || width <= 0 || height <= 0) return;
    if (!EnsureTexture(width, height)) return;
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing covers the whole window, bars included, so nothing of an earlier frame shows there.
    SDL_RenderClear(renderer_);
    // The target is the logical size and not the picture's own, so a picture of another size is
    // stretched to fill it.
    SDL_Rect dst{0, 0, logicalW_, logicalH_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

// True means that out holds a game event. False covers both events of no interest and those whose
// effect is stored for ReadMouse, ReadKeyEvents or PollEvent.
bool SdlPlatform::Translate(const SDL_Event& e, Event& out) {
    switch (e.type) {
    case SDL_QUIT: out = {EventType::Quit, 0}; return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out = {EventType::Activate, 0}; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out = {EventType::Deactivate, 0}; return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: out = {EventType::Minimise, 0}; return true;
        case SDL_WINDOWEVENT_RESTORED: out = {EventType::Restore, 0}; return true;
        case SDL_WINDOWEVENT_EXPOSED: out = {EventType::Expose, 0}; return true;
        case SDL_WINDOWEVENT_MOVED: out = {EventType::Moved, 0}; return true;
        default: return false;
        }
    case SDL_KEYUP:
        if (const u8 code = GameKeyFromScancode(e.key.keysym.scancode))
            keyEvents_.Push(KeyEvent{code, false});
        return false;
    case SDL_KEYDOWN: {
        // Auto-repeat is kept out of the key queue but not out of the characters below: a held
        // Backspace queues one press, yet yields another Char 8 with each repeat.
        if (!e.key.repeat)
            if (const u8 code = GameKeyFromScancode(e.key.keysym.scancode))
                keyEvents_.Push(KeyEvent{code, true});
        const SDL_Keycode key = e.key.keysym.sym;
        const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
        if (enter && (e.key.keysym.mod & KMOD_ALT)) {
            // Swallowing repeats keeps a held Alt+Enter from switching back and forth.
            if (e.key.repeat) return false;
            out = {EventType::ToggleFullscreen, 0};
            return true;
        }
        // Control characters come as key presses, not as text.
        u32 code = 0;
        if (enter) code = 13;
        else if (key == SDLK_BACKSPACE) code = 8;
        else if (key == SDLK_TAB) code = 9;
        else if (key == SDLK_ESCAPE) code = 27;
        if (!code) return false;
        out = {EventType::Char, code};
        return true;
    }
    case SDL_TEXTINPUT: {
        // Overwriting the buffer loses nothing, because PollEvent hands out the pending characters
        // before it takes another SDL event.
        pendingCount_ =
            static_cast<int>(Utf8ToCp1252(e.text.text, pendingChars_, sizeof pendingChars_));
        pendingRead_ = 0;
        return false;  // handed out by PollEvent
    }
    case SDL_MOUSEMOTION:
        mouse_.x = e.motion.x;
        mouse_.y = e.motion.y;
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        mouse_.x = e.button.x;
        mouse_.y = e.button.y;
        if (e.button.button == SDL_BUTTON_LEFT) mouse_.left = down;
        else if (e.button.button == SDL_BUTTON_RIGHT) mouse_.right = down;
        else if (e.button.button == SDL_BUTTON_MIDDLE) mouse_.middle = down;
        return false;
    }
    default: return false;
    }
}

bool SdlPlatform::PollEvent(Event& out) {
    for (;;) {
        // Typed characters go out ahead of later input, and due timers and a quit request come
        // before SDL's queue so that a full one cannot hold them up. After an SDL event that gave
        // nothing the loop goes round again, so false means the queue is empty or video has not
        // started.
        if (pendingRead_ < pendingCount_) {
            out = {EventType::Char, pendingChars_[pendingRead_++]};
            return true;
        }
        if (TakeDueTimer(out)) return true;
        if (QuitRequested()) {
            ClearQuitRequest();
            out = {EventType::Quit, 0};
            return true;
        }
        SDL_Event e;
        if (!videoStarted_ || !SDL_PollEvent(&e)) return false;
        if (Translate(e, out)) return true;
    }
}

void SdlPlatform::WaitEvent(u32 timeoutMs) {
    const u32 wait = UntilNextTimer(timeoutMs);
    if (wait == 0 || !videoStarted_) return;
    // Given a null event, SDL leaves what arrived in its queue for PollEvent to take.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
}

u32 SdlPlatform::Ticks() { return SDL_GetTicks(); }

void SdlPlatform::ReadKeyboard(u8 (&keys)[kKeyCount]) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int i = 0; i < kKeyCount; ++i) keys[i] = 0;
    for (int sc = 0; sc < count; ++sc)
        if (state[sc]) {
            const u8 code = GameKeyFromScancode(sc);
            // The high bit marks a held key, as in DirectInput's keyboard state.
            if (code) keys[code] = 0x80;
        }
}

MouseState SdlPlatform::ReadMouse() {
    // Kept inside the picture so that the game's pointer, moved by these deltas, stays on the
    // desktop pointer even after it went out over the letterbox bars.
    mouse_.x = mouse_.x < 0 ? 0 : (mouse_.x > logicalW_ ? logicalW_ : mouse_.x);
    mouse_.y = mouse_.y < 0 ? 0 : (mouse_.y > logicalH_ ? logicalH_ : mouse_.y);
    MouseState m = mouse_;
    // Deltas run from the last read, not the last event: after a read at x 790, a pointer at 830
    // over an 800-wide picture is held at 800 and gives dx 10.
    m.dx = mouse_.x - lastReadX_;
    m.dy = mouse_.y - lastReadY_;
    lastReadX_ = mouse_.x;
    lastReadY_ = mouse_.y;
    return m;
}

void SdlPlatform::SetCursorVisible(bool visible) {
    if (videoStarted_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::ShowMessageBox(const char* title, const char* text) {
    std::fprintf(stderr, "larkmoor: %s: %s\n", title, text);
    // window_ may be null here, so an error from before the window opened can be shown too.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, window_);
}

}  // namespace plat
