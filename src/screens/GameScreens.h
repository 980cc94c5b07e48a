// Every screen of the game by its global name, for the screens that switch to one another and
// for the start-up. A screen not built yet is a labelled stand-in; when it is built, its header
// takes the place of its line below.
#pragma once

#include "screens/CreditsScreen.h"
#include "screens/DistribScreen.h"
#include "screens/FinaScreen.h"
#include "screens/GNetworkScreen.h"
#include "screens/GameOverScreen.h"
#include "screens/InboxScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/MapScreen.h"
#include "screens/MarktScreen.h"
#include "screens/MenuConfigScreen.h"
#include "screens/MessgScreen.h"
#include "screens/OfficeScreen.h"
#include "screens/ProdScreen.h"
#include "screens/SiteScreen.h"
#include "screens/StandInScreen.h"
#include "screens/VideoScreen.h"
#include "screens/VirtualDeskScreen.h"

// Where the inbox's and the reader's network commands lead: the competitor network.
extern Screen* g_competitorScreen;

// The screens' start-up state: the side panel built, no texts read, no game over.
void ConstructGameScreens();
