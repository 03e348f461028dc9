/*
 * Takes a configuration reader through its stages: decoding a file's bytes to UTF-8, splitting the
 * text into lines, matching a key, and parsing what follows as a number, a boolean or text. Most
 * tests call one stage directly with literal input. The last one reads a real file, so that
 * decoding and line splitting run together.
 */
#include "platform/os/ConfigFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    // Each line is copied into a string, so the list does not depend on how long the view stays
    // valid.
    ConfigFileReader::forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The value of MaxWarnings in the line, as the integer parser reads it; -1 when the key does not match.
int32_t maxWarnings(std::string_view line) {
    // The matched value still begins with what follows the key, such as " = 5", and the parser has
    // to skip the sign and spaces itself.
    auto value = ConfigFileReader::matchKey(line, "MaxWarnings");
    return value ? ConfigFileReader::parseInt(*value) : -1;
}

TEST(ConfigFileReaderTest, LinesStartAtTheirFirstLetterAndCommentsAreSkipped) {
    // The first line starts with # and is dropped, the blank one yields nothing, and "= 7 key=1"
    // loses all that precedes its first letter. The carriage return is not part of the line.
    EXPECT_EQ(linesOf("  #MaxWarnings=5\n  MaxWarnings = 5\r\n\n= 7 key=1"),
              (std::vector<std::string>{"MaxWarnings = 5", "key=1"}));
    // The length 7 takes in the zero byte, where reading ends: b=2 is not reported.
    EXPECT_EQ(linesOf(std::string_view("a=1\0b=2", 7)), (std::vector<std::string>{"a=1"}));
    EXPECT_TRUE(linesOf("").empty());
}

TEST(ConfigFileReaderTest, KeysMatchAsPrefixesIgnoringCase) {
    EXPECT_EQ(maxWarnings("MaxWarnings = 5"), 5);
    EXPECT_EQ(maxWarnings("maxwarnings=5"), 5);
    EXPECT_EQ(maxWarnings("MaxWarnings=TRUE"), 0);
    EXPECT_EQ(maxWarnings("MaxWarningsX=5"), 0);  // the value text starts at the X
    EXPECT_EQ(maxWarnings("MaxWarn=5"), -1);
    EXPECT_EQ(maxWarnings("MaxWarnings=-12abc"), -12);
    // Too large a number is held at 2^31 - 1 instead of wrapping.
    EXPECT_EQ(maxWarnings("MaxWarnings=99999999999999"), 2147483647);
}

TEST(ConfigFileReaderTest, BooleansAcceptOneTrueAndYesInLowerCase) {
    struct Case {
        const char* value;
        bool expected;
    };
    // The values are case-sensitive, unlike the keys: "true" counts and "True" does not. An empty
    // value is false.
    for (Case c : {Case{"=yes", true}, Case{" = 1", true}, Case{"=true", true}, Case{"=True", false},
                   Case{"=0", false}, Case{"", false}, Case{"==", false}}) {
        EXPECT_EQ(ConfigFileReader::parseBool(c.value), c.expected) << c.value;
    }
}

TEST(ConfigFileReaderTest, TextIsTheRestOfTheLineWithoutTrailingSpaces) {
    // The first equals sign is the separator; the one inside the value stays.
    EXPECT_EQ(ConfigFileReader::parseText(" = -memlimit=1000   "), "-memlimit=1000");
    EXPECT_EQ(ConfigFileReader::parseText("="), "");
}

TEST(ConfigFileReaderTest, Utf16FilesReadLikeTheirUtf8Form) {
    std::string text = "MaxWarnings=5\n\xC3\xA9";  // ends with U+00E9
    std::string littleEndian = "\xFF\xFE";
    std::string bigEndian = "\xFE\xFF";
    // Each ASCII character becomes a pair with a zero byte, after it in little-endian order and
    // before it in big-endian. The braces append both bytes, where a C string would stop at the
    // zero.
    for (char c : std::string("MaxWarnings=5\n")) {
        littleEndian += {c, '\0'};
        bigEndian += {'\0', c};
    }
    littleEndian += "\xE9";
    littleEndian += '\0';
    bigEndian += '\0';
    bigEndian += "\xE9";
    EXPECT_EQ(ConfigFileReader::decodeText(littleEndian), text);
    EXPECT_EQ(ConfigFileReader::decodeText(bigEndian), text);
    EXPECT_EQ(ConfigFileReader::decodeText("\xEF\xBB\xBFMaxWarnings=5"), "MaxWarnings=5");
    // A surrogate pair, then a lone surrogate.
    EXPECT_EQ(ConfigFileReader::decodeText(std::string("\xFF\xFE\x3D\xD8\x00\xDE\x00\xD8", 8)),
              "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

// Text without a byte-order mark: well-formed UTF-8 stays as it is; other bytes are the system code page
// (Mac Roman here), checked against iconv's conversion of the same text.
TEST(ConfigFileReaderTest, TextWithoutAMarkIsUtf8OrTheSystemCodePage) {
    const std::string utf8 = "FullScreenExitMessage=caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC";
    EXPECT_EQ(ConfigFileReader::decodeText(utf8), utf8);
    // The text holds no quote, percent sign or backslash, so the shell and printf pass it through
    // unchanged.
    std::FILE* pipe = popen(("printf '" + utf8 + "' | iconv -f UTF-8 -t MACINTOSH").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string macRoman;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) macRoman += static_cast<char>(c);
    // The status is that of iconv, the last command of the pipeline, so a failed conversion stops
    // the test here.
    ASSERT_EQ(pclose(pipe), 0);
    // Had the bytes come back unchanged, the check below would pass by way of the UTF-8 path and
    // prove nothing about Mac Roman.
    ASSERT_NE(macRoman, utf8);
    EXPECT_EQ(ConfigFileReader::decodeText(macRoman), utf8);
}

TEST(ConfigFileReaderTest, ReadsFilesAndReportsMissingOnes) {
    auto directory = std::filesystem::temp_directory_path() / ("config-reader-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read. Its last line has no newline and must still be reported.
    std::ofstream(directory / "test.cfg", std::ios::binary) << "\xEF\xBB\xBF# comment\nfirst=1\r\nsecond=2";
    std::vector<std::string> lines;
    EXPECT_TRUE(ConfigFileReader::readFile(directory / "test.cfg", [&](std::string_view l) { lines.emplace_back(l); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"first=1", "second=2"}));
    // A missing file gives false without a single call of the callback.
    EXPECT_FALSE(ConfigFileReader::readFile(directory / "missing.cfg", [](std::string_view) { FAIL(); }));
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace platform
