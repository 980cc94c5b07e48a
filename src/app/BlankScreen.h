// A screen that shows nothing but a cleared back buffer.
#pragma once

#include "shell/Screen.h"

class BlankScreen final : public Screen {
public:
    void Draw() override;
};

extern BlankScreen g_blankScreen;
