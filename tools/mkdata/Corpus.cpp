// Seed inputs of the fuzz targets of the picture and tab-file readers: valid files of every
// kind the readers take, and the broken ones they must refuse or cut short.
#include <string>

#include "Formats.h"
#include "Generator.h"

namespace {

using mkdata::Picture;
using mkdata::Rgb;
using mkdata::TgaOptions;

// Red blocks three wide and two high alternate with pixels that change at each step in x, so the
// run-length files get both repeated and differing neighbours. The casts keep the low byte: in the
// 70 by 50 picture, x = 37 gives 259, stored as 3.
Picture Pattern(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = (x / 3 + y / 2) % 3 == 0 ? Rgb{255, 0, 0}
                                                  : Rgb{static_cast<std::uint8_t>(x * 7),
                                                        static_cast<std::uint8_t>(y * 11), 90};
    return p;
}

bool WriteTga(const mkdata::Paths& paths) {
    const auto dir = paths.corpus / "tga";
    bool ok = true;
    // The write stands before "&& ok", so one failed file does not stop the later ones, yet the
    // failure still reaches the result.
    auto put = [&](const char* name, const std::string& bytes) {
        ok = mkdata::WriteFile(dir / name, bytes) && ok;
    };
    put("raw24.tga", mkdata::TgaFile(Pattern(2, 2)));
    put("raw24_topdown.tga", mkdata::TgaFile(Pattern(2, 2), TgaOptions{false, 24, true}));
    put("rle24.tga", mkdata::TgaFile(Pattern(9, 3), TgaOptions{true, 24, false}));
    put("raw32.tga", mkdata::TgaFile(Pattern(4, 3), TgaOptions{false, 32, false}));
    put("rle32_topdown.tga", mkdata::TgaFile(Pattern(6, 2), TgaOptions{true, 32, true}));
    put("larger_than_surface.tga", mkdata::TgaFile(Pattern(70, 50), TgaOptions{true, 24, false}));

    std::string mirrored = mkdata::TgaFile(Pattern(3, 2));
    // Byte 17 of a TGA header is the image descriptor, and its bit 4 says that rows run from right
    // to left. The pixel bytes stay as written.
    mirrored[17] = 0x10;
    put("right_to_left.tga", mirrored);

    // One run packet of four red pixels covering both rows of a 2 by 2 picture.
    std::string crossing = mkdata::TgaFile(Picture(2, 2), TgaOptions{true, 24, false});
    // Keeps only the 18-byte header. In the new packet 0x83 means a run of 3 + 1 pixels, followed
    // by blue, green and red; the explicit length 4 is needed because the literal contains zero
    // bytes.
    crossing.resize(18);
    crossing += std::string("\x83\x00\x00\xFF", 4);
    put("rle_across_rows.tga", crossing);

    std::string truncated = mkdata::TgaFile(Pattern(8, 8));
    // 18 header bytes, then 96 + 1 of the 192 pixel bytes: the data ends after four full rows and
    // one byte of the next pixel.
    truncated.resize(18 + 8 * 8 * 3 / 2 + 1);
    put("truncated.tga", truncated);

    const std::string good = mkdata::TgaFile(Pattern(2, 2));
    struct Broken {
        const char* name;
        int offset;
        char value;
    };
    // Each entry spoils a single header byte of the same good file, so a refusal can be traced to
    // that field.
    for (const Broken& b : {Broken{"bad_id_length.tga", 0, 4}, Broken{"bad_colour_map.tga", 1, 1},
                            Broken{"bad_type.tga", 2, 1}, Broken{"bad_depth.tga", 16, 16}}) {
        std::string bytes = good;
        bytes[static_cast<size_t>(b.offset)] = b.value;
        put(b.name, bytes);
    }
    put("empty_picture.tga", mkdata::TgaFile(Picture(0, 0)));
    return ok;
}

bool WriteTab(const mkdata::Paths& paths) {
    using mkdata::TabNumber;
    using mkdata::TabRecord;
    const auto dir = paths.corpus / "tab";
    bool ok = true;
    auto put = [&](const char* name, const std::string& bytes) {
        ok = mkdata::WriteFile(dir / name, bytes) && ok;
    };
    std::string components;
    for (int i = 0; i < 3; ++i)
        components += TabRecord({TabNumber(i), "1", TabNumber(0.5 + i), "9.75", "2", "120.5",
                                 "30000", TabNumber(i * 4), TabNumber(10 + i)});
    put("components.txt", components);
    put("book.txt", TabRecord({"501", "3",   "A new rival", "Short text", "The body, long.",
                               "2",   "0",   "7",           "12",         "0",
                               "1",   "4",   "0.25",        "101",        "3",
                               "1",   "102", "1.5",         "0",          "0",
                               "6",   "0"}));
    // The two short fields after the long one show whether reading picks up again at the right
    // tab.
    put("long_field.txt", std::string(3000, 'x') + "\t" + TabRecord({"1", "2"}));
    // 1e40 is beyond the range of a float but not of a double.
    put("odd_numbers.txt",
        TabRecord({"nan", "inf", "1e40", "-0", ".5", "+3", "0x10", "12abc", "-"}));
    put("no_line_end.txt", "1\t2");
    put("text_only.txt", "abc\tdef\r\nghi");
    put("empty.txt", "");
    return ok;
}

// The seed of the fuzz script's test target: one change away from its planted crash.
bool WritePlanted(const mkdata::Paths& paths) {
    return mkdata::WriteFile(paths.corpus / "planted" / "seed.bin", "safe.");
}

}  // namespace

MKDATA_GENERATOR(corpus_readers) {
    // A failed group stops the ones after it, unlike the single files within a group.
    return WriteTga(paths) && WriteTab(paths) && WritePlanted(paths);
}
