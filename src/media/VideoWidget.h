// A widget that plays one video from the video directory at its own position and size. Only one
// video plays at a time: the stream is the one g_videoStream.
#pragma once

#include "shell/Types.h"
#include "ui/Widget.h"

class VideoWidget : public Widget {
public:
    static constexpr int kNameBytes = 276;

    void Draw(Screen* screen) override;
    // Stops picture and sound and gives the stream up.
    void Detach() override;
    // Readies the widget to play; refused (the widget stays unable to play) while another
    // widget's video plays.
    void Attach(Screen* screen) override;

    void SetFileName(const char* name);
    // Pauses the music and starts the video; false (not playing) when the widget is not ready,
    // the name is refused or the file does not play. A new Attach is needed after each video.
    bool Open();

    char fileName[kNameBytes] = {};
    u8 playing = 0;

private:
    void Release();

    bool ready_ = false;
};
