// The network set-up and lobby screens, for the start-up that binds them into the game.
#pragma once

#include "screens/lobby/ChoiceScreens.h"
#include "screens/lobby/RezoPlayersScreen.h"
#include "screens/lobby/RezoScreen.h"
#include "screens/lobby/RezoSessionScreens.h"
#include "screens/lobby/RezoSetupScreen.h"
