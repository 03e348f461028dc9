// The engine's interface texts: the shipped file in UTF-8 and in UTF-16 of either byte order (made by
// iconv) reads the same, the document rules, and a missing file that is looked for again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "player/vm/ContentUIStrings.h"
#include "tests/player/vm/PlayerVmFixture.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

// Checks the caption table by two routes: lookup on a file, and the static textOf and parse on
// bytes in memory. The fixture gives each test a scratch folder, which its helpers fill with
// written or converted files. The shipped texts are found by going four levels up from this source
// file to the root of the tree, so the tests need that tree in place. The first test compares real
// captions, so a change of wording in the shipped file has to be matched there.
fs::path shippedInterfaceTexts() {
    return sourcePath(__FILE__).parent_path().parent_path().parent_path().parent_path() / "shell/resources" /
           "ContentUIText.xml";
}

class ContentUIStringsTest : public PlayerVmFixture {
protected:
    void SetUp() override {
        PlayerVmFixture::SetUp();
        // The process id keeps test runs that go on at the same time out of each other's folder.
        // Tests within one process share the name, so each removes the folder when it ends.
        folder_ = fs::temp_directory_path() / ("content_ui_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        PlayerVmFixture::TearDown();
    }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = folder_ / name;
        // Binary mode keeps the bytes as given. The unnamed stream closes at the end of the
        // statement, so the file is complete when the path is returned, and an existing file of
        // that name is replaced.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The file converted by iconv, after the given byte-order mark.
    fs::path converted(const fs::path& from, const std::string& name, const char* encoding, const char* mark) {
        const fs::path path = folder_ / name;
        // The mark arrives as octal escapes that the shell's printf turns into bytes: \377\376
        // becomes FF FE. It is written separately because iconv adds no mark when the byte order
        // is part of the encoding's name. The braces send both outputs into one file, and the
        // single quotes let paths contain spaces.
        const std::string command = std::string("{ printf '") + mark + "'; iconv -f UTF-8 -t " + encoding + " '" +
                                    from.string() + "'; } > '" + path.string() + "'";
        // The status is that of iconv, the last command in the group.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    fs::path folder_;
};

TEST_F(ContentUIStringsTest, TheShippedCaptionsReadTheSameInEveryEncoding) {
    const fs::path utf8 = shippedInterfaceTexts();
    // The same text is read four ways: without a mark as shipped, then with a mark in UTF-16 of
    // each byte order and in UTF-8.
    const fs::path files[] = {utf8, converted(utf8, "le.xml", "UTF-16LE", "\\377\\376"),
                              converted(utf8, "be.xml", "UTF-16BE", "\\376\\377"),
                              converted(utf8, "bom8.xml", "UTF-8", "\\357\\273\\277")};
    const std::map<std::string, std::string> expected{{"EDIT__CUT", "Cut"},
                                                      {"EDIT__COPY", "Copy"},
                                                      {"EDIT__PASTE", "Paste"},
                                                      {"EDIT__DELETE", "Delete"},
                                                      {"EDIT__SELECT_ALL", "Select All"}};
    ASSERT_EQ(withCore([&](PlayerVmCore& core) {
                  for (const fs::path& file : files) {
                      // Each file needs its own object, since a table that has been read is kept
                      // and would answer for the next file too.
                      ContentUIStrings strings(file);
                      for (const auto& [key, caption] : expected) {
                          EXPECT_EQ(strings.lookup(core, key), caption) << file << " " << key;
                      }
                      // A key without a caption gives an empty string even from a loaded table, so
                      // loaded() is what tells this apart from a file that could not be read.
                      EXPECT_EQ(strings.lookup(core, "EDIT__UNDO"), "") << file;
                      EXPECT_TRUE(strings.loaded()) << file;
                  }
              }),
              "");
}

TEST_F(ContentUIStringsTest, DocumentsStoreTheLastValueTextOfNamedEntriesUnderTheContainer) {
    // Only text directly inside a value counts, and only its first run: "a<b/>b" stores "a", while
    // a value holding just an element leaves the earlier "one" in place. A document that fails to
    // parse stores nothing, even when a complete entry came before the fault, as with the
    // unterminated comment after a closed container.
    struct Case {
        const char* what;
        const char* document;
        bool parses;
        std::map<std::string, std::string> entries;
    } cases[] = {
        {"the second value wins", "<asf><str name='k'><val>one</val><val>two</val></str></asf>", true, {{"k", "two"}}},
        {"a value without text keeps the one before",
         "<asf><str name='k'><val>one</val><val><b>x</b></val></str></asf>", true, {{"k", "one"}}},
        {"only a value's first text", "<asf><str name='k'><val>a<b/>b</val></str></asf>", true, {{"k", "a"}}},
        {"an element alone stores nothing", "<asf><str name='k'><val><b>x</b></val></str></asf>", true, {}},
        {"an entry without a name", "<asf><str><val>x</val></str><str name='y'><val>z</val></str></asf>", true,
         {{"y", "z"}}},
        {"names match by case", "<ASF><str name='k'><val>x</val></str></ASF><asf><Str name='k'><val>x</val></Str></asf>",
         true, {}},
        {"each top-level container", "<?xml version='1.0'?><!-- c --><asf><str name='a'><val>1</val></str></asf>"
                                     "<asf><str name='b'><val>&lt;2&gt;</val></str></asf>",
         true, {{"a", "1"}, {"b", "<2>"}}},
        {"a container below the top is none", "<x><asf><str name='a'><val>1</val></str></asf></x>", true, {}},
        {"UTF-8 text", "<asf><str name='k'><val>Ausschneiden \xE2\x9C\x82</val></str></asf>", true,
         {{"k", "Ausschneiden \xE2\x9C\x82"}}},
        {"an unclosed element", "<asf><str name='k'><val>x</val></str>", false, {}},
        {"a wrong end tag", "<asf><str name='k'><val>x</str></val></asf>", false, {}},
        {"an unterminated comment", "<asf><str name='k'><val>x</val></str></asf><!--", false, {}},
    };
    ASSERT_EQ(withCore([&](PlayerVmCore& core) {
                  for (const Case& c : cases) {
                      std::map<std::string, std::string, std::less<>> entries;
                      const std::string document = c.document;
                      const auto* bytes = reinterpret_cast<const uint8_t*>(document.data());
                      // The span only views the string above, which has to live until parse is
                      // done. Its size leaves out the terminating null.
                      const std::span<const uint8_t> span(bytes, document.size());
                      const bool parsed = ContentUIStrings::parse(core, ContentUIStrings::textOf(core, span), entries);
                      EXPECT_EQ(parsed, c.parses) << c.what;
                      // The parser fills a map with a transparent comparator, which is another
                      // type than the expected map, so the entries are copied before the
                      // comparison.
                      const std::map<std::string, std::string> stored(entries.begin(), entries.end());
                      // The entries are compared for failed documents as well, to show that no
                      // partial result is left behind.
                      EXPECT_EQ(stored, c.entries) << c.what;
                  }
              }),
              "");
}

TEST_F(ContentUIStringsTest, AMissingOrBrokenFileGivesNothingAndIsReadAgain) {
    ASSERT_EQ(withCore([&](PlayerVmCore& core) {
                  const fs::path file = folder_ / "ContentUIText.xml";
                  // One object serves the whole test and is made before its file exists; the file
                  // is first missing, then broken, then whole, and each lookup has to notice the
                  // change.
                  ContentUIStrings strings(file);
                  EXPECT_EQ(strings.lookup(core, "EDIT__CUT"), "");
                  EXPECT_FALSE(strings.loaded());
                  (void)write("ContentUIText.xml", "<asf><str name='EDIT__CUT'><val>Cut</val></str>");
                  // The entry itself is complete, but its container is never closed, so the
                  // document fails as a whole and the caption is not given out.
                  EXPECT_EQ(strings.lookup(core, "EDIT__CUT"), "");
                  EXPECT_FALSE(strings.loaded());
                  (void)write("ContentUIText.xml", "<asf><str name='EDIT__CUT'><val>Cut</val></str></asf>");
                  // The failed attempts were not remembered, so this lookup reads the file again
                  // and finds the caption.
                  EXPECT_EQ(strings.lookup(core, "EDIT__CUT"), "Cut");
                  EXPECT_TRUE(strings.loaded());
                  // Once read, the table is kept.
                  fs::remove(file);
                  // With the file gone, the answer can only come from the table in memory.
                  EXPECT_EQ(strings.lookup(core, "EDIT__CUT"), "Cut");
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
