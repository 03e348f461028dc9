/*
 * Checks that a string reads correctly as an array index, as a tagged small integer and as a
 * floating-point number. A table drives the first two readings at their range limits and on text
 * that is not plain decimal. The flags then show where a reading is stored: a string that owns its
 * text keeps it, while a view parses to the same answer and keeps nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

struct ReadingCase {
    const char* text;
    bool isIndex;
    bool isSmallInteger;
    uint32_t value;
};

TEST_F(StringTest, ArrayIndexAndSmallIntegerReadings) {
    // An index has no sign, blank or leading zero and ends at 4294967294. Small integers end at
    // 268435455 (2^28 - 1), so 268435456 is an index without an integer atom.
    const ReadingCase cases[] = {
        {"0", true, true, 0},
        {"7", true, true, 7},
        {"268435455", true, true, 268435455},
        {"268435456", true, false, 268435456},
        {"4294967294", true, false, 4294967294u},
        {"4294967295", false, false, 0},
        {"01", false, false, 0},
        {"", false, false, 0},
        {"12a", false, false, 0},
        {"-1", false, false, 0},
        {"12345678901", false, false, 0},
        {" 1", false, false, 0},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh strings for each reading, and a second reading from the cache.
        for (int reading = 0; reading < 2; ++reading) {
            uint32_t value = 12345;
            String* forIndex = latin1(c.text);
            EXPECT_EQ(forIndex->parseIndex(value), c.isIndex);
            if (c.isIndex) {
                EXPECT_EQ(value, c.value);
            }
            EXPECT_EQ(forIndex->parseIndex(value), c.isIndex);
            // The value sits above three tag bits: 7 gives 7 << 3 | 6 = 62. Zero gives 6, which
            // keeps it distinct from the 0 that means no small integer.
            EXPECT_EQ(forIndex->getIntAtom(), c.isSmallInteger ? (uint64_t{c.value} << 3 | 6) : 0u);

            String* forInteger = latin1(c.text);
            EXPECT_EQ(forInteger->getIntAtom(), c.isSmallInteger ? (uint64_t{c.value} << 3 | 6) : 0u);
            EXPECT_EQ(forInteger->getIntAtom(), c.isSmallInteger ? (uint64_t{c.value} << 3 | 6) : 0u);
        }
    }
}

TEST_F(StringTest, ReadingsAreCachedOnOwnersButNotOnViews) {
    String* owner = latin1("123456");
    EXPECT_EQ(owner->getIntAtom(), uint64_t{123456} << 3 | 6);
    EXPECT_TRUE(owner->flags() & String::kCachedIntegerBit);

    String* view = latin1("x4321")->substring(1, 5);
    ASSERT_TRUE(view->isDependent());
    uint32_t value = 0;
    EXPECT_TRUE(view->parseIndex(value));
    EXPECT_EQ(value, 4321u);
    EXPECT_FALSE(view->flags() & (String::kCachedIndexBit | String::kCachedIntegerBit));
    EXPECT_EQ(unitsOf(view), u"4321");  // the master field still names the master

    String* wideDigits = wide(u"42");
    EXPECT_EQ(wideDigits->getIntAtom(), uint64_t{42} << 3 | 6);
}

// Surrounding blanks are skipped and empty text is 0, but text left over after the digits, as in
// 12abc, gives NaN rather than 12.
TEST_F(StringTest, ToNumberReadsTheTextAsANumber) {
    EXPECT_EQ(latin1("  12.5 ")->toNumber(), 12.5);
    EXPECT_EQ(latin1("")->toNumber(), 0.0);
    EXPECT_EQ(latin1("0x1F")->toNumber(), 31.0);
    EXPECT_TRUE(std::isnan(latin1("12abc")->toNumber()));
    EXPECT_EQ(wide(u" -3e2")->toNumber(), -300.0);
    EXPECT_TRUE(std::isnan(wide(u"\u0416")->toNumber()));
}

}  // namespace
}  // namespace vexcore
