/*
 * Opens small CFF tables built by makeCff and checks the status they end with and the values the
 * font keeps. The openAndRead helper covers the whole life cycle of table and font and copies the
 * values out before the release, so tests handle plain data and a leak is reported for the table
 * that caused it. Real numbers are tested one level lower, through a CffCursor on the bare
 * nibbles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "tests/text/fonts/cff/CffTestFont.h"
#include "text/fonts/cff/CffFont.h"

namespace lumio::fonts {
namespace {

using testing::ByteList;

struct OpenResult {
    FontStatus status = 0;
    CffPrivateValues priv;
    int32_t fontMatrix0 = 0;
    int32_t globalBias = 0;
};

OpenResult openAndRead(const ByteList& cff) {
    testing::TestAllocator allocator;
    OpenResult result;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &result.status, cff.data(), cff.size());
    // When the font is refused only the status is set, and the other fields keep their defaults.
    if (CffFont* font = table ? openCffFont(allocator, &result.status, *table) : nullptr) {
        result.priv = font->priv;
        result.fontMatrix0 = font->fontMatrix[0];
        result.globalBias = font->globalBias;
        releaseCffFont(font);
    }
    releaseTable(table);
    // Holds for refused fonts too, so a failed open must give back what it had allocated.
    EXPECT_EQ(allocator.live(), 0);
    return result;
}

// A lone endchar (14), the shortest complete glyph.
const ByteList kGlyph = {14};

TEST(CffFont, HeaderAndNameChecks) {
    EXPECT_EQ(openAndRead(testing::makeCff({kGlyph})).status, 0);
    EXPECT_EQ(openAndRead(testing::makeCff({kGlyph}, {}, {}, {}, {{'A'}, {'B'}})).status, cff_codes::kNameCount);
    EXPECT_EQ(openAndRead(testing::makeCff({kGlyph}, {}, {}, {}, {{'A'}}, 2)).status, cff_codes::kMajorVersion);
}

TEST(CffFont, SubroutineBiasFollowsTheCount) {
    // The counts sit on both sides of each step, at 1240 and at 33900. A charstring's operand plus
    // the bias is the subroutine's index, so a wrong bias would call the wrong subroutine.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 107}, {1239, 107}, {1240, 1131}, {33899, 1131}, {33900, 32768}};
    for (const auto& [count, bias] : cases) EXPECT_EQ(subroutineBias(count), bias) << count;
    EXPECT_EQ(openAndRead(testing::makeCff({kGlyph}, std::vector<ByteList>(1240, ByteList{11}))).globalBias, 1131);
}

// Real numbers in DICT operands: nibbles after byte 30, ended by 0xF.
TEST(CffFont, RealNumbersTakeTheirKind) {
    struct Case {
        const char* label;
        ByteList nibbles;
        // 0 stands for 16.16, 1 for a 2.30 fraction and 2 for a plain integer, so a value means
        // nothing without its kind.
        uint8_t kind;
        int32_t value;
    };
    // Nibble A is the point, B an exponent, C a negative exponent and E the minus. E2 A5 C1 FF
    // thus reads -2.5E-1 = -0.25, and 0.25 * 65536 = 0x4000. 100000 is too large for 16.16 and
    // stays an integer, while 0.001 * 2^30 = 1073741.824 is rounded to 1073742.
    const Case cases[] = {
        {"-2.5E-1 is a 16.16 value", {0xE2, 0xA5, 0xC1, 0xFF}, 0, -0x4000},
        {"0.1 is a 2.30 fraction", {0x0A, 0x1F}, 1, 107374182},
        {"1.5 is 16.16", {0x1A, 0x5F}, 0, 0x18000},
        {"100000 is an integer", {0x10, 0x00, 0x00, 0xFF}, 2, 100000},
        {"1E3 is 16.16", {0x1B, 0x3F}, 0, 1000 << 16},
        {"0.001 as a fraction", {0x0A, 0x00, 0x1F}, 1, 1073742},
    };
    testing::TestAllocator allocator;
    for (const Case& c : cases) {
        FontStatus status = 0;
        SfntTable* table = SfntTable::createMemoryTable(allocator, &status, c.nibbles.data(), c.nibbles.size());
        ASSERT_NE(table, nullptr);
        CffCursor cursor{table, &status, 0};
        const CffRealValue value = readRealNumber(cursor, c.nibbles.size());
        EXPECT_EQ(status, 0) << c.label;
        EXPECT_EQ(value.kind, c.kind) << c.label;
        EXPECT_EQ(value.value, c.value) << c.label;
        releaseTable(table);
    }
    // In order: two points, the reserved nibble D, a minus after a digit, two exponents, and bytes
    // that run out before an end nibble.
    const ByteList invalid[] = {{0x1A, 0xA1, 0xFF}, {0x1D, 0xFF}, {0x1E, 0xFF}, {0x1B, 0xB1, 0xFF}, {0x12}};
    for (const ByteList& bytes : invalid) {
        FontStatus status = 0;
        SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
        CffCursor cursor{table, &status, 0};
        (void)readRealNumber(cursor, bytes.size());
        EXPECT_EQ(status, cff_codes::kInvalidReal);
        releaseTable(table);
    }
}

ByteList operands(std::initializer_list<int32_t> values) {
    ByteList out;
    for (int32_t v : values) {
        const ByteList one = testing::dictInt(v);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

TEST(CffFont, BlueValuesAreDeltaArraysKeptEven) {
    // Operator 6 takes differences, which add up to -15, -15 + 15 = 0, 0 + 485 = 485 and 485 + 15
    // = 500.
    const OpenResult zones = openAndRead(testing::makeCff({kGlyph}, {}, {}, testing::join({operands({-15, 15, 485, 15}), {6}})));
    ASSERT_EQ(zones.status, 0);
    ASSERT_EQ(zones.priv.blueValues.count, 4);
    const int32_t expected[] = {-15, 0, 485, 500};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(zones.priv.blueValues.values[i], expected[i] << 16);

    // Sixteen operands are more than the array keeps: the count stops at 14, seven zones of two
    // edges.
    std::vector<int32_t> sixteen(16, 1);
    ByteList many;
    for (int32_t v : sixteen) many = testing::join({many, testing::dictInt(v)});
    EXPECT_EQ(openAndRead(testing::makeCff({kGlyph}, {}, {}, testing::join({many, {6}}))).priv.blueValues.count, 14);
    // An edge without a partner makes no zone, so the last of 13 values is dropped.
    ByteList thirteen;
    for (int i = 0; i < 13; ++i) thirteen = testing::join({thirteen, testing::dictInt(1)});
    EXPECT_EQ(openAndRead(testing::makeCff({kGlyph}, {}, {}, testing::join({thirteen, {6}}))).priv.blueValues.count, 12);
}

TEST(CffFont, RefusedOperatorsEndTheParse) {
    struct Case {
        const char* label;
        // Goes into an otherwise valid table, so the operator under test is the only cause of the
        // status. Top DICT operators such as 12 6 are refused here too.
        ByteList privateDict;
        FontStatus status;
    };
    const Case cases[] = {
        {"reserved operator 22", {22}, cff_codes::kReservedOperator},
        {"lenIV other than -1", testing::join({testing::dictInt(4), {12, 16}}), cff_codes::kLenIv},
        {"charstring type 1", testing::join({testing::dictInt(1), {12, 6}}), cff_codes::kCharstringType},
        {"multiple master", {12, 24}, cff_codes::kMultipleMaster},
        {"escape 26", {12, 26}, cff_codes::kReservedEscape},
        {"synthetic base", {12, 20}, cff_codes::kSyntheticBase},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openAndRead(testing::makeCff({kGlyph}, {}, {}, c.privateDict)).status, c.status) << c.label;
    }
}

}  // namespace
}  // namespace lumio::fonts
