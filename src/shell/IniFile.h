// The settings file larkmoor.ini, section GAME: looked up in the current directory, then in
// $XDG_CONFIG_HOME/larkmoor/ (~/.config/larkmoor/ by default).
#pragma once

#include <cstdio>

#include "shell/Types.h"

class IniFile {
public:
    static constexpr int kValueSize = 512;

    void Construct();
    // Reads `key` of section GAME into `value` and returns it; empty when the file or the key
    // is missing. Section and key names are matched without regard to case, as Windows did.
    const char* GetValue(const char* key);
    // Reads this file instead of looking for one (tests, tools); null or "" looks again.
    void SetPath(const char* path);
    // The path of the file GetValue reads; false when there is none.
    bool Locate(char* out, int size) const;
    // $XDG_CONFIG_HOME/larkmoor/ (~/.config/larkmoor/ by default), the second place looked in.
    static bool ConfigDir(char* dir, int size);

    char value[kValueSize] = {};

private:
    std::FILE* Open() const;
    char path_[1024] = {};
};

extern IniFile g_iniFile;
