/*
 * Checks how a locale id is parsed into a record and what can be read back from it. ICU serves as
 * the reference for the language, script and region parts and for most of the likely-subtags
 * table. Parts and keywords are then read through the calls that fill a caller's buffer and report
 * through a status word. The last test covers how two such statuses combine into one.
 */
#include "services/locale/LikelySubtags.h"
#include "services/locale/LocaleRecord.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <set>
#include <string>

namespace lumio::locale {
namespace {

using Part = LocaleRecord::Part;

// Parses an id and hands the record to the caller. Any status but NoError fails the test, so the
// odd ids used below, such as null, empty and overlong ones, must also parse without an error or
// warning.
LocaleRecordPtr parsedLocale(const char* id)
{
    GlobalizationStatus status = status::NoError;
    LocaleRecordPtr record(LocaleRecord::create(id, &status));
    EXPECT_EQ(status, status::NoError);
    return record;
}

// Reads one part of an id with the given ICU getter. The part has to fit in 64 bytes: ICU reports
// a longer one as a buffer overflow, which fails the check.
std::string icuPart(int32_t (*read)(const char*, char*, int32_t, UErrorCode*), const char* id)
{
    char text[64];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = read(id, text, sizeof text, &error);
    EXPECT_TRUE(U_SUCCESS(error)) << id;
    return std::string(text, static_cast<std::size_t>(length));
}

TEST(LocaleRecordTest, ParsesWellFormedIdsAsThePlatformDoes)
{
    struct Case {
        const char* id;
        const char* normalised;
        const char* variants;
    };
    // Separators become hyphens and each part gets its own case: lower for the language, title for
    // the script, upper for region and variants. Text from "@" or "." on is kept as it was.
    const Case cases[] = {
        {"EN_us", "en-US", ""},
        {"zh_hant_tw", "zh-Hant-TW", ""},
        {"sr_Latn_RS", "sr-Latn-RS", ""},
        {"es_419", "es-419", ""},
        {"en_US_posix", "en-US-POSIX", "POSIX"},
        {"sl-IT-nedis-rozaj", "sl-IT-NEDIS-ROZAJ", "NEDIS-ROZAJ"},
        {"de_DE@collation=phonebook", "de-DE@collation=phonebook", ""},
        {"fr_CA.UTF-8", "fr-CA.UTF-8", ""},
    };
    for (const auto& c : cases) {
        const auto record = parsedLocale(c.id);
        EXPECT_EQ(record->id(), c.normalised);
        EXPECT_EQ(record->part(Part::Language), icuPart(uloc_getLanguage, c.id)) << c.id;
        EXPECT_EQ(record->part(Part::Script), icuPart(uloc_getScript, c.id)) << c.id;
        EXPECT_EQ(record->part(Part::Region), icuPart(uloc_getCountry, c.id)) << c.id;
        // Compared with the table and not with ICU, which joins several variants with an
        // underscore where the record uses a hyphen.
        EXPECT_EQ(record->part(Part::Variants), c.variants) << c.id;
    }
}

TEST(LocaleRecordTest, TextThatFitsNoRowBecomesTheLanguage)
{
    struct Case {
        const char* id;
        const char* language;
    };
    // The whole text turns into the language in lower case, hyphens included, instead of being
    // rejected.
    const Case cases[] = {
        {"I-Klingon", "i-klingon"},   // a one-letter first subtag
        {"de-DE-1901", "de-de-1901"}, // a four-character variant must be a digit and letters
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsedLocale(c.id)->part(Part::Language), c.language) << c.id;
    }
    EXPECT_EQ(parsedLocale(nullptr)->id(), "i-default");
    // The longest id kept has 199 characters; one more and the record's id is empty, still with
    // status NoError.
    EXPECT_EQ(parsedLocale(std::string(200, 'a').c_str())->id(), "");
    EXPECT_EQ(parsedLocale(std::string(199, 'a').c_str())->id().size(), 199u);
}

TEST(LocaleRecordTest, FillsLikelyScriptAndRegion)
{
    struct Case {
        const char* id;
        const char* script;
        const char* region;
        int direction;
    };
    // A script in the id wins over the likely one, but a region in the id does not count: en-GB
    // still gives US and zh-TW gives CN. The script can steer the region, as mn gives MN but
    // mn-Mong gives CN.
    const Case cases[] = {
        {"sr", "Cyrl", "RS", 1},   {"zh-TW", "Hant", "CN", 1}, {"yi", "Hebr", "", 2},
        {"mn-Mong", "Mong", "CN", 4}, {"mn", "Cyrl", "MN", 1}, {"en-GB", "Latn", "US", 1},
        {"ar", "Arab", "SA", 2},   {"ar-Latn", "Latn", "SA", 1}, {"xx", "", "", 1},
    };
    for (const auto& c : cases) {
        const auto record = parsedLocale(c.id);
        EXPECT_EQ(record->part(Part::LikelyScript), c.script) << c.id;
        EXPECT_EQ(record->part(Part::LikelyRegion), c.region) << c.id;
        GlobalizationStatus status = status::NoError;
        // The direction follows the script, not the language: ar gives 2, but ar-Latn gives 1.
        // Without a known script, as for xx, it is 1.
        EXPECT_EQ(LocaleRecord::scriptDirection(record.get(), &status), c.direction) << c.id;
    }
}

// The language table against the platform's likely subtags; the listed languages keep this table's
// own (older) choice or are unknown to the platform.
TEST(LocaleRecordTest, LanguageTableAgreesWithThePlatformsLikelySubtags)
{
    // Skipped in the comparison below. For ar, for example, the likely region here is SA, while
    // ICU has EG.
    const std::set<std::string_view> ownChoices = {"ar",  "cpe", "cwd", "eo",  "ku", "kpv", "prs",
                                                   "qut", "quz", "son", "tw", "uz", "yi",  "zbl"};
    for (const auto& row : likelyLanguageRows()) {
        if (ownChoices.contains(row.language)) {
            continue;
        }
        const std::string language(row.language);
        char maximised[64];
        UErrorCode error = U_ZERO_ERROR;
        // ICU expands the bare language to a full id, sr to sr_Cyrl_RS for example, from which
        // script and region are then read like any other parts.
        uloc_addLikelySubtags(language.c_str(), maximised, sizeof maximised, &error);
        ASSERT_TRUE(U_SUCCESS(error)) << language;
        EXPECT_EQ(row.script, icuPart(uloc_getScript, maximised)) << language;
        EXPECT_EQ(row.region, icuPart(uloc_getCountry, maximised)) << language;
    }
}

TEST(LocaleRecordTest, ReadsPartsAndKeywordsIntoCallerBuffers)
{
    const auto record = parsedLocale("de@collation=phonebook;currency=EUR;calendar=islamic-civil");
    char text[32];
    GlobalizationStatus status = status::NoError;
    EXPECT_EQ(LocaleRecord::keywordCount(record.get(), &status), 3);
    // Index 1 is the second keyword in the order of the id, which is not sorted. The result 9 is
    // the 8 letters of currency and the terminator.
    EXPECT_EQ(LocaleRecord::keywordName(record.get(), 1, text, sizeof text, &status), 9);
    EXPECT_STREQ(text, "currency");
    // Keyword names are matched without regard to case.
    LocaleRecord::keywordValue(record.get(), "CURRENCY", text, sizeof text, &status);
    EXPECT_STREQ(text, "EUR");
    LocaleRecord::keywordValue(record.get(), "calendar", text, sizeof text, &status);
    EXPECT_STREQ(text, "islamic-civil");
    // A keyword present without a value is told apart from an absent one: the first gives
    // UnexpectedToken, the second, like numbers below, IndexOutOfBoundsError.
    LocaleRecord::keywordValue(parsedLocale("de@collation").get(), "collation", text, sizeof text, &status);
    EXPECT_EQ(status, status::UnexpectedToken);
    LocaleRecord::keywordValue(record.get(), "numbers", text, sizeof text, &status);
    EXPECT_EQ(status, status::IndexOutOfBoundsError);
    LocaleRecord::keywordName(record.get(), 3, text, sizeof text, &status);
    EXPECT_EQ(status, status::IndexOutOfBoundsError);

    // The buffer convention: a size query, a buffer too small, a missing buffer, a bad part.
    EXPECT_EQ(LocaleRecord::getPart(record.get(), 1, nullptr, 0, &status), 3);
    // The size 3 above is de and its terminator. The call has also replaced the
    // IndexOutOfBoundsError left by the one before.
    EXPECT_EQ(status, status::NoError);
    // Part 0 is the whole id. The result is the size needed, not the size written, so a caller can
    // retry with a larger buffer.
    EXPECT_EQ(LocaleRecord::getPart(record.get(), 0, text, 4, &status), static_cast<int32_t>(record->id().size() + 1));
    EXPECT_EQ(status, status::BufferOverflowError);
    EXPECT_STREQ(text, "");
    // A null buffer is accepted only as a size query with capacity 0; with capacity 4 it is an
    // error.
    LocaleRecord::getPart(record.get(), 1, nullptr, 4, &status);
    EXPECT_EQ(status, status::IllegalArgumentError);
    LocaleRecord::getPart(record.get(), 7, text, sizeof text, &status);
    EXPECT_EQ(status, status::IllegalArgumentError);
    // The id names no region, so DE comes from the likely subtags, and the warning tells the
    // caller so.
    LocaleRecord::regionOrLikely(record.get(), text, sizeof text, &status);
    EXPECT_STREQ(text, "DE");
    EXPECT_EQ(status, status::UsingFallbackWarning);
}

TEST(LocaleRecordTest, MergesStatusesByPrecedence)
{
    struct Case {
        GlobalizationStatus current;
        GlobalizationStatus added;
        GlobalizationStatus merged;
    };
    // From weakest to strongest the order is 0, -127, -126, 6, 13, and the stronger status stays
    // whichever comes first. This is not a numeric maximum, which would keep 0 over -127 and lose
    // the warning.
    const Case cases[] = {{0, -127, -127}, {-127, 0, -127}, {-127, -126, -126}, {-126, -127, -126},
                          {-126, 6, 6},    {6, 13, 13},     {13, 6, 13},        {6, -127, 6}};
    for (const auto& c : cases) {
        GlobalizationStatus word = c.current;
        mergeGlobalizationStatus(&word, c.added);
        EXPECT_EQ(word, c.merged) << c.current << " " << c.added;
    }
    EXPECT_EQ(globalizationStatusText(-126), "usingDefaultWarning");
    // A code without a text of its own gets a fixed text.
    EXPECT_EQ(globalizationStatusText(99), "errorCodeUnknown");
}

} // namespace
} // namespace lumio::locale
