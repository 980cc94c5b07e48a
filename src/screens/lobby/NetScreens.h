// The network set-up and lobby screens, for the start-up that binds them into the game.
#pragma once

#include "net/ChoiceScreens.h"
#include "net/RezoPlayersScreen.h"
#include "net/RezoScreen.h"
#include "net/RezoSessionScreens.h"
#include "net/RezoSetupScreen.h"
