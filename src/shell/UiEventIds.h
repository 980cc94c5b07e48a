// The UI event ids that one layer posts and another answers, and the commands of the buttons
// every management screen shares: each number under one name.
#pragma once

#include "shell/Types.h"

// The network's receive thread posts these, kept through a drop of the pending events.
// The session is lost, or this machine became its host: every screen of a game ends it.
inline constexpr u16 kSessionLostEvent = 753;
// The launch's last write is done: the lobby goes on to the game.
inline constexpr u16 kGameLaunchedEvent = 333;

// The office's furniture and map post these; the office screen answers them.
// An item or a desk seat was clicked.
inline constexpr u16 kItemClickedEvent = 400;
// A counter piece of a central room was clicked (event 4000 of the floor stamping).
inline constexpr u16 kCounterClickedEvent = 4000;
// A pick on the map found no sprite.
inline constexpr u16 kMapPickedNothing = 307;

// The buttons at the bottom left of the management screens (the side panel holds the back
// button too): back to the desk, and the spoken help. The office's own back button is 700.
inline constexpr u16 kBackButtonCommand = 300;
inline constexpr u16 kOfficeBackButtonCommand = 700;
inline constexpr u16 kHelpButtonCommand = 333;
