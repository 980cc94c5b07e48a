// The network set-up screen: the connections it offers and steps through, the names and the
// address it takes, hosting or joining, and where each failure leads.
#include "NetScreenFixture.h"
#include "platform/NullPlatform.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "sim/company/CompanyLook.h"
#include "ui/MouseCursor.h"

namespace {

using netscreens::kAddressField;
using netscreens::kCompanyField;
using netscreens::kHostButton;
using netscreens::kJoinButton;
using netscreens::kNextConnection;
using netscreens::kOkButton;
using netscreens::kPreviousConnection;
using netscreens::kProductField;
using netscreens::Text;

class SetupScreen : public netscreens::NetScreenTest {};

// The connections a seam offers in place of the session's one.
std::vector<std::string> g_offered;
NetName* OfferConnections() {
    NetName* names = g_netSession.EnumConnections();
    for (int i = 0; i < kNetListSize; ++i) {
        std::memset(names[i], 0, kNetNameLength);
        if (i < static_cast<int>(g_offered.size()))
            std::strncpy(names[i], g_offered[i].c_str(), kNetNameLength - 1);
    }
    g_netEnumCount = static_cast<i32>(g_offered.size());
    return names;
}

TEST_F(SetupScreen, ItShowsTheSecondOfSeveralConnectionsAndStepsRoundThem) {
    struct Case {
        std::vector<std::string> offered;
        i32 count;
        // The name shown at Enter, after next, next, then previous, previous, previous.
        std::vector<std::string> shown;
        std::vector<bool> address;
    };
    const Case cases[] = {
        {{"Modem link", "Internet TCP/IP", "Serial cable", "9 party line", "Never shown"},
         3,
         {"Internet TCP/IP", "Serial cable", "Modem link", "serial cable", "internet tcp/ip",
          "modem link"},
         {true, false, false, false, true, false}},
        {{"Internet TCP/IP"},
         1,
         {"Internet TCP/IP", "internet tcp/ip", "internet tcp/ip", "internet tcp/ip",
          "internet tcp/ip", "internet tcp/ip"},
         {true, true, true, true, true, true}},
        // Nothing usable: the first is the only one tried, and no name shows.
        {{"", "Internet TCP/IP"},
         0,
         {"", "", "", "", "", ""},
         {false, false, false, false, false, false}},
        {{"#1 link"}, 0, {"", "", "", "", "", ""}, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered[0]);
        g_offered = c.offered;
        g_netScreenHooks.enumConnections = &OfferConnections;
        g_app.SwitchScreen(&g_rezoSetupScreen, true);
        h.RunFrames(1);
        EXPECT_EQ(g_connectionCount, c.count);
        const netscreens::At steps[] = {kNextConnection, kNextConnection, kPreviousConnection,
                                        kPreviousConnection, kPreviousConnection};
        for (size_t i = 0; i < c.shown.size(); ++i) {
            if (i > 0) ClickAt(steps[i - 1]);
            EXPECT_EQ(Text(g_rezoSetupScreen.connectionName), c.shown[i]) << i;
            EXPECT_EQ(g_rezoSetupScreen.addressField.shown != 0, c.address[i]) << i;
            EXPECT_EQ(g_rezoSetupScreen.addressPrompt.shown != 0, c.address[i]) << i;
            if (c.count == 0) {
                EXPECT_EQ(g_selectedConnection, 0);
            }
        }
    }
}

TEST_F(SetupScreen, UntouchedFieldsConfirmTheDefaultNamesAndAnEmptyAddress) {
    g_companyLook[3] = 6;
    g_app.SwitchScreen(&g_rezoSetupScreen, true);
    EXPECT_EQ(g_companyLook[3], 3);
    h.audio.plays.clear();
    ClickAt(kOkButton);
    EXPECT_STREQ(g_typedCompanyName, "My Company");
    EXPECT_STREQ(g_typedProductName, "My Product");
    EXPECT_STREQ(g_hostAddressText, "");
    EXPECT_TRUE(ClickPlayed(kEffectLeave));
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSessionScreen);
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);
}

TEST_F(SetupScreen, TypedNamesAndAddressAreTakenAndHostOrJoinChoosesTheNextScreen) {
    TypeInto(kCompanyField, "Acme Widgets and more");
    TypeInto(kProductField, "Zapper");
    TypeInto(kAddressField, "127.0.0.1:48999");
    h.MoveMouse(600, 420);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/setup_typed"));

    // Host and join exclude each other, and the pressed one does nothing.
    ClickAt(kHostButton);
    EXPECT_EQ(g_joinChosen, 0);
    ClickAt(kJoinButton);
    EXPECT_EQ(g_joinChosen, 1);
    EXPECT_EQ(g_rezoSetupScreen.join.shown, kShownInert);
    EXPECT_EQ(g_rezoSetupScreen.host.shown, kShown);
    ClickAt(kJoinButton);
    EXPECT_EQ(g_joinChosen, 1);
    ClickAt(kOkButton);
    // The field keeps its limit: ten characters of a name that travels in fourteen.
    EXPECT_STREQ(g_typedCompanyName, "Acme Widge");
    EXPECT_STREQ(g_typedProductName, "Zapper");
    EXPECT_STREQ(g_hostAddressText, "127.0.0.1:48999");
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSessionListScreen);
}

TEST_F(SetupScreen, NoNetworkOrAnAddressThatCannotBeReadLeadsToTheErrorScreen) {
    TypeInto(kAddressField, "over the hills");
    ClickAt(kOkButton);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoErrorScreen);

    // Without any network the set-up goes on to the error screen as it enters, and adds no
    // more widgets of its own.
    h.platform.network = nullptr;
    g_netSession.Destroy();
    g_app.SwitchScreen(&g_rezoSetupScreen, true);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoErrorScreen);
    EXPECT_EQ(g_rezoSetupScreen.widgetCount, 0);
    h.MoveMouse(500, 300);
    h.RunFrames(4);
    EXPECT_TRUE(h.MatchesGolden("net/error"));
}

TEST_F(SetupScreen, QuitEndsTheProgramWithCodeZeroAndItsFrameDrawsNothingMore) {
    g_eventQueue.PostFields(RezoSetupScreen::kQuit, 0, kEventReleased, 0, 0);
    h.RunFrames(1);
    const int presented = h.platform.presentCount;
    // The frame whose handler shuts the game down: its surfaces are gone.
    g_app.Update();
    g_app.Draw();
    g_app.Present();
    EXPECT_TRUE(h.Quit());
    EXPECT_EQ(g_app.exitCode, 0);
    EXPECT_FALSE(g_display.backBuffer.Exists());
    EXPECT_EQ(h.platform.presentCount, presented);
}

}  // namespace
