/*
 * Checks which texts DateParser turns into a time value and which it answers with NaN. The fixture
 * puts the process in one fixed zone for each test, and expected values are built from components
 * with local() or utc(), depending on whether the text fixes an offset. Tables of accepted and
 * rejected texts go through both the narrow and the UTF-16 overload, which must agree. The
 * remaining tests cover characters outside ASCII, numbers too large for a date, and random
 * mixtures of the characters used in dates.
 */
#include "vm/builtins/DateParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/vm/builtins/DateTestZone.h"
#include "vm/builtins/DateFields.h"

namespace vexcore {
namespace {

// Not UTC on purpose of the comparison: in January Berlin is an hour ahead, so a text read as
// local when it should be UTC, or the reverse, gives a different number.
constexpr const char* kParserZone = "Europe/Berlin";

// Months count from 0, and the zone is looked up during the call, so this must run after SetUp has
// set it.
double local(double year, double month, double date, double hours = 0, double minutes = 0, double seconds = 0) {
    return DateFields::componentDate({year, month, date, hours, minutes, seconds}, DateZone::local);
}

double utc(double year, double month, double date, double hours = 0, double minutes = 0, double seconds = 0) {
    return DateFields::componentDate({year, month, date, hours, minutes, seconds}, DateZone::utc);
}

// Widens each char to one code unit, which is right for ASCII. Where char is signed, a byte such
// as 0xE9 would become 0xFFE9, so the tests beyond ASCII write UTF-16 literals instead.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// NaN compares unequal to itself, so two rejections need this explicit check to count as the same
// answer.
bool sameParsedTime(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

class DateParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no body sees an empty zone_.
        if (!DateTestZone::available(kParserZone)) GTEST_SKIP() << "time-zone data missing: " << kParserZone;
        zone_.emplace(kParserZone);
    }

    // Optional because the zone can be built only once its data is known to exist, and it cannot
    // be copied or moved. It ends with the fixture object, which restores the earlier setting
    // after each test.
    std::optional<DateTestZone> zone_;
};

TEST_F(DateParserTest, AcceptedForms) {
    struct Row {
        const char* text;
        double expected;
    };
    // An offset below 24 counts as hours and +24 as minutes: 10:00 +23 is 11:00 the day before,
    // while 10:00 +24 is 09:36. Years go by value, not by digits, so 0070 is 1970. A second month
    // name replaces the first. PM turns 11:00 into 23:00 but leaves 12:30 and 0:30 alone. In
    // 13/32/2003, month 13 is January 2004 and its day 32 is February 1st.
    const Row rows[] = {
        // The full layout reads back with its offset.
        {"Wed Jan 5 12:34:56 GMT+0100 2011", utc(2011, 0, 5, 11, 34, 56)},
        {"Wed Jan 5 11:34:56 2011 UTC", utc(2011, 0, 5, 11, 34, 56)},
        {"Wed Jan 5 2011 12:34:56 PM", local(2011, 0, 5, 12, 34, 56)},
        {"Wed Jan 5 2011", local(2011, 0, 5)},
        // month/day/year, two-digit years from 1900.
        {"1/2/03", local(1903, 0, 2)},
        {"1/2/2003 3:04 PM", local(2003, 0, 2, 15, 4)},
        {"12/31/69 23:59:59", local(1969, 11, 31, 23, 59, 59)},
        {"2003/1/2", local(2003, 0, 2)},
        {"Jan 2 99", local(1999, 0, 2)},
        {"Jan 2 0070", local(1970, 0, 2)},
        // Names, commas and blanks in any order.
        {"Thu, 2 Jan 2003", local(2003, 0, 2)},
        {"2 Jan, 2003 10:00", local(2003, 0, 2, 10)},
        {"  Jan\t2\n2003  ", local(2003, 0, 2)},
        {"Jan 2 2003 10:20:30", local(2003, 0, 2, 10, 20, 30)},
        {"Dec 2 2003 Jul", local(2003, 6, 2)},
        // GMT alone sets no offset; UTC does, and a later offset may replace it.
        {"Jan 2 2003 10:00 UTC", utc(2003, 0, 2, 10)},
        {"Jan 2 2003 10:00 GMT", local(2003, 0, 2, 10)},
        {"Jan 2 2003 10:00 UTC+0100", utc(2003, 0, 2, 9)},
        {"Jan 2 2003 10:00 GMT-0130", utc(2003, 0, 2, 11, 30)},
        {"Jan 2 2003 10:00 +5", utc(2003, 0, 2, 5)},
        {"Jan 2 2003 10:00 +23", utc(2003, 0, 1, 11)},
        {"Jan 2 2003 10:00 +24", utc(2003, 0, 2, 9, 36)},
        {"+0000 Jan 2 2003 +0100", utc(2003, 0, 2, -1)},
        // AM and PM.
        {"Jan 2 2003 12:00 AM", local(2003, 0, 2, 0)},
        {"Jan 2 2003 12:30 PM", local(2003, 0, 2, 12, 30)},
        {"Jan 2 2003 0:30 PM", local(2003, 0, 2, 0, 30)},
        {"Jan 2 2003 11:00 PM", local(2003, 0, 2, 23)},
        // Out-of-range components carry over.
        {"13/32/2003", local(2004, 1, 1)},
        {"Jan 2 2003 25:61", local(2003, 0, 3, 2, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DateParser::parse(std::string_view(row.text)), row.expected);
        EXPECT_EQ(DateParser::parse(wide(row.text)), row.expected);
    }
}

TEST_F(DateParserTest, RejectedForms) {
    // Names are case-sensitive and short, so "January" and "jan" both fail. An offset that is not
    // zero cannot be replaced by another, AM or PM needs a time with an hour up to 12, and a date
    // needs month, day and year.
    const char* const rows[] = {
        "",
        "   ",
        "2003-01-02",
        "January 2 2003",
        "jan 2 2003",
        "Jan 2 2003 (PST)",
        "Jan 2 2003 10:00 +0100 -0200",
        "+0100 -0200",
        "Jan 2",
        "2003",
        "Jan 2003",
        "Jan 2 2003 2004",
        "Jan 2 2003 1:2:3:4",
        "1/2/3/4",
        "Jan 2 3 4",
        "Jan 2 2003 13:00 PM",
        "Jan 2 2003 PM",
        "Jan 2 2003 10:00 am",
        "Jan 2 2003 10:00 XYZ",
        "Jan 2 2003 10:00 Z",
        "Jan 2 2003 10:00x",
        "Jan 2 2003x",
        "Jan 2 2003 .",
        "Jan 2 2003 a1",
        "Jan 2 2003 10:00 EST",
        "null",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(DateParser::parse(std::string_view(text))));
        EXPECT_TRUE(std::isnan(DateParser::parse(wide(text))));
    }
}

TEST_F(DateParserTest, CodeUnitsBeyondAscii) {
    // Non-ASCII letters start words that are not names; code units that truncate to ASCII must not match.
    EXPECT_TRUE(std::isnan(DateParser::parse(u"Jan 2 2003 \u00e9t")));
    EXPECT_TRUE(std::isnan(DateParser::parse(u"\u014aan 2 2003")));  // 0x014A would truncate to 'J'
    EXPECT_TRUE(std::isnan(DateParser::parse(std::string_view("Jan 2 2003 \xe9t"))));
    // Units at or below 32 are blanks, whatever they are.
    EXPECT_EQ(DateParser::parse(u"Jan\u00012\u001f2003"), local(2003, 0, 2));
}

// 400 nines exceed the largest double, about 1.8e308, so no year comes out. Year 9999999 still
// does, at roughly 3.2e17 ms.
TEST_F(DateParserTest, EnormousNumbersGiveNoTime) {
    EXPECT_TRUE(std::isnan(DateParser::parse(std::string_view("Jan 2 " + std::string(400, '9')))));
    // Not clipped: a far year still gives a number; the constructor clips it later.
    EXPECT_GT(DateParser::parse(std::string_view("Jan 2 9999999")), 8.64e15);
}

TEST_F(DateParserTest, RandomTextsGiveATimeOrNaN) {
    // Texts mixed from the characters the scan treats specially: the answer is NaN or a finite number.
    const std::string alphabet = "0123456789 ,-+/:JanDecSunGMTUTCAPM(x";
    // A fixed seed makes each run produce the same texts, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t state = 12345;
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        const int length = 1 + round % 24;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245 + 12345;
            // Takes the upper bits, since the low bits of such a generator repeat after short
            // cycles.
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        const double t = DateParser::parse(std::string_view(text));
        ASSERT_TRUE(std::isnan(t) || std::isfinite(t)) << text;
        ASSERT_TRUE(sameParsedTime(DateParser::parse(wide(text)), t)) << text;
    }
}

}  // namespace
}  // namespace vexcore
