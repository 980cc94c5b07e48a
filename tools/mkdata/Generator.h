// Each part of the sample data set is one generator; a file adds its own with MKDATA_GENERATOR
// and the main program runs them all, by name order, so the output is the same every time.
#pragma once

#include <filesystem>
#include <string>

namespace mkdata {

struct Paths {
    std::filesystem::path root;    // the folder that holds larkmoor.ini
    std::filesystem::path data;    // the data directory
    std::filesystem::path video;   // the video directory
    std::filesystem::path corpus;  // seed inputs of the fuzz targets, one folder per target
};

using GeneratorFn = bool (*)(const Paths& paths);

struct Registration {
    Registration(const char* name, GeneratorFn fn);
};

// Writes bytes to a file, making its folder; false (and a line on stderr) on failure.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace mkdata

#define MKDATA_GENERATOR(name)                                                \
    static bool MkdataGen_##name(const ::mkdata::Paths& paths);               \
    static ::mkdata::Registration MkdataReg_##name(#name, &MkdataGen_##name); \
    static bool MkdataGen_##name(const ::mkdata::Paths& paths)
