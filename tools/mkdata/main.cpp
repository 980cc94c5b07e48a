// Writes the sample data set: a data directory, a video directory and a larkmoor.ini naming them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "Generator.h"

namespace mkdata {

namespace {
struct Entry {
    const char* name;
    GeneratorFn fn;
};
// The vector is a local static, built on the first call, so a Registration constructed during
// static initialization in another source file finds it ready, whatever order the files are
// initialized in.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

Registration::Registration(const char* name, GeneratorFn fn) { Registry().push_back({name, fn}); }

// Replaces any earlier file at the path. The directory error is not checked by itself: without its
// parent the stream fails to open, and the test after the write reports that.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace mkdata

MKDATA_GENERATOR(a_folders) {
    static const char* const kFolders[] = {"Fontes", "characters", "3dscr",
                                           "News",   "Sound",      "Save"};
    std::error_code ec;
    for (const char* f : kFolders) std::filesystem::create_directories(paths.data / f, ec);
    std::filesystem::create_directories(paths.video, ec);
    return !ec;
}

MKDATA_GENERATOR(z_ini) {
    std::string ini = "[GAME]\n";
    ini += "Temp=" + paths.root.string() + "/temp/\n";
    ini += "EResources=" + paths.data.string() + "/\n";
    ini += "EDirectory=" + paths.data.string() + "/\n";
    ini += "Video=" + paths.video.string() + "/\n";
    return mkdata::WriteFile(paths.root / "larkmoor.ini", ini);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata OUTPUT_DIR\n");
        return 2;
    }
    mkdata::Paths paths;
    // Made absolute because these paths go into the ini as text, which then holds from any working
    // directory. Run in /tmp, "a/../set" becomes /tmp/set.
    paths.root = std::filesystem::absolute(argv[1]).lexically_normal();
    paths.data = paths.root / "data";
    paths.video = paths.root / "video";
    paths.corpus = paths.root / "corpus";

    auto entries = mkdata::Registry();
    // Registration order across source files is not fixed, so names decide the order: a_folders
    // runs before z_ini. Wrapping one side in std::string compares the characters, not the
    // pointers.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
    bool ok = true;
    // A failed generator does not stop the ones after it; it only turns the exit code to 1.
    for (const auto& e : entries) {
        if (!e.fn(paths)) {
            std::fprintf(stderr, "mkdata: %s failed\n", e.name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
