#include "media/VideoWidget.h"

#include <cstdio>

#include "media/MusicPlaylist.h"
#include "media/VideoStream.h"
#include "shell/Screen.h"

namespace {
// The widget whose video holds the stream, so that no other one takes it over.
const VideoWidget* g_streamOwner = nullptr;
}  // namespace

void VideoWidget::Attach(Screen* screen) {
    owner = screen;
    playing = 0;
    ready_ = g_streamOwner == nullptr || g_streamOwner == this;
    if (!ready_) std::fprintf(stderr, "larkmoor: a video already plays; this one cannot\n");
}

void VideoWidget::SetFileName(const char* name) {
    std::snprintf(fileName, sizeof fileName, "%s", name ? name : "");
}

bool VideoWidget::Open() {
    // The music pauses even when the video then fails, and nothing resumes it.
    g_musicPlaylist.Pause();
    if (!ready_ || playing || g_videoStream.IsOpen()) return false;
    ready_ = false;
    if (!g_videoStream.Open(fileName)) return false;
    g_streamOwner = this;
    playing = 1;
    return true;
}

void VideoWidget::Draw(Screen*) {
    if (!playing) return;
    // Its screen paints the background every frame: the picture is shown again each time.
    if (!g_videoStream.Update(left, top, true)) {
        Release();
        if (owner) owner->RequestRedraw();
    }
}

void VideoWidget::Detach() {
    Release();
    ready_ = false;
}

void VideoWidget::Release() {
    if (g_streamOwner == this) {
        g_videoStream.Release();
        g_streamOwner = nullptr;
    }
    playing = 0;
}
