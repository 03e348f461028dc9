/*
 * Checks bundle resource lookup by language, string table parsing and UTF-16 decoding against
 * files written into a scratch directory. The bundle tests lay out language folders with touch,
 * build a bundle from a root and a language list, and compare the paths or strings it returns. The
 * table tests hand text or bytes straight to the parser and the decoder, where nullopt stands for
 * refused input.
 */
#include "shell/ios/NimbraBundle.h"

#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ios {
namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders first, since a stream does not create them, and replaces a file
// that is already there. The temporary stream closes at the end of its statement, so the bytes are
// written before the caller looks the file up.
void touch(const fs::path& path, const std::string& bytes = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// UTF-16 little-endian with its byte-order mark, as the string tables are stored.
std::string utf16(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // The low byte goes first to match the mark: "C" (0x0043) becomes 43 00.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(NimbraBundleTest, LocalizedResourcePaths) {
    shelltest::ScratchDirectory scratch;
    const fs::path root = scratch.path();
    for (const char* folder : {"fr.lproj", "de.lproj", "zh_Hant.lproj", "sr_Latn.lproj", "en.lproj"}) {
        touch(root / folder / "menu.xml");
    }
    touch(root / "direct.xml");
    touch(root / "de.lproj" / "direct.xml");
    touch(root / "en.lproj" / "only-en.xml");
    struct Case {
        const char* languages;
        const char* name;
        std::optional<fs::path> found;
    };
    // Rows where several folders hold the name fix the search order. "fr-CA;de" finds fr.lproj, so
    // the region is dropped before the next language is tried, and "ja", which has no folder, ends
    // at en.lproj.
    const std::vector<Case> cases{
        {"de", "direct.xml", root / "direct.xml"},  // directly under the resource path comes first
        {"fr-CA;de", "menu.xml", root / "fr.lproj" / "menu.xml"},
        {"x;de-DE", "menu.xml", root / "de.lproj" / "menu.xml"},  // an entry that does not parse is skipped
        {"zh-Hant-TW", "menu.xml", root / "zh_Hant.lproj" / "menu.xml"},
        {"sr-Latn-RS", "menu.xml", root / "sr_Latn.lproj" / "menu.xml"},
        {"ja", "menu.xml", root / "en.lproj" / "menu.xml"},
        {"fr", "only-en.xml", root / "en.lproj" / "only-en.xml"},
        {"fr", "missing.xml", std::nullopt},
    };
    for (const Case& c : cases) {
        const NimbraBundle bundle(root, c.languages);
        EXPECT_EQ(bundle.pathForLocalizedResource(c.name), c.found) << c.languages << " " << c.name;
    }
    EXPECT_EQ(NimbraBundle(root, "fr").pathForResource("menu", "xml"), root / "fr.lproj" / "menu.xml");
    EXPECT_FALSE(NimbraBundle(root, "fr").loadNibNamed("Main"));
    EXPECT_EQ(NimbraBundle::defaultBundlePath("/e/Nimbra.framework"), fs::path("/e/Nimbra.framework/Versions/1.0"));
}

TEST(NimbraBundleTest, LocalizedStrings) {
    shelltest::ScratchDirectory scratch;
    const fs::path root = scratch.path();
    // The doubled backslash puts the six characters \U2744 in the file, so the parser has to turn
    // the escape into U+2744, which is E2 9D 84 in UTF-8.
    touch(root / "fr.lproj" / "Localizable.strings", utf16(u"/* menu */\n\"Copy\" = \"Copier\";\n\"Snow\" = \"\\U2744 neige\";\n"));
    NimbraBundle bundle(root, "fr");
    // An empty table name reads Localizable.strings. For a key the table lacks, the second
    // argument is the answer, and the key itself when that is empty too.
    EXPECT_EQ(bundle.localizedString("Copy", "", ""), "Copier");
    EXPECT_EQ(bundle.localizedString("Snow", "", "Localizable"), "\xE2\x9D\x84 neige");
    EXPECT_EQ(bundle.localizedString("Paste", "Coller", ""), "Coller");
    EXPECT_EQ(bundle.localizedString("Paste", "", ""), "Paste");
    // A table that is missing is looked for again at the next request.
    EXPECT_EQ(bundle.localizedString("Cut", "", "Menu"), "Cut");
    touch(root / "fr.lproj" / "Menu.strings", utf16(u"Cut = Couper;"));
    EXPECT_EQ(bundle.localizedString("Cut", "", "Menu"), "Couper");
}

TEST(StringsTableTest, Tables) {
    struct Case {
        std::string text;
        std::optional<StringsTable> table;
    };
    const std::vector<Case> cases{
        {"", StringsTable{}},
        {"\"a\" = \"b\"; // note\n c=d;", StringsTable{{"a", "b"}, {"c", "d"}}},
        {"\"q\\\"t\" = \"line\\nnext\\t\\\\\";", StringsTable{{"q\"t", "line\nnext\t\\"}}},
        {"alone;", StringsTable{{"alone", "alone"}}},
        {"\"a\" = \"b\"", std::nullopt},        // no semicolon
        {"\"a\" = \"b;", std::nullopt},         // quote not closed
        {"/* open", std::nullopt},
        {"\"a\" \"b\";", std::nullopt},         // no equals sign
        {"\"a\" = \"\\U12\";", std::nullopt},   // short escape
    };
    // An empty text gives an empty table, which is not equal to the nullopt of a malformed one.
    for (const Case& c : cases) EXPECT_EQ(parseStringsTable(c.text), c.table) << c.text;
}

TEST(StringsTableTest, Utf16Files) {
    // The lengths are given because the bytes contain zeros, which would end a plain literal
    // early. Here D83D DE00 is a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, four
    // bytes in UTF-8.
    EXPECT_EQ(utf8FromUtf16File(std::string("\xFE\xFF\x00\x41\xD8\x3D\xDE\x00", 8)), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8FromUtf16File(std::string("\x41\x00", 2)), "A");  // no mark: little-endian
    EXPECT_EQ(utf8FromUtf16File(std::string("\xFF\xFE\x41", 3)), std::nullopt);  // half a unit
    EXPECT_EQ(utf8FromUtf16File(std::string("\xFF\xFE\x00\xDC", 4)), std::nullopt);  // a lone low surrogate
}

}  // namespace
}  // namespace ios
