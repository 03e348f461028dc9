#include <gtest/gtest.h>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

TEST_F(StringTest, CaseMappingOfLatin1Text) {
    String* upper = latin1("ABC");
    EXPECT_EQ(upper->toUpperCase(), upper);
    String* lower = upper->toLowerCase();
    EXPECT_TRUE(lower->is8Bit());
    EXPECT_EQ(unitsOf(lower), u"abc");

    String* accented = latin1("na\xEFve \xE6\xF7\xDF\xB5");
    String* shouted = accented->toUpperCase();
    EXPECT_TRUE(shouted->is8Bit());
    // 0xF7 (division sign), 0xDF (sharp s) and 0xB5 (micro sign) have no 8-bit upper case.
    EXPECT_EQ(unitsOf(shouted), u"NA\u00CFVE \u00C6\u00F7\u00DF\u00B5");
    EXPECT_EQ(unitsOf(shouted->toLowerCase()), u"na\u00EFve \u00E6\u00F7\u00DF\u00B5");
    EXPECT_EQ(unitsOf(latin1("\xD7\xC0")->toLowerCase()), u"\u00D7\u00E0");
}

TEST_F(StringTest, UpperCaseOfYDiaeresisWidensTheResult) {
    String* upper = latin1("\xFFz")->toUpperCase();
    EXPECT_TRUE(upper->is16Bit());
    EXPECT_EQ(unitsOf(upper), u"\u0178Z");
    EXPECT_EQ(unitsOf(upper->toLowerCase()), u"\u00FFz");
    // Lower-casing never widens.
    EXPECT_TRUE(latin1("\xFF")->toLowerCase()->is8Bit());
}

TEST_F(StringTest, CaseMappingOutsideLatin1) {
    String* greek = wide(u"\u03B1\u03B2\u03B3 \u0391\u0392\u0393");
    EXPECT_EQ(unitsOf(greek->toUpperCase()), u"\u0391\u0392\u0393 \u0391\u0392\u0393");
    EXPECT_EQ(unitsOf(greek->toLowerCase()), u"\u03B1\u03B2\u03B3 \u03B1\u03B2\u03B3");
    String* cyrillic = wide(u"\u0416\u0436\u0401\u0451");
    EXPECT_EQ(unitsOf(cyrillic->toUpperCase()), u"\u0416\u0416\u0401\u0401");
    EXPECT_EQ(unitsOf(cyrillic->toLowerCase()), u"\u0436\u0436\u0451\u0451");
    // 16-bit text stays 16-bit, also when it would fit 8 bits.
    String* wideAscii = wide(u"abc");
    EXPECT_TRUE(wideAscii->toUpperCase()->is16Bit());
    EXPECT_EQ(wideAscii->toLowerCase(), wideAscii);
    EXPECT_EQ(latin1("")->toUpperCase(), core()->emptyString());
}

struct UnitCase {
    char16_t unit;
    char16_t upper;
    char16_t lower;
};

TEST_F(StringTest, UnitMappingRulesAndExceptions) {
    const UnitCase cases[] = {
        {u'a', u'A', u'a'},
        {0xB5, 0xB5, 0xB5},          // micro sign stays in 8 bits
        {0xFF, 0x178, 0xFF},
        {0x178, 0x178, 0xFF},
        {0x101, 0x100, 0x101},       // alternating pairs
        {0x100, 0x100, 0x101},
        {0x131, 0x49, 0x131},        // dotless i
        {0x130, 0x130, 0x69},        // dotted capital I
        {0x17F, 0x53, 0x17F},        // long s
        {0x195, 0x1F6, 0x195},
        {0x181, 0x181, 0x253},
        {0x1FF3, 0x1FFC, 0x1FF3},
        {0x1F00, 0x1F08, 0x1F00},    // Greek with breathing marks
        {0x1F08, 0x1F08, 0x1F00},
        {0x3C2, 0x3A2, 0x3C2},       // final sigma by the block rule
        {0x10A0, 0x10A0, 0x10D0},    // Georgian: lower only
        {0x10D0, 0x10D0, 0x10D0},
        {0x2126, 0x2126, 0x3C9},     // Ohm sign
        {0x212A, 0x212A, 0x6B},      // Kelvin sign
        {0x212B, 0x212B, 0xE5},      // Angstrom sign
        {0x561, 0x531, 0x561},       // Armenian
        {0x24D0, 0x24B6, 0x24D0},    // circled letters
        {0x2170, 0x2160, 0x2170},    // Roman numerals
        {0xFF41, 0xFF21, 0xFF41},    // full-width letters
        {0x1E01, 0x1E00, 0x1E01},
        {0x4E00, 0x4E00, 0x4E00},    // no case
        {0xD800, 0xD800, 0xD800},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << static_cast<int>(c.unit));
        EXPECT_EQ(String::unitToUpper(c.unit), c.upper);
        EXPECT_EQ(String::unitToLower(c.unit), c.lower);
    }
}

}  // namespace
}  // namespace vexcore
