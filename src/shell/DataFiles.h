// The data and video directories named by the settings file, the one way every data file is
// opened, and the line reader of the game's text files.
#pragma once

#include <cstdio>

#include "shell/IniFile.h"
#include "shell/Types.h"

// The sub-folder of the data directory by kind of file; any other kind opens at the root.
enum DataKind : int {
    kDataRoot = 0,
    kDataFonts = 1,       // "Fontes/"
    kDataCharacters = 2,  // "characters/"
    kData3d = 3,          // "3dscr/"
    kDataNews = 4,        // "News/"
    kDataSound = 5,       // "Sound/"
    kDataSave = 6,        // "Save/"
};

class Directories {
public:
    static constexpr int kPathSize = 1024;

    // Language 2, then the settings read once.
    void Construct();
    // Reads "EDirectory" and "Video" from the settings file.
    void Load();
    // The data directory's key of the language: "EDirectory" for language 2.
    void DataKey(char (&key)[16]) const;
    // Sets the folders directly (tests, tools); each is normalised like a settings value.
    void Set(const char* data, const char* video, const char* user);

    // Each is empty or ends with '/', and uses '/' between its folders.
    char dataDir[kPathSize] = {};
    char videoDir[kPathSize] = {};
    // Where writes go when the data directory is read-only: $XDG_DATA_HOME/larkmoor/.
    char userDir[kPathSize] = {};
    i32 language = 2;
};

extern Directories g_directories;

// Opens data directory + the kind's sub-folder + name with a C-library mode. '\' in the name
// is a separator, and a component missing in its exact spelling is matched without regard to
// case. "r" reads CR LF as LF; "rb" reads bytes as they are. Writes go beside the data, or to
// the user data directory when the data directory is read-only; reads then look there first.
// Absolute names, ".." components and paths longer than 1023 bytes are refused. Null (and a
// line on stderr) on failure.
std::FILE* OpenDataFile(const char* name, const char* mode, int kind);
// For reading a file the game may not have written yet: as OpenDataFile, but a file that does
// not exist gives null without a line.
std::FILE* OpenDataFileIfPresent(const char* name, const char* mode, int kind);
// For a check that says in its own words what it could not read: as OpenDataFile, but no
// failure to open writes a line.
std::FILE* OpenDataFileQuietly(const char* name, const char* mode, int kind);
// Replaces the data file with `size` bytes in one step, in the folder a write would use: the
// bytes go to a new temporary file beside it, are flushed to the disk and renamed over it, so
// the file holds the old bytes or the new ones, never a part. False, with a line on stderr and
// the old file left as it was, when any step fails.
bool ReplaceDataFile(const char* name, const void* bytes, size_t size, int kind);
// Opens video directory + name for reading bytes; the same rules for the name.
std::FILE* OpenVideoFile(const char* name);
// The path of a video for a library that opens files itself; false when refused or missing.
bool GetVideoPath(const char* name, char* out, int outSize);

// Reads one line: it ends at a line feed, a byte 255 or the end of the file, neither stored.
// Stores at most bufferSize - 1 bytes and always terminates; the rest of a longer line is
// skipped, so the next call reads the next line. Returns the bytes stored (0 at the end).
int ReadLine(std::FILE* file, char* buffer, int bufferSize);

// Whether the data directory holds the game's data; false, with one line on stderr naming the
// folder looked in and the setting that named it (or that none did).
bool CheckDataDirectory();

// There is no registry here; kept for the order of the start-up.
void CreateRegistryKey();

// Whether the game may write into `dir` (empty: the current directory). CI runs as root,
// where every directory looks writable, so tests force the answer.
bool IsDirectoryWritable(const char* dir);
enum class WritableAnswer { System, Yes, No };
void ForceDirectoryWritable(WritableAnswer answer);
