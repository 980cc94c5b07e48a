// Replays a seed corpus through a fuzz target without libFuzzer: each seed whole, cut at many
// lengths, and with a fixed series of random byte changes, so CI covers the broken inputs too.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr int kMutations = 300;
constexpr std::size_t kAllCutsUpTo = 4096;
constexpr std::size_t kCutSteps = 256;
constexpr std::size_t kMutationBytes = 4u << 20;

void Run(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    LLVMFuzzerTestOneInput(bytes.data(), size);
}

bool HasExtension(const std::filesystem::path& path, const std::string& ext) {
    if (ext.empty()) return true;
    std::string have = path.extension().string();
    for (char& c : have) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return have == ext;
}

}  // namespace

// Arguments: seed files and folders; --ext=.SUFFIX keeps only the folders' files so named;
// --max-seeds=N replays the first N (by name) of each folder's; --runs=N replays each seed with
// at most N cuts and N changed copies, for a target whose runs take long.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> seeds;
    std::string ext;
    std::size_t maxSeeds = 0, maxRuns = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::string arg = argv[i];
        if (arg.rfind("--max-seeds=", 0) == 0) {
            maxSeeds = std::strtoul(arg.c_str() + 12, nullptr, 10);
        } else if (arg.rfind("--runs=", 0) == 0) {
            maxRuns = std::strtoul(arg.c_str() + 7, nullptr, 10);
        } else if (arg.rfind("--ext=", 0) == 0) {
            ext = arg.substr(6);
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (std::filesystem::is_directory(argv[i], ec)) {
            std::vector<std::filesystem::path> folder;
            for (const auto& e : std::filesystem::directory_iterator(argv[i], ec))
                if (e.is_regular_file() && HasExtension(e.path(), ext)) folder.push_back(e.path());
            std::sort(folder.begin(), folder.end());
            if (maxSeeds && folder.size() > maxSeeds) folder.resize(maxSeeds);
            seeds.insert(seeds.end(), folder.begin(), folder.end());
        } else if (std::filesystem::is_regular_file(argv[i], ec)) {
            seeds.push_back(argv[i]);
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "replay: no seed inputs given\n");
        return 1;
    }
    std::sort(seeds.begin(), seeds.end());

    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    long runs = 0;
    for (const auto& path : seeds) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> seed((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        Run(seed, seed.size());
        ++runs;
        // Every cut of a small seed, evenly spaced cuts of a large one.
        std::size_t step = seed.size() <= kAllCutsUpTo ? 1 : seed.size() / kCutSteps;
        // Large seeds get fewer changed copies, so a run stays within its time.
        int mutations = static_cast<int>(
            std::clamp<std::size_t>(kMutationBytes / std::max<std::size_t>(seed.size(), 1), 20,
                                    kMutations));
        if (maxRuns) {
            step = std::max<std::size_t>(step, (seed.size() + maxRuns - 1) / maxRuns);
            mutations = std::min(mutations, static_cast<int>(maxRuns));
        }
        for (std::size_t cut = 0; cut < seed.size(); cut += step, ++runs) {
            std::vector<std::uint8_t> part(seed.begin(), seed.begin() + static_cast<long>(cut));
            Run(part, part.size());
        }
        if (seed.empty()) continue;
        for (int m = 0; m < mutations; ++m, ++runs) {
            std::vector<std::uint8_t> changed = seed;
            const int changes = 1 + static_cast<int>(next() % 4);
            for (int c = 0; c < changes; ++c) {
                static const std::uint8_t kSpecial[] = {0x00, 0xFF, 0x80, 0x7F, 0x09, 0x0A, 0x0D};
                const std::uint32_t r = next();
                changed[r % changed.size()] = (r >> 20) % 2 ? kSpecial[(r >> 12) % sizeof kSpecial]
                                                            : static_cast<std::uint8_t>(next());
            }
            Run(changed, changed.size());
        }
    }
    std::printf("replayed %ld inputs from %zu seeds\n", runs, seeds.size());
    return 0;
}
