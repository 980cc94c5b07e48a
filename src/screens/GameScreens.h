// Every screen's own header, for the start-up, the screens' registry and the tests. The screens
// themselves reach one another through screens/ScreenRegistry.h and never include this.
#pragma once

#include "screens/office/TaskNames.h"
#include "screens/ScreenRegistry.h"
#include "screens/launch/LoadingScreen.h"
#include "screens/launch/VideoScreen.h"
#include "screens/launch/VirtualDeskScreen.h"
#include "screens/lobby/NetScreens.h"
#include "screens/mail/InboxScreen.h"
#include "screens/mail/MessgScreen.h"
#include "screens/menu/CreditsScreen.h"
#include "screens/menu/GameOverScreen.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MenuConfigScreen.h"
#include "screens/money/FinaScreen.h"
#include "screens/money/MarktScreen.h"
#include "screens/office/OfficeScreen.h"
#include "screens/product/ProdScreen.h"
#include "screens/rivals/GNetworkScreen.h"
#include "screens/rivals/SiteScreen.h"
#include "screens/world/DistribScreen.h"
#include "screens/world/MapScreen.h"

// The screens' start-up state, as at program start: every screen of the registry empty and
// not entered, the side panel built, no texts read, nothing chosen, no game over.
void ConstructGameScreens();
// The lobby's own state: no connection or session chosen, no host, no game running.
void ConstructNetScreens();
