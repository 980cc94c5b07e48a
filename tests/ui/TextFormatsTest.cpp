// The number and date formats read from "conv.src", "date.src" and "pda.src": the sample's
// files, and short, missing and hostile ones.
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "mkdata/Formats.h"
#include "shell/DataFiles.h"
#include "ui/TextFormats.h"
#include "ui/TextLabel.h"

namespace {

// The fixture points the global directories at a temporary folder, a test writes the files it
// needs there, and a reader turns them into g_numberFormatChars, g_dateOrder and g_monthNames.
// Those globals outlive a test, so they are reset both before and after each one. Two tests go on
// to print through a TextLabel, which shows that the values read reach the text on screen.
class TextFormats : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTextFormats();
        // The closing slash is needed: Write puts the file name straight after this string.
        data = tmp.Path() + "/data/";
        g_directories.Set(data.c_str(), "", (tmp.Path() + "/u/").c_str());
    }
    void TearDown() override {
        ResetTextFormats();
        g_directories.Set("", "", "");
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body goes on.
    void Write(const char* name, const std::string& bytes) {
        ASSERT_TRUE(harness::WriteBytes(data + name, bytes));
    }

    harness::TempDir tmp;
    std::string data;
};

TEST_F(TextFormats, TheSampleFilesGiveEnglishFormats) {
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
    // Marker characters, so the checks below can pass only on values that were really read.
    SetNumberFormat('x', 'y', 'z');
    ASSERT_TRUE(ReadTextFormats());
    EXPECT_EQ(g_numberFormatChars.groupSeparator, ',');
    EXPECT_EQ(g_numberFormatChars.decimalSeparator, '.');
    EXPECT_EQ(g_numberFormatChars.currencySign, '$');
    // Places count from 1: year 3, month 2, day 1 prints day, month, year.
    EXPECT_EQ(g_dateOrder.year, 3);
    EXPECT_EQ(g_dateOrder.month, 2);
    EXPECT_EQ(g_dateOrder.day, 1);
    EXPECT_EQ(g_dateOrder.separator, '/');
    EXPECT_STREQ(g_monthNames[0], "Jan");
    EXPECT_STREQ(g_monthNames[11], "Dec");
    TextLabel l;
    // Months count from 0, so 2 is March, while the day is printed as given.
    l.SetDate(5, 2, 2003);
    EXPECT_EQ(std::string(l.text, l.length), "05/Mar/2003");
    l.SetAmount("-1234567.50", 11, 0, 0);
    EXPECT_EQ(std::string(l.text, l.length), "$ -1,234,567.50");
}

TEST_F(TextFormats, LinesAreReadAsTheLoadingScreenReadsThem) {
    Write("conv.src", mkdata::SrcFile({".", ",", "\x80 euro"}));
    // Year first, then month, then day, with a dash.
    Write("date.src", mkdata::SrcFile({"1", "2", "3", "-"}));
    // Read as bytes: the carriage return of a short line stays in its slot.
    Write("pda.src", mkdata::SrcFile({"January", "Fe", "Mar"}));
    SetMonthName(3, "Apr");
    ASSERT_TRUE(ReadTextFormats());
    EXPECT_EQ(g_numberFormatChars.groupSeparator, '.');
    EXPECT_EQ(g_numberFormatChars.decimalSeparator, ',');
    EXPECT_EQ(g_numberFormatChars.currencySign, '\x80');
    EXPECT_EQ(g_dateOrder.year, 1);
    EXPECT_EQ(g_dateOrder.separator, '-');
    // A slot keeps three bytes: "January" is cut to "Jan", and "Fe" with its carriage return fills
    // all three.
    EXPECT_STREQ(g_monthNames[0], "Jan");
    EXPECT_STREQ(g_monthNames[1], "Fe\r");
    EXPECT_STREQ(g_monthNames[2], "Mar");
    // The slots without a line keep their values.
    EXPECT_STREQ(g_monthNames[3], "Apr");
    EXPECT_STREQ(g_monthNames[4], "");
    TextLabel l;
    l.SetDate(9, 0, 2004);
    EXPECT_EQ(std::string(l.text, l.length), "2004-Jan-09");
}

TEST_F(TextFormats, DateOrdersThatAreNoPermutationAreRefused) {
    const char* const bad[][4] = {{"1", "1", "2", "/"},
                                  {"0", "1", "2", "/"},
                                  {"4", "2", "1", "/"},
                                  {"x", "2", "1", "/"}};
    for (const auto& lines : bad) {
        Write("date.src", mkdata::SrcFile({lines[0], lines[1], lines[2], lines[3]}));
        EXPECT_FALSE(ReadDateOrder());
        // A refused order changes nothing, so the values left by the reset in SetUp still stand
        // after every bad file.
        EXPECT_EQ(g_dateOrder.year, 3);
        EXPECT_EQ(g_dateOrder.day, 1);
    }
    Write("date.src", "3\n2\n1\n");  // no separator line
    EXPECT_FALSE(ReadDateOrder());
    Write("date.src", "");
    EXPECT_FALSE(ReadDateOrder());
}

TEST_F(TextFormats, MissingOrEmptyFilesKeepTheValues) {
    SetNumberFormat('a', 'b', 'c');
    SetMonthName(0, "One");
    EXPECT_FALSE(ReadTextFormats());
    EXPECT_EQ(g_numberFormatChars.groupSeparator, 'a');
    EXPECT_STREQ(g_monthNames[0], "One");
    Write("conv.src", "\n\n");
    Write("pda.src", "");
    // True here means the file was read, not that a value changed: blank lines and an empty file
    // leave the old ones. ReadDateOrder differs and returns false for an empty file.
    EXPECT_TRUE(ReadNumberFormat());
    EXPECT_TRUE(ReadMonthNames());
    EXPECT_EQ(g_numberFormatChars.groupSeparator, 'a');
    EXPECT_EQ(g_numberFormatChars.currencySign, 'c');
    EXPECT_STREQ(g_monthNames[0], "One");
}

}  // namespace
