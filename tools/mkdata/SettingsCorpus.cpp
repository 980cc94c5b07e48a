// Seed inputs of the fuzz targets of the settings file, the text-mode layer, the wave reader,
// the sound settings, the screens' text files, the choice screens' start texts, the mail
// templates, the shared format files, the typed network address and the .3ds meshes other tools
// write: files as the game's own, and the awkward ones each reader must take or refuse.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Mesh3dsWriter.h"

namespace {

// A literal's bytes, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

struct Folder {
    std::filesystem::path dir;
    bool ok = true;
    void operator()(const char* name, const std::string& bytes) {
        ok = mkdata::WriteFile(dir / name, bytes) && ok;
    }
};

bool WriteIni(const mkdata::Paths& paths) {
    Folder put{paths.corpus / "ini"};
    put("sample.ini", "[GAME]\nEDirectory=/opt/larkmoor/data/\nVideo=/opt/larkmoor/video/\n");
    put("windows.ini",
        "\xEF\xBB\xBF; written on Windows\r\n[game]\r\n"
        "edirectory = C:\\Larkmoor\\Data\\\r\nVideo=\"D:\\Video\\\"\r\nNetPort=48201\r\n");
    put("other_sections.ini",
        "[OTHER]\nEDirectory=wrong/\n[ GAME ]\nEDirectory=right\n[NEXT]\nVideo=no\n");
    put("no_final_newline.ini", "[GAME]\nNetPort=65535");
    put("bad_ports.ini", "[GAME]\nNetPort=0\nNetPort=65536\nNetPort= 12x\n");
    put("long_line.ini", "[GAME]\nEDirectory=" + std::string(3000, 'd') +
                             "/\nVideo=" + std::string(600, 'v') + "\n");
    put("nul_bytes.ini", Bytes("[GA\0ME]\nEDir\0ectory=a\0b\n[GAME]\nVideo=v\0\n"));
    put("broken.ini", "[GAME\n=\n==\n[]\nNetPort\n'quoted'='x'\nVideo='\n");
    put("empty.ini", "");
    return put.ok;
}

bool WriteTextMode(const mkdata::Paths& paths) {
    // The first byte sets the stream buffer (low four bits) and the read sizes (high four).
    Folder put{paths.corpus / "textmode"};
    // Appended: a prefix put before a temporary string trips a false -Wrestrict in GCC 12.
    std::string crlf = "\x01";
    crlf += mkdata::SrcFile({"first", "second", "", "last"});
    put("crlf.src", crlf);
    put("split_crlf.src",
        "\x20"
        "ab\r\ncd\r\r\n\r\n\n\r");
    put("lone_cr_at_end.src",
        "\x3f"
        "line\r\nline\r");
    put("control_bytes.src", Bytes("\x47"
                                   "a\x1a"
                                   "b\r\x1a\n\xff"
                                   "c\r\n\0d\r\n"));
    put("long_lines.src", "\x05" + std::string(100, 'x') + "\r\n" + std::string(40, 'y') + "\n");
    put("empty.src", Bytes("\x00"));
    return put.ok;
}

bool WriteWaves(const mkdata::Paths& paths) {
    using mkdata::WaveChunk;
    using mkdata::WaveFile;
    Folder put{paths.corpus / "wave"};
    std::string pcm;
    for (int i = 0; i < 64; ++i) pcm += static_cast<char>(i * 5);
    const std::string info = Bytes("INFOISFT\x05\0\0\0edit\0");
    put("canonical.wav", WaveFile(22050, 1, 16, pcm));
    put("stereo8.wav", WaveFile(8000, 2, 8, pcm));
    put("list_before_data.wav", WaveFile(11025, 1, 16, pcm, {{"LIST", info}}));
    put("fact_cue_list.wav", WaveFile(44100, 2, 16, pcm,
                                      {{"fact", Bytes("\x10\0\0\0")},
                                       {"cue ", std::string(28, '\x01')},
                                       {"LIST", info}}));
    // The sound before its format, and a sound of odd size with its pad byte.
    std::string swapped = WaveFile(8000, 1, 8, pcm);
    swapped = swapped.substr(0, 12) + swapped.substr(36) + swapped.substr(12, 24);
    put("data_before_format.wav", swapped);
    put("odd_data.wav", WaveFile(8000, 1, 8, pcm.substr(0, 9), {{"junk", "x"}}));
    put("data_past_the_end.wav", WaveFile(22050, 1, 16, pcm).substr(0, 60));
    std::string extensible = WaveFile(22050, 1, 16, pcm);
    extensible[16] = 18;
    extensible.insert(36, 2, '\0');
    put("format_of_18_bytes.wav", extensible);
    return put.ok;
}

std::string Le32s(std::initializer_list<std::int32_t> values) {
    std::string out;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return out;
}

bool WriteSoundSettings(const mkdata::Paths& paths) {
    Folder put{paths.corpus / "sound_settings"};
    put("defaults.bin", Le32s({-600, -3400, 0}));
    put("loudest.bin", Le32s({0, 0, 2}));
    put("out_of_range.bin", Le32s({-5000, 100, 7}));
    put("extremes.bin", Le32s({INT32_MIN, INT32_MAX, -1}));
    put("longer.bin", Le32s({-100, -200, 1, 99, 98}));
    put("short.bin", Le32s({-100}));
    put("empty.bin", "");
    return put.ok;
}

bool WriteScreenTexts(const mkdata::Paths& paths) {
    // "taches.src" and "vdeskhlp.src" both read the one seed.
    Folder put{paths.corpus / "screen_texts"};
    put("crlf.src", mkdata::SrcFile({"Research", "Development", "Tests", "Marketing", "Sales",
                                     "Finance", "Hiring", "Rest"}));
    put("lf.src", mkdata::SrcFile({"one", "two", "", "four"}, "\n"));
    put("long_lines.src",
        mkdata::SrcFile({std::string(150, 't'), std::string(99, 'u'), std::string(100, 'v')},
                        "\n"));
    put("odd_bytes.src", Bytes("a\xff"
                               "b\r\rc\n\0d\n\x1a"));
    put("many_lines.src", std::string(40, '\n'));
    put("empty.src", "");
    return put.ok;
}

bool WriteReaderTexts(const mkdata::Paths& paths) {
    // The reader's captions and every research report read the one seed.
    Folder put{paths.corpus / "reader_texts"};
    put("captions.src", mkdata::SrcFile({"Initial report", "Your company", "Product", "History",
                                         "Finance", "Partnerships", "Competition", "Future"}));
    put("report.src", mkdata::SrcFile({std::string(1300, 'r'), "a second paragraph"}));
    put("long_lines.src", mkdata::SrcFile({std::string(300, 'c'), std::string(256, 'd')}, "\n"));
    put("odd_bytes.src", Bytes("\xff\r\n\0x\r\r\n\x1a"));
    put("empty.src", "");
    return put.ok;
}

bool WriteStartTexts(const mkdata::Paths& paths) {
    // Eighteen lines: the product lines' heading, names and descriptions, the regions'.
    Folder put{paths.corpus / "start_texts"};
    std::vector<std::string> lines;
    for (int i = 0; i < 18; ++i) lines.push_back("line " + std::to_string(i));
    put("crlf.src", mkdata::SrcFile(lines));
    lines[10] = std::string(299, 'd');
    lines[14] = std::string(150, 'r');
    lines[6] = std::string(120, 'n');
    put("long_lines.src", mkdata::SrcFile(lines, "\n"));
    put("short.src", "only a heading");
    put("odd_bytes.src", Bytes("a\xff"
                               "b\r\r\n\0c\n\x1a\n"));
    put("many_lines.src", std::string(40, '\n'));
    put("empty.src", "");
    return put.ok;
}

bool WriteMailTemplates(const mkdata::Paths& paths) {
    Folder put{paths.corpus / "mail_templates"};
    put("accounting.src", mkdata::SrcFile({"Finance Department", "Monthly accounts closed",
                                           "The accounts of the past month are closed."}));
    put("long_lines.src",
        mkdata::SrcFile({std::string(40, 's'), std::string(300, 'u'), std::string(1200, 'b')}));
    put("short.src", "only a sender");
    put("odd_bytes.src", Bytes("a\xff"
                               "b\r\r\n\0c\n\x1a\n"));
    put("empty.src", "");
    return put.ok;
}

bool WriteTextFormats(const mkdata::Paths& paths) {
    // "conv.src", "date.src" and "pda.src" all read the one seed.
    Folder put{paths.corpus / "text_formats"};
    put("sample.src", mkdata::SrcFile({"3", "2", "1", "/", "Jan", "Feb", "Mar", "Apr"}));
    put("year_first.src", mkdata::SrcFile({"1", "2", "3", "-"}, "\n"));
    put("repeated_positions.src", mkdata::SrcFile({"2", "2", "1", "."}));
    put("big_numbers.src", mkdata::SrcFile({"99999999999", "-3", "0x2", ""}));
    put("short_names.src", mkdata::SrcFile({"J", "", "\xff", "abcdef", "\t"}));
    put("empty.src", "");
    return put.ok;
}

bool WriteNetAddresses(const mkdata::Paths& paths) {
    // The default port (u16, little-endian), then the typed text.
    Folder put{paths.corpus / "net_address"};
    const std::string port = "\x48\xbc";  // 48200
    put("empty.txt", port);
    put("localhost.txt", port + "localhost");
    put("with_port.txt", port + " 192.168.1.20:48201 ");
    put("port_zero.txt", port + "10.0.0.1:0");
    put("too_large.txt", port + "10.0.0.1:65536");
    put("bad.txt", port + "1.2.3:4:5");
    put("long.txt", port + std::string(80, '1'));
    return put.ok;
}

bool WriteMeshes(const mkdata::Paths& paths) {
    // Meshes as modellers save them when nothing is textured.
    Folder put{paths.corpus / "3ds"};
    mkdata::MeshBuilder box;
    box.AddBox({0, 0, 0}, {10, 5, 3});
    put("untextured_box.3ds", mkdata::Encode3ds(box, "box", false));
    mkdata::MeshBuilder can;
    can.AddCylinder({0, 0, 0}, 4, 6, 8);
    put("untextured_can.3ds", mkdata::Encode3ds(can, "can", false));
    return put.ok;
}

}  // namespace

MKDATA_GENERATOR(corpus_settings) {
    bool ok = WriteIni(paths);
    ok = WriteTextMode(paths) && ok;
    ok = WriteWaves(paths) && ok;
    ok = WriteSoundSettings(paths) && ok;
    ok = WriteScreenTexts(paths) && ok;
    ok = WriteReaderTexts(paths) && ok;
    ok = WriteStartTexts(paths) && ok;
    ok = WriteMailTemplates(paths) && ok;
    ok = WriteTextFormats(paths) && ok;
    ok = WriteNetAddresses(paths) && ok;
    return WriteMeshes(paths) && ok;
}
