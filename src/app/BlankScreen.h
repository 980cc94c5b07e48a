// A screen that shows nothing but a cleared back buffer and the cursor.
#pragma once

#include "shell/Screen.h"

class BlankScreen final : public Screen {
public:
    void Enter() override;
    void Draw() override;
};

extern BlankScreen g_blankScreen;
