// Every screen of the game by its global name, for the screens that switch to one another and
// for the start-up.
#pragma once

#include "screens/menu/CreditsScreen.h"
#include "screens/world/DistribScreen.h"
#include "screens/money/FinaScreen.h"
#include "screens/rivals/GNetworkScreen.h"
#include "screens/menu/GameOverScreen.h"
#include "screens/mail/InboxScreen.h"
#include "screens/launch/LoadingScreen.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/world/MapScreen.h"
#include "screens/money/MarktScreen.h"
#include "screens/menu/MenuConfigScreen.h"
#include "screens/mail/MessgScreen.h"
#include "screens/office/OfficeScreen.h"
#include "screens/product/ProdScreen.h"
#include "screens/rivals/SiteScreen.h"
#include "screens/launch/VideoScreen.h"
#include "screens/launch/VirtualDeskScreen.h"

// Where the inbox's and the reader's network commands lead: the competitor network.
extern Screen* g_competitorScreen;

// The screens' start-up state: the side panel built, no texts read, no game over.
void ConstructGameScreens();
