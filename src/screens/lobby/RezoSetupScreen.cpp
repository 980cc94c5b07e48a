/*
 * Collects the company and product names, the connection and the choice between hosting and
 * joining, then initialises the connection. Enter lists the connections and preselects one, and
 * HandleEvent steps through them or flips the choice. The results are left in globals, because
 * later screens read them: the typed company name, for instance, goes to CreatePlayer when a
 * product line or region is confirmed.
 */
#include "screens/lobby/RezoSetupScreen.h"

#include <cstring>

#include "net/NetProtocol.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/company/CompanyLook.h"
#include "ui/MouseCursor.h"

constinit RezoSetupScreen g_rezoSetupScreen;
constinit i32 g_connectionCount = 0;
constinit i32 g_selectedConnection = 0;
constinit i32 g_joinChosen = 0;

namespace {

NetName* EnumConnections() {
    return g_netScreenHooks.enumConnections ? g_netScreenHooks.enumConnections()
                                            : g_netSession.EnumConnections();
}

// The test of the session layer, which lower-cases the stored name in place.
bool IsTcp(char* name) {
    // The search below is case-sensitive, so the letters A to Z are lowered first: "TCP/IP"
    // becomes "tcp/ip" and matches. The change stays in the caller's buffer, here an entry of
    // g_connectionNames.
    for (char* c = name; *c; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    return std::strstr(name, "tcp") != nullptr;
}

}  // namespace

void RezoSetupScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    ShowText(companyPrompt, "Enter the name of your company:");
    ShowText(productPrompt, "Enter the name of your product:");
    ShowText(connectionPrompt, "Connection type:");
    ShowText(hostJoinPrompt, "Host or join a game:");
    ShowText(hostCaption, "Host a new game");
    ShowText(joinCaption, "Join an existing game");
    ShowText(addressPrompt, "Address IP:");
    ShowText(companyField, "My Company ");
    ShowText(productField, "My Product ");
    addressField.Clear();
}

void RezoSetupScreen::Enter() {
    EnterBackground();
    // Clears an address left from an earlier visit; OK fills it again from the field.
    std::memset(g_hostAddressText, 0, sizeof g_hostAddressText);

    PlaceLabel(companyPrompt, kPromptFont, 252, 146);
    PlaceLabel(companyField, kTextFont, 262, 171, 184, 19);
    companyField.wrap = 0;
    PlaceLabel(productPrompt, kPromptFont, 252, 246);
    PlaceLabel(productField, kTextFont, 262, 271, 184, 19);
    productField.wrap = 0;
    PlaceLabel(connectionPrompt, kPromptFont, 252, 346);
    for (Widget* w : {static_cast<Widget*>(&companyPrompt), static_cast<Widget*>(&companyField),
                      static_cast<Widget*>(&productPrompt), static_cast<Widget*>(&productField),
                      static_cast<Widget*>(&connectionPrompt)})
        AddWidget(w);

    NetName* names = EnumConnections();
    // A null list ends the set-up at once: the widgets below are neither placed nor added, and the
    // looks are not reset.
    if (!names) {
        ShowScreen(GameScreen::NetworkError, false);
        return;
    }
    g_connectionCount = CountListedNames(names, kNetListSize);
    // With two or more connections the second is preselected, otherwise index 0, which is also
    // used when none is usable.
    g_selectedConnection = g_connectionCount >= 2 ? 1 : 0;
    PlaceLabel(connectionName, kTextFont, 262, 371);
    PlaceLabel(addressPrompt, kPromptFont, 252, 426);
    PlaceLabel(addressField, kTextFont, 322, 426, 128, 19);
    addressField.wrap = 0;
    // Needs the count and the selection set above, since they decide both the name and whether the
    // address field shows.
    ShowConnection();

    PlaceLabel(hostJoinPrompt, kPromptFont, 252, 466);
    PlaceLabel(hostCaption, kTextFont, 285, 490);
    PlaceLabel(joinCaption, kTextFont, 285, 520);
    PlaceButton(nextConnection, kNextFrame, 254, 393, kNextConnection);
    PlaceButton(previousConnection, kPreviousFrame, 280, 393, kPreviousConnection);
    PlaceButton(host, kChoiceFrame, 260, 486, kHost);
    PlaceButton(join, kChoiceFrame, 260, 516, kJoin);
    PlaceButton(ok, kOkFrame, 711, 521, kOk);
    PlaceButton(quit, kQuitFrame, 661, 521, kQuit);
    ChooseJoin(false);
    for (Widget* w :
         {static_cast<Widget*>(&connectionName), static_cast<Widget*>(&hostJoinPrompt),
          static_cast<Widget*>(&hostCaption), static_cast<Widget*>(&joinCaption),
          static_cast<Widget*>(&addressPrompt), static_cast<Widget*>(&addressField),
          static_cast<Widget*>(&nextConnection), static_cast<Widget*>(&previousConnection),
          static_cast<Widget*>(&host), static_cast<Widget*>(&join), static_cast<Widget*>(&ok),
          static_cast<Widget*>(&quit)})
        AddWidget(w);
    ResetCompanyLooks();
}

// The index is held within the array, not within the count, so a name pointer can be formed even
// for an empty list. With a count of 0 the label is cleared and IsTcp is not called.
void RezoSetupScreen::ShowConnection() {
    if (g_selectedConnection < 0 || g_selectedConnection >= kNetListSize) g_selectedConnection = 0;
    char* name = g_connectionNames[g_selectedConnection];
    if (g_connectionCount > 0) ShowText(connectionName, name);
    else connectionName.Clear();
    const u8 tcp = g_connectionCount > 0 && IsTcp(name) ? kShown : kHidden;
    addressPrompt.shown = tcp;
    addressField.shown = tcp;
}

// The two buttons work as a pair: the chosen one turns inert and the other becomes clickable
// again. Choosing join therefore leaves host as the live button and sets g_joinChosen to 1.
void RezoSetupScreen::ChooseJoin(bool joining) {
    Button& chosen = joining ? join : host;
    Button& other = joining ? host : join;
    chosen.shown = kShownInert;
    other.shown = kShown;
    other.state = kStateNormal;
    g_joinChosen = joining ? 1 : 0;
}

void RezoSetupScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    switch (event->id) {
    case kNextConnection:
    case kPreviousConnection:
        // With no usable connection the only one tried is the first.
        if (g_connectionCount > 0) {
            // Stepping back adds count - 1 instead of subtracting 1, so the remainder never turns
            // negative. With 3 connections, going back from 0 gives (0 + 2) % 3 = 2, and going on
            // from 2 gives 0.
            const i32 step = event->id == kNextConnection ? 1 : g_connectionCount - 1;
            g_selectedConnection = (g_selectedConnection + step) % g_connectionCount;
        } else {
            g_selectedConnection = 0;
        }
        ShowConnection();
        g_eventQueue.DropPending();
        break;
    case kHost:
    case kJoin:
        if (event->kind != kEventReleased) return;
        ChooseJoin(event->id == kJoin);
        g_eventQueue.DropPending();
        break;
    case kOk: {
        PlayMenuClick();
        ReadTypedText(companyField, g_typedCompanyName, kTypedNameSize);
        ReadTypedText(productField, g_typedProductName, kTypedNameSize);
        // InitConnection is given only the index, so the address has to be in its global before
        // that call. It is read even when the field is hidden.
        ReadTypedText(addressField, g_hostAddressText, kNetHostAddressSize);
        ShowWaitCursor();
        GoOnAfterNetStep(g_netSession.InitConnection(g_selectedConnection),
                         g_joinChosen ? GameScreen::SessionList : GameScreen::Hosting);
        break;
    }
    case kQuit: QuitGame(); break;
    default: break;
    }
}
