/*
 * Checks the decoding of URL-encoded text at three levels: whole variable lists sent to a sink,
 * escapes within one string, and single characters. Expected results come from a table file and
 * from hand-written edge cases that depend on the content version, code page and rule flags.
 * RecordingSink captures what the decoder reports, and decoded() reduces that to the name and
 * value pairs. Further tests cut texts short to pin where decoding stops.
 */
#include "base/text/UrlEncodedText.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lumio {
namespace {

using lumio::testing::sourcePath;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Turns two hex digits at a time into a byte, so "4142" gives "AB". A lone last digit is ignored,
// and std::stoi throws if a pair does not start with a hex digit.
std::string bytesOfHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Keeps pairs in arrival order, duplicates included, so comparing with a Pairs checks order as
// well as content.
class RecordingSink final : public UrlVariableSink {
public:
    void setVariable(const std::string& name, const std::string& value) override { pairs.emplace_back(name, value); }
    void clickTag(std::string_view text) override {
        clickTags.emplace_back(text);
        // Taken at the moment of the call: true only if no variable has arrived yet. A later call
        // would overwrite it.
        clickTagBeforeVariables = pairs.empty();
    }

    Pairs pairs;
    std::vector<std::string> clickTags;
    bool clickTagBeforeVariables = false;
};

// Drops any click tags the sink saw; tests that need them use a RecordingSink directly.
Pairs decoded(std::string_view text, UrlVariableRules rules = {.contentVersion = 10}) {
    RecordingSink sink;
    decodeUrlVariables(text, rules, sink);
    return sink.pairs;
}

// The table made once by Python's urllib.parse (oracle/make_url_variables_table.py).
TEST(UrlEncodedTextTest, AgreesWithTheIndependentTable) {
    // The path is built from this source file's own location, so the working directory does not
    // matter. The table holds tab-separated kind, input and expected result, the last two in hex
    // so that any byte can appear.
    std::ifstream in(sourcePath(__FILE__).parent_path() / "oracle" / "url_variables_table.txt");
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, input, expected;
        std::getline(fields, kind, '\t');
        std::getline(fields, input, '\t');
        std::getline(fields, expected, '\t');
        const std::string text = bytesOfHex(input);
        ++rows;
        if (kind == "unescape") {
            EXPECT_EQ(unescapeMultiByte(text, 10, false), bytesOfHex(expected)) << text;
            continue;
        }
        Pairs pairs;
        std::istringstream items(expected);
        for (std::string item; std::getline(items, item, ',');) {
            // Each item is name:value in hex. The colon is required even for an empty value:
            // without one, find gives npos, npos + 1 wraps to 0, and the whole item would be taken
            // as both name and value.
            const std::size_t colon = item.find(':');
            pairs.emplace_back(bytesOfHex(item.substr(0, colon)), bytesOfHex(item.substr(colon + 1)));
        }
        EXPECT_EQ(decoded(text), pairs) << text;
    }
    // A missing or shortened table would otherwise pass with few or no comparisons, since the loop
    // just ends. Adding rows to the table means changing this count.
    EXPECT_EQ(rows, 66);
}

TEST(UrlEncodedTextTest, VariableEdges) {
    struct Case {
        const char* what;
        std::string text;
        UrlVariableRules rules;
        Pairs pairs;
    };
    const Case cases[] = {
        {"plus and escapes", "v=a+%41%42", {.contentVersion = 10}, {{"v", "a AB"}}},
        {"invalid pair", "v=%4G&w=%", {.contentVersion = 10}, {{"v", ""}, {"w", ""}}},
        {"NUL kept after version 8", "v=a%00b", {.contentVersion = 9}, {{"v", "a%00b"}}},
        {"NUL decoded up to version 8", "v=a%00b", {.contentVersion = 8}, {{"v", std::string("a\0b", 3)}}},
        {"name without value", "flag&b=2", {.contentVersion = 10}, {{"flag", ""}, {"b", "2"}}},
        {"no name", "=x&b=2", {.contentVersion = 10}, {{"b", "2"}}},
        {"hash ends the text", "a=1#b=2&c=3", {.contentVersion = 10, .stopAtHash = true}, {{"a", "1"}}},
        {"hash is text otherwise", "a=1#b", {.contentVersion = 10}, {{"a", "1#b"}}},
        // The system code page is Mac Roman: 0x8E is e acute, 0x8F e grave.
        {"code page switch in the text", "useCodepage=true&v=%8E", {.contentVersion = 10},
         {{"useCodepage", "true"}, {"v", "\xC3\xA9"}}},
        {"code page escapes as one run", "v=%8E%8F", {.contentVersion = 10, .multiByteEscapes = true},
         {{"v", "\xC3\xA9\xC3\xA8"}}},
        {"an invalid escape loses its run", "v=%8E%8F%zzx", {.contentVersion = 10, .multiByteEscapes = true},
         {{"v", "zx"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(decoded(c.text, c.rules), c.pairs) << c.what;
}

TEST(UrlEncodedTextTest, ClickTagIsAnnouncedOnceFirst) {
    // The name matches in any letter case, at the start or after & or ;, with or without a value.
    // The sink gets the entire text, not just the tag's own pair.
    for (const char* text : {"ClickTAG=http://x", "a=1&clicktag=2", "a=1;CLICKTAG"}) {
        RecordingSink sink;
        decodeUrlVariables(text, {.contentVersion = 10}, sink);
        ASSERT_EQ(sink.clickTags.size(), 1u) << text;
        EXPECT_EQ(sink.clickTags[0], text);
        EXPECT_TRUE(sink.clickTagBeforeVariables);
    }
    RecordingSink sink;
    // The name must begin at a separator or at the start, so a longer name that merely ends in it
    // is not announced.
    decodeUrlVariables("myclicktag=1", {.contentVersion = 10}, sink);
    EXPECT_TRUE(sink.clickTags.empty());
}

TEST(UrlEncodedTextTest, UnescapeEdges) {
    // An invalid escape loses the percent sign and the character after it: of %zz the second z
    // stays, giving "AzB". An escape cut off by the end of the text disappears entirely.
    EXPECT_EQ(unescapeMultiByte("%41%zz%42", 10, false), "AzB");
    EXPECT_EQ(unescapeMultiByte("x%4", 10, false), "x");
    EXPECT_EQ(unescapeMultiByte("%", 10, false), "");
    EXPECT_EQ(unescapeMultiByte("%4", 10, false), "");
    // Code-page (Mac Roman) text: each run before version 10, the whole result after it.
    EXPECT_EQ(unescapeMultiByte("%8E\xC3\xA9", 9, true), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(unescapeMultiByte("%8E", 10, true), "\xC3\xA9");
}

// Texts that end inside an escape or a UTF-8 sequence, as views into a longer buffer whose next bytes
// would complete them: nothing beyond the view may be read.
TEST(UrlEncodedTextTest, DecodersStopAtTheEndOfTheText) {
    const std::string buffer = "v=%41%42\xE4\xB8\xAD";
    struct Case {
        std::size_t length;
        const char* value;
    };
    // Length 7 ends the view at "v=%41%4": the first escape gives A and the unfinished one gives
    // nothing, although the buffer goes on with the missing 2. Lengths 9 and 10 cut the three-byte
    // character, whose leading bytes pass through unchanged.
    for (const Case c : {Case{3, ""}, Case{4, ""}, Case{6, "A"}, Case{7, "A"}, Case{9, "AB\xE4"}, Case{10, "AB\xE4\xB8"}}) {
        const std::string_view text(buffer.data(), c.length);
        const Pairs pairs = decoded(text);
        ASSERT_EQ(pairs.size(), 1u) << c.length;
        EXPECT_EQ(pairs[0].second, c.value) << c.length;
    }
    EXPECT_EQ(unescapeMultiByte(std::string_view("%4142", 2), 10, false), "");
    std::string out;
    // The result is the length used up, and it stays within the view: 2 here, where a full escape
    // would take 3, and 2 again for the first half of a four-byte character. Empty text gives 0,
    // so a loop that advances by the result must test for the end itself.
    EXPECT_EQ(decodeUrlChar(std::string_view("%41", 2), out, {}), 2u);
    EXPECT_EQ(decodeUrlChar(std::string_view("\xF0\x9F\x9A\x80", 2), out, {.contentVersion = 10}), 2u);
    EXPECT_EQ(decodeUrlChar({}, out, {}), 0u);
}

}  // namespace
}  // namespace lumio
