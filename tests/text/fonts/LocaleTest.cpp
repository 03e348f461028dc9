/*
 * Checks how locale names resolve to rows of a locale table, and what tag, flags and parent each
 * row yields. Rows are compared as short strings, so a failure prints the row that was picked, and
 * a null row stays distinct from the default one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/fonts/FontTag.h"
#include "text/fonts/unicode/Locale.h"

namespace lumio::fonts {
namespace {

// The strnlen bounds let a code fill its field without a terminating NUL. A row with neither
// language nor region reads "default".
std::string describeRow(const LocaleRow* row) {
    if (!row) return "null";
    std::string text(row->language, strnlen(row->language, 4));
    if (row->region[0]) text += "/" + std::string(row->region, strnlen(row->region, 3));
    return text.empty() ? "default" : text;
}

const LocaleRow* parse(const char* name) { return parseLocale(name, static_cast<int32_t>(std::strlen(name))); }

TEST(Locale, NamesSelectTheirRows) {
    struct Case {
        const char* name;
        // A region without a row of its own falls back to the language, as zh-SG gives "zh".
        // Matching is case-sensitive, so "EN" gets the default row.
        const char* row;
    } cases[] = {
        {"zh-Hant-TW", "zh/TW"}, {"zh_TW", "zh/TW"}, {"zh-SG", "zh"},     {"zh-Hant", "zh"},  {"en-US", "en"},
        {"EN", "default"},       {"", "default"},     {"es-419", "es"},    {"tr", "tr"},       {"chr", "chr"},
        {"ch", "default"},       {"zh-HK", "zh/HK"},  {"sma-NO", "sma"},   {"fil_PH", "fil"},  {"xx", "default"},
    };
    for (const Case& c : cases) EXPECT_EQ(describeRow(parse(c.name)), c.row) << c.name;
    // A name is read up to its length or a NUL.
    EXPECT_EQ(describeRow(parseLocale("zh-TWxx", 5)), "zh/TW");
    // Length 6 spans the whole literal, so only the NUL can end the name after "de".
    EXPECT_EQ(describeRow(parseLocale("de\0-CH", 6)), "de");
}

TEST(Locale, RowsCarryTagsFlagsAndParents) {
    struct Case {
        const char* name;
        const char* tag;
        bool turkic, rightToLeft;
        // Parents lead from region to language to default, whose own parent is null.
        const char* parent;
    } cases[] = {
        {"tr", "TRK ", true, false, "default"},   {"az", "AZE ", true, false, "default"},
        {"ar", "ARA ", false, true, "default"},   {"he", "IWR ", false, true, "default"},
        {"zh-TW", "ZHT ", false, false, "zh"},    {"zh-CN", "ZHS ", false, false, "zh"},
        {"", "dflt", false, false, "null"},       {"ja", "JAN ", false, false, "default"},
    };
    for (const Case& c : cases) {
        const LocaleRow* row = parse(c.name);
        EXPECT_EQ(localeTag(row), fontTag({c.tag[0], c.tag[1], c.tag[2], c.tag[3], '\0'})) << c.name;
        EXPECT_EQ(isTurkicLocale(row), c.turkic) << c.name;
        EXPECT_EQ(isRightToLeftLocale(row), c.rightToLeft) << c.name;
        EXPECT_EQ(describeRow(parentLocale(row)), c.parent) << c.name;
    }
    // A null row shares the default row's tag.
    EXPECT_EQ(localeTag(nullptr), fontTag("dflt"));
    EXPECT_FALSE(isTurkicLocale(nullptr));
    EXPECT_EQ(parentLocale(nullptr), nullptr);
    EXPECT_STREQ(localeLanguage(parse("kok")), "kok");
}

}  // namespace
}  // namespace lumio::fonts
