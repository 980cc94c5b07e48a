// The tab-file reader: the field and number sequence, the end of the file, cut fields, and
// numbers whatever the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "shell/DataFiles.h"
#include "shell/TabFile.h"

namespace {

// A tab file over bytes in memory, open for reading.
class MemoryTab {
public:
    explicit MemoryTab(std::string bytes) : bytes_(std::move(bytes)) {
        tab.Reset();
        tab.file = bytes_.empty() ? std::fopen("/dev/null", "rb")
                                  : fmemopen(bytes_.data(), bytes_.size(), "rb");
        tab.open = tab.file ? 1 : 0;
    }
    ~MemoryTab() { tab.Close(); }
    TabFile tab;

private:
    std::string bytes_;
};

struct Step {
    enum Kind { Float, Field } kind;
    float number;      // Float: the value
    i32 length;        // Field: the return value
    std::string text;  // Field: what dest holds
    bool openAfter;
};

void RunSteps(const std::string& file, const std::vector<Step>& steps, i32 fieldSize = 64) {
    MemoryTab m(file);
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++);
        if (s.kind == Step::Float) {
            EXPECT_FLOAT_EQ(m.tab.ReadFloat(), s.number);
        } else {
            char dest[128] = {};
            std::memset(dest, '#', 8);
            EXPECT_EQ(m.tab.ReadField(dest, fieldSize), s.length);
            EXPECT_EQ(std::string(dest), s.text);
        }
        EXPECT_EQ(m.tab.open, s.openAfter ? 1 : 0);
    }
}

TEST(TabFile, FieldsAndNumbersInSequence) {
    using S = Step;
    RunSteps("12\t3.5\tabc\t-0.25\r\nlong text here\t7",
             {{S::Float, 12, 0, "", true},
              {S::Float, 3.5f, 0, "", true},
              {S::Field, 0, 4, "abc\t", true},
              {S::Float, -0.25f, 0, "", true},  // takes the CR after it
              {S::Field, 0, 16, "\nlong text here\t", true},
              // The last number: returned, and the end of the file stops the reader.
              {S::Float, 7, 0, "", false},
              {S::Float, 0, 0, "", false},
              {S::Field, 0, 0, "########", false}});
}

TEST(TabFile, EndOfFile) {
    using S = Step;
    // A field cut by the end of the file is copied, but counts as the end.
    RunSteps("abc\tde", {{S::Field, 0, 4, "abc\t", true}, {S::Field, 0, 0, "de", false}});
    RunSteps("5\t", {{S::Float, 5, 0, "", true}, {S::Float, 0, 0, "", false}});
    RunSteps("", {{S::Float, 0, 0, "", false}});
    RunSteps("", {{S::Field, 0, 0, "", false}});
    RunSteps("x1\t", {{S::Float, 0, 0, "", false}, {S::Field, 0, 0, "########", false}});
    RunSteps("  \r\n ", {{S::Float, 0, 0, "", false}});
}

TEST(TabFile, ReaderClosesTheFileAtTheEnd) {
    MemoryTab m("1\t2");
    EXPECT_FLOAT_EQ(m.tab.ReadFloat(), 1.0f);
    EXPECT_NE(m.tab.file, nullptr);
    EXPECT_FLOAT_EQ(m.tab.ReadFloat(), 2.0f);
    EXPECT_EQ(m.tab.file, nullptr);
    m.tab.Close();  // nothing left to close
}

TEST(TabFile, FieldsLongerThanTheirBuffers) {
    {
        // Cut to the destination and terminated; the length is still the field's.
        MemoryTab m("abcdef\tg\t");
        char dest[8];
        std::memset(dest, '#', sizeof dest);
        EXPECT_EQ(m.tab.ReadField(dest, 3), 7);
        EXPECT_STREQ(dest, "ab");
        EXPECT_EQ(dest[3], '#');
        EXPECT_EQ(m.tab.ReadField(dest, 4), 2);
        EXPECT_STREQ(dest, "g\t");
        EXPECT_EQ(m.tab.ReadField(dest, 0), 0);  // the end; nothing copied into no room
        EXPECT_EQ(dest[0], 'g');
    }
    {
        // Longer than the reader's own buffer: cut with its tab kept, and the next field intact.
        MemoryTab m(std::string(3000, 'x') + "\t5\t");
        static char dest[4096];
        EXPECT_EQ(m.tab.ReadField(dest, sizeof dest), TabFile::kFieldSize - 1);
        EXPECT_EQ(std::strlen(dest), size_t{TabFile::kFieldSize - 1});
        EXPECT_EQ(dest[TabFile::kFieldSize - 2], '\t');
        EXPECT_FLOAT_EQ(m.tab.ReadFloat(), 5.0f);
    }
}

TEST(TabFile, OddNumbers) {
    MemoryTab m("nan\tinf\t1e40\t-0\t.5\t+3\t3.9\t-3.9\t3e9\t-3e9\t2.5e9");
    for (float want : {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 3.0f})
        EXPECT_FLOAT_EQ(m.tab.ReadFloat(), want);
    EXPECT_EQ(m.tab.ReadInt(), 3);
    EXPECT_EQ(m.tab.ReadInt(), -3);
    EXPECT_EQ(m.tab.ReadInt(), 2147483647);
    EXPECT_EQ(m.tab.ReadInt(), -2147483647 - 1);
    EXPECT_EQ(m.tab.ReadInt(), 2147483647);
    EXPECT_EQ(m.tab.open, 0);
}

TEST(TabFile, NumbersInTheCLocaleWhateverTheProcessUses) {
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
    MemoryTab m("3.5\t2,5\t");
    EXPECT_FLOAT_EQ(m.tab.ReadFloat(), 3.5f);
    EXPECT_FLOAT_EQ(m.tab.ReadFloat(), 2.0f);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(TabFile, TryReadTellsANumberFromTheEnd) {
    struct Case {
        const char* bytes;
        std::vector<bool> got;  // per read
        std::vector<float> values;
    };
    const Case cases[] = {
        {"0\t2.5\n", {true, true, false}, {0, 2.5f, 0}},
        {"7", {true, false}, {7, 0}},  // the last number before the end still counts
        {"1\tx\t3", {true, false, false}, {1, 0, 0}},
        {"", {false}, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bytes);
        MemoryTab m(k.bytes);
        for (size_t i = 0; i < k.got.size(); ++i) {
            f32 v = 99.0f;
            EXPECT_EQ(m.tab.TryReadFloat(&v), k.got[i]) << i;
            EXPECT_EQ(v, k.values[i]) << i;
        }
    }
    MemoryTab m("-3.9\t4e12\t");
    i32 n = 0;
    EXPECT_TRUE(m.tab.TryReadInt(&n));
    EXPECT_EQ(n, -3);
    EXPECT_TRUE(m.tab.TryReadInt(&n));
    EXPECT_EQ(n, 2147483647);
    EXPECT_FALSE(m.tab.TryReadInt(&n));
    EXPECT_EQ(n, 0);
}

TEST(TabFile, OpensFromTheDataDirectory) {
    harness::TempDir tmp;
    ASSERT_TRUE(harness::WriteBytes(tmp.Path() + "/composants.txt", "1\t2\r\n"));
    g_directories.Set(tmp.Path().c_str(), "", "");
    TabFile tab;
    tab.Reset();
    EXPECT_FALSE(tab.Open("book9.txt", 0));
    EXPECT_EQ(tab.open, 0);
    ASSERT_TRUE(tab.Open("Composants.txt", 0));
    EXPECT_EQ(tab.open, 1);
    EXPECT_FLOAT_EQ(tab.ReadFloat(), 1.0f);
    EXPECT_FLOAT_EQ(tab.ReadFloat(), 2.0f);
    tab.Close();
    EXPECT_EQ(tab.file, nullptr);
    g_directories.Set("", "", "");
}

}  // namespace
