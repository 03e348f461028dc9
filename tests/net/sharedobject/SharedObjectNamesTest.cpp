// The text rules of shared-object names and store paths: which names pass, how they are mangled,
// high bytes escaped, long components folded and long names hashed, which ".." paths climb out of
// their host folder, and which server address a remote path names.
#include <gtest/gtest.h>

#include <string>

#include "net/sharedobject/SharedObjectNames.h"

namespace lumio {
namespace {

TEST(SharedObjectNamesTest, NameValidation) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Dots are refused when a whole component is "..", so "x.." and "a..b/..c" pass. Colons pass
    // inside a leading bracketed address, but "[::1]:80/x" fails for the colon after it, and
    // brackets do not excuse a space or control character.
    const Case cases[] = {
        {"save", true},          {"a/./x", true},         {"x..", true},          {"[2001:db8::1]/x", true},
        {"[2001:db8::1]", true}, {"a:b", false},          {"a b", false},         {"a#b", false},
        {"a\x01z", false},       {"a~b", false},          {"a\\b", false},        {"a?b", false},
        {"../x", false},         {"a/../x", false},       {"a//b", false},        {"", false},
        {"[::1]:80/x", false},   {"a..b/..c", true},      {"[::1\x01]/x", false}, {"[a b:c]/x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidSharedObjectName(c.name), c.valid) << c.name;
}

TEST(SharedObjectNamesTest, Mangling) {
    struct Case {
        const char* name;
        const char* mangled;
    };
    // A leading "/" or "./" is removed first, and '#' is added if a slash remains: "/lead" gives
    // "lead", "/./a/b" gives "#a/b". Colons become '_' inside brackets, while "a:b" is left alone.
    const Case cases[] = {
        {"save", "save"},          {"a/b", "#a/b"},       {"/lead", "lead"},      {"./././x", "x"},
        {"/./a/b", "#a/b"},        {"[2001:db8::1]/x", "#[2001_db8__1]/x"},      {"a:b", "a:b"},
    };
    for (const Case& c : cases) EXPECT_EQ(mangleSharedObjectName(c.name), c.mangled) << c.name;
}

TEST(SharedObjectNamesTest, PiecesAreJoinedWithOneSeparator) {
    struct Case {
        const char* text;
        const char* piece;
        const char* joined;
    };
    // One surplus slash is dropped at the joint and no more: "//a" after "r" gives "r/a", but
    // "///a" still leaves "r//a". Empty text gets a leading slash.
    const Case cases[] = {{"", "a", "/a"}, {"r", "//a", "r/a"}, {"r/", "/a", "r/a"}, {"r", "///a", "r//a"}};
    for (const Case& c : cases) {
        std::string text = c.text;
        appendPathPiece(text, c.piece);
        EXPECT_EQ(text, c.joined) << c.text << " + " << c.piece;
    }
}

TEST(SharedObjectNamesTest, HighBytesEscapedUnlessTheTextHasNoOther) {
    // Each high byte becomes its two hex digits with '#' between them: C3 gives C#3 and A9 gives
    // A#9.
    EXPECT_EQ(escapeHighBytes("caf\xC3\xA9/x"), "cafC#3A#9/x");
    // Text made of high bytes alone stays as it is, even when it ends in an incomplete UTF-8
    // sequence.
    EXPECT_EQ(escapeHighBytes("\xC3\xA9\xE2"), "\xC3\xA9\xE2");
    EXPECT_EQ(escapeHighBytes("plain"), "plain");
}

TEST(SharedObjectNamesTest, LongComponentsFoldedFromTheEnd) {
    const std::string seventy(70, 'x');
    const std::string folded = foldLongComponents("host/" + seventy + "/end");
    // The last 31 characters stay whole, and what precedes them is cut from the end into pieces of
    // 30 plus '#': 70 = 9 + 30 + 31.
    EXPECT_EQ(folded, "host/" + std::string(9, 'x') + "#/" + std::string(30, 'x') + "#/" + std::string(31, 'x') + "/end");
    // A 40-character name with its extension: a piece of 13 characters and '#', then 31.
    const std::string name = std::string(40, 'n') + ".sol";
    EXPECT_EQ(foldLongComponents(name), name.substr(0, 13) + "#/" + name.substr(13));
    EXPECT_EQ(foldLongComponents(std::string(31, 'y')), std::string(31, 'y'));
    // 61 is 30 + 31, so the fold ends evenly with no empty piece in front.
    EXPECT_EQ(foldLongComponents(std::string(61, 'z')), std::string(30, 'z') + "#/" + std::string(31, 'z'));
}

TEST(SharedObjectNamesTest, HashedLongNamesIgnoreLetterCase) {
    // The result has a fixed width of "##" and sixteen hex digits, whatever the length of the
    // name.
    EXPECT_EQ(hashedLongName("abc"), "##000190A3000628E3");
    EXPECT_EQ(hashedLongName("ABC"), "##000190A3000628E3");
    EXPECT_EQ(hashedLongName(""), "##0000000000000000");
}

TEST(SharedObjectNamesTest, TraversalOutOfTheHostFolder) {
    struct Case {
        const char* path;
        bool climbs;
    };
    // The first component is the host folder, and ".." may not leave it: "host/a/../b.sol" returns
    // to host, while a second ".." climbs out. Backslashes and encoded dots and separators count
    // like plain ones, but "..." and "a..b" are ordinary names.
    const Case cases[] = {
        {"host/a/b.sol", false},        {"host/../b.sol", true},       {"../b.sol", true},
        {"host/a/../b.sol", false},     {"host/a/../../b.sol", true},  {"host/./a/b.sol", false},
        {"host\\..\\b.sol", true},      {"host%2f..%2fb.sol", true},   {"host%5C%2e%2E%5cb.sol", true},
        {"host/%u002e%c0%ae/b.sol", true}, {"host/.../b.sol", false},  {"host/a..b/c.sol", false},
    };
    for (const Case& c : cases) EXPECT_EQ(climbsOutOfHost(c.path), c.climbs) << c.path;
}

TEST(SharedObjectNamesTest, RemoteUriBase) {
    struct Case {
        const char* text;
        const char* base;
    };
    // An rtmp-family address after '?' replaces the one before it and loses its own query. "rtmpx"
    // is no address, so the part before '?' is used.
    const Case cases[] = {
        {"rtmp://a/app?rtmpt://b/app2?x", "rtmpt://b/app2"},
        {"rtmp://a/app?x", "rtmp://a/app"},
        {"rtmps://a/app", "rtmps://a/app"},
        {"rtmp://a/app?rtmpx", "rtmp://a/app"},
        {"http://a/app", "http://a/app"},
        {"see rtmp://a/b?q", "rtmp://a/b"},
    };
    for (const Case& c : cases) EXPECT_EQ(remoteUriBase(c.text), c.base) << c.text;
}

}  // namespace
}  // namespace lumio
