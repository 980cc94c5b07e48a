// What the reader's page builders share: the copy of the mail shown and the helpers that place
// its widgets. Only the reader's own files include it.
#pragma once

#include "shell/Types.h"
#include "sim/mail/Mail.h"
#include "ui/Button.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"

namespace messg {

// The mail shown, copied from the store under g_netLock; `hasMail` false when the reader was
// given none.
extern MailRecord g_mail;
extern bool g_hasMail;

// A label's text, font, rectangle and wrapping; an empty text leaves the label empty.
void SetLabel(TextLabel& label, const char* text, i32 font, u16 left, u16 top, u16 right,
              u16 bottom, bool wrap);
// The set from the News folder at (x, y), restarted at its first frame with `msPerFrame`
// (looping when asked); false, and nothing shown, when it does not load.
bool LoadSprite(SpriteWidget& widget, const char* name, u16 x, u16 y, u16 msPerFrame, bool loop);
// A loaded set stopped on one frame.
void StopOnFrame(SpriteWidget& widget, u8 frame);

}  // namespace messg
