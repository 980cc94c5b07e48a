// Brings the game's global objects up in their fixed order and down in reverse, and binds the
// hooks by which the shell reaches the layers above it.
#pragma once

namespace startup {

// The settings file to read instead of looking for one (tests); null looks again. The string
// must outlive the globals.
void SetSettingsPath(const char* path);
// With `requireData`, stops after the directories when the data directory does not hold the
// game's data, or holds it too damaged for the first screen (one line on stderr says where it
// looked, or what did not read), and returns false; DestroyGlobals then takes down what was
// built.
bool ConstructGlobals(bool requireData = false);
void DestroyGlobals();
void BindHooks();

}  // namespace startup
