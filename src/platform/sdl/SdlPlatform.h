// The real platform: one SDL2 window with a streaming texture.
#pragma once

#include "platform/Platform.h"

// Keeps the state of one window and of the input gathered for it, naming SDL's types without
// including SDL. The window, the logical picture and the texture can each have a different size.
// Translate fills mouse_, keyEvents_ and pendingChars_, and the public readers hand their contents
// to the game.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace plat {

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override;

    VideoStart StartVideo() override;
    bool OpenWindow(const char* title, int width, int height, bool fullscreen) override;
    void CloseWindow() override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return fullscreen_; }
    bool SetLogicalSize(int width, int height) override;
    void Present(const u16* pixels, int width, int height, int pitch) override;

    bool PollEvent(Event& out) override;
    void WaitEvent(u32 timeoutMs) override;
    u32 Ticks() override;

    void ReadKeyboard(u8 (&keys)[kKeyCount]) override;
    MouseState ReadMouse() override;
    int ReadKeyEvents(KeyEvent* out, int max) override { return keyEvents_.Take(out, max); }
    void FlushKeyEvents() override { keyEvents_ = KeyQueue{}; }
    void SetCursorVisible(bool visible) override;
    void ShowMessageBox(const char* title, const char* text) override;
    NetLinksFactory Network() const override { return &NewEnetLinks; }

private:
    bool Translate(const SDL_Event& e, Event& out);
    bool EnsureTexture(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Size of texture_, 0 by 0 while there is none; EnsureTexture compares it with each picture.
    int textureW_ = 0, textureH_ = 0;
    int logicalW_ = 800, logicalH_ = 600;
    bool fullscreen_ = false;
    bool videoStarted_ = false;
    MouseState mouse_;
    KeyQueue keyEvents_;
    // Pointer position at the last ReadMouse, from which the next deltas are taken.
    int lastReadX_ = 0, lastReadY_ = 0;
    // Bytes of one typed UTF-8 text still to be handed out, one event each.
    u8 pendingChars_[32] = {};
    // Characters from pendingRead_ up to pendingCount_ are still to come; equal values mean none.
    int pendingCount_ = 0, pendingRead_ = 0;
};

}  // namespace plat
