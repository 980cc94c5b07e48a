// The first screen after loading, where every game starts: the company and product names, the
// connection (with an address for TCP/IP), hosting or joining; OK initialises the connection and
// leads the host to the session's name and a joining player to the session list.
#pragma once

#include "screens/lobby/RezoScreen.h"
#include "ui/Button.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"

class RezoSetupScreen final : public RezoScreen {
public:
    static constexpr u16 kNextConnection = 1200;
    static constexpr u16 kPreviousConnection = 1201;
    static constexpr u16 kHost = 1500;
    static constexpr u16 kJoin = 1501;
    static constexpr u16 kOk = 1300;
    static constexpr u16 kQuit = 1301;
    // The first of each button's four frames.
    static constexpr u16 kNextFrame = 84;
    static constexpr u16 kPreviousFrame = 88;
    static constexpr u16 kChoiceFrame = 92;  // host and join
    static constexpr u16 kOkFrame = 372;
    static constexpr u16 kQuitFrame = 380;

    constexpr RezoSetupScreen() : RezoScreen("z_rezo_1") {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;

    TextLabel companyPrompt, productPrompt, connectionPrompt, connectionName, hostJoinPrompt,
        hostCaption, joinCaption, addressPrompt;
    TextInputField companyField{12}, productField{12}, addressField{20};
    Button nextConnection, previousConnection, host, join, ok, quit;

private:
    // The connection name shown, and the address shown for a TCP/IP connection only.
    void ShowConnection();
    void ChooseJoin(bool joining);
};

extern RezoSetupScreen g_rezoSetupScreen;

extern i32 g_connectionCount;     // usable connection names
extern i32 g_selectedConnection;  // the one shown
extern i32 g_joinChosen;          // 0 host a new game, 1 join an existing one
