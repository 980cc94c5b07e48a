// Runs a fuzz target without libFuzzer: every file named, or found in the folders named (those
// ending in --ext=SUFFIX only, case-insensitive), as it stands, cut short at four lengths, and
// with one byte changed in eight ways. Fails when it finds nothing to replay.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Run(const std::vector<std::uint8_t>& bytes) {
    // A copy of exactly the size given, so a read past the end shows under the sanitizers.
    std::vector<std::uint8_t> copy(bytes);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

void Replay(const std::vector<std::uint8_t>& input) {
    Run(input);
    for (int k = 0; k < 4; ++k) Run({input.begin(), input.begin() + static_cast<long>(input.size() * k / 4)});
    std::uint32_t seed = static_cast<std::uint32_t>(input.size());
    for (int round = 0; round < 8 && !input.empty(); ++round) {
        std::vector<std::uint8_t> changed = input;
        seed = seed * 214013u + 2531011u;
        changed[(seed >> 8) % changed.size()] = static_cast<std::uint8_t>(seed >> 24);
        Run(changed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string ext;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--ext=", 0) == 0) {
            ext = Lower(arg.substr(6));
            continue;
        }
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
                if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ext) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(arg);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Replay(bytes);
    }
    std::fprintf(stderr, "replayed %zu inputs\n", files.size());
    return files.empty() ? 1 : 0;
}
