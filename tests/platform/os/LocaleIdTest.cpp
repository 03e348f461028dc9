/*
 * Parses locale texts with LocaleId and compares the language, script and region it keeps and the
 * text it writes back. A table drives the parse test, one row a test; the other tests cover the
 * shorter text, the null input and clearing.
 */
#include "platform/os/LocaleId.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ParseCase {
    const char* input;
    bool valid;
    const char* language;
    const char* script;
    const char* region;
    const char* text;
};

class LocaleIdParseTest : public ::testing::TestWithParam<ParseCase> {};

// The parts are checked for refused inputs too: their rows expect empty strings, so a failed parse
// must leave an empty id.
TEST_P(LocaleIdParseTest, ParsesByTheGrammar) {
    const ParseCase& c = GetParam();
    LocaleId id;
    EXPECT_EQ(id.parse(c.input), c.valid);
    EXPECT_EQ(id.language(), c.language);
    EXPECT_EQ(id.script(), c.script);
    EXPECT_EQ(id.region(), c.region);
    EXPECT_EQ(id.toText('-'), c.text);
}

// The region can settle the script: zh_TW gets Hant, zh-Hant-CN is turned to Hans, and ha keeps
// Arab with NG but not with GH. The written text leaves the script out where the region already
// implies it, as in zh-CN, and shows it otherwise, as in sr-Latn-RS. An empty part ends the parse
// without failing it, so en--US is just en.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleIdParseTest,
    ::testing::Values(ParseCase{"zh_TW", true, "zh", "Hant", "TW", "zh-TW"},
                      ParseCase{"zh", true, "zh", "Hans", "", "zh-Hans"},
                      ParseCase{"zh-Hant-CN", true, "zh", "Hans", "CN", "zh-CN"},
                      ParseCase{"sr-Latn-RS", true, "sr", "Latn", "RS", "sr-Latn-RS"},
                      ParseCase{"sr", true, "sr", "Cyrl", "", "sr-Cyrl"},
                      ParseCase{"iu", true, "iu", "Cans", "", "iu-Cans"},
                      ParseCase{"ha", true, "ha", "Latn", "", "ha-Latn"},
                      ParseCase{"ha-Arab-NG", true, "ha", "Arab", "NG", "ha-Arab-NG"},
                      ParseCase{"ha-Arab-GH", true, "ha", "Latn", "GH", "ha-Latn-GH"},
                      ParseCase{"mn-CN", true, "mn", "Mong", "CN", "mn-CN"},
                      ParseCase{"pa_PK", true, "pa", "Arab", "PK", "pa-PK"},
                      ParseCase{"EN-us", true, "en", "", "US", "en-US"},
                      ParseCase{"en_", true, "en", "", "", "en"},
                      ParseCase{"en--US", true, "en", "", "", "en"},
                      ParseCase{"es-419", true, "es", "", "419", "es-419"},
                      ParseCase{"en-US-POSIX", false, "", "", "", ""},
                      ParseCase{"e", false, "", "", "", ""},
                      ParseCase{"english", false, "", "", "", ""},
                      ParseCase{"", false, "", "", "", ""}));

// The region is dropped from this text but still picks the script: TW makes zh_Hant. A null input
// gives an empty id.
TEST(LocaleIdTest, LanguageAndScriptShowTheScriptOfMultiScriptLanguagesAndChinese) {
    EXPECT_EQ(LocaleId("zh_TW").languageAndScript('_'), "zh_Hant");
    EXPECT_EQ(LocaleId("uz-UZ").languageAndScript('-'), "uz-Cyrl");
    EXPECT_EQ(LocaleId("en-US").languageAndScript('-'), "en");
    EXPECT_EQ(LocaleId(nullptr).toText('-'), "");
}

// The id starts with all three parts set, so clear() has something to empty in each.
TEST(LocaleIdTest, ClearEmptiesEveryPart) {
    LocaleId id("sr-Latn-RS");
    id.clear();
    EXPECT_EQ(id.toText('-'), "");
    EXPECT_FALSE(id.needsScript());
}

}  // namespace
}  // namespace platform
