/*
 * Sorts characters into numbered justification classes and looks up the spacing that two
 * neighbouring classes may take. Two rule sets stand side by side: the space set tests the
 * character and its neighbours in the text, while the East Asian set searches a packed table by
 * code point. The same number means different things in the two sets, so a class must go back to
 * functions of the set it came from. For an East Asian pair, each class picks a row of a small
 * table, the two rows pick a nibble, and the nibble picks a spacing rule. The tables are constant,
 * so calls may come in any order.
 */
#include "text/engine/JustifierClasses.h"

#include <algorithm>
#include <iterator>

#include "text/engine/ScriptShaperSteps.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

// East Asian class table: each entry covers the code points from its start to the next entry's; the
// class applies to glyphs of even rotation, odd rotation, both or neither (then class 30).
constexpr uint32_t kEvenOnly = 1, kOddOnly = 2, kBothRotations = 3, kNoRotation = 0;

// Packs one entry into 32 bits: the start in bits 0 to 20, the rotations in bits 21 and 22, the
// class from bit 23 up. For example eastAsianAt(0x21, 37, kEvenOnly) is 0x21 + 0x200000 +
// 0x12800000 = 0x12A00021. The lookup unpacks with the same shifts, so both must change together,
// and the entries must stay in ascending order of start for its binary search.
constexpr uint32_t eastAsianAt(uint32_t start, uint32_t justifyClass, uint32_t applies = kBothRotations) {
    return start | applies << 21 | justifyClass << 23;
}

// clang-format off
constexpr uint32_t kEastAsianClasses[] = {
    eastAsianAt(0x0, 0), eastAsianAt(0x9, 1), eastAsianAt(0xA, 2),
    eastAsianAt(0xB, 0), eastAsianAt(0xD, 2), eastAsianAt(0xE, 0),
    eastAsianAt(0x20, 38), eastAsianAt(0x21, 37, kEvenOnly), eastAsianAt(0x30, 36, kEvenOnly),
    eastAsianAt(0x3A, 37, kEvenOnly), eastAsianAt(0x85, 2), eastAsianAt(0x86, 37, kEvenOnly),
    eastAsianAt(0xA0, 38), eastAsianAt(0xA1, 37, kEvenOnly), eastAsianAt(0xA2, 23),
    eastAsianAt(0xA3, 22), eastAsianAt(0xA4, 37, kEvenOnly), eastAsianAt(0xAD, 0),
    eastAsianAt(0xAE, 37, kEvenOnly), eastAsianAt(0xB0, 23), eastAsianAt(0xB1, 37, kEvenOnly),
    eastAsianAt(0x3A2, 30), eastAsianAt(0x3A3, 37, kEvenOnly), eastAsianAt(0x1100, 30),
    eastAsianAt(0x115A, 37, kEvenOnly), eastAsianAt(0x115F, 30), eastAsianAt(0x11A3, 37, kEvenOnly),
    eastAsianAt(0x11A8, 30), eastAsianAt(0x11FA, 37, kEvenOnly), eastAsianAt(0x1680, 38),
    eastAsianAt(0x1681, 37, kEvenOnly), eastAsianAt(0x180E, 38), eastAsianAt(0x180F, 37, kEvenOnly),
    eastAsianAt(0x2000, 38), eastAsianAt(0x200B, 0), eastAsianAt(0x200E, 30),
    eastAsianAt(0x2010, 15), eastAsianAt(0x2011, 37, kEvenOnly), eastAsianAt(0x2014, 21),
    eastAsianAt(0x2016, 37, kEvenOnly), eastAsianAt(0x2018, 7), eastAsianAt(0x2019, 10),
    eastAsianAt(0x201A, 37, kEvenOnly), eastAsianAt(0x201C, 7), eastAsianAt(0x201D, 10),
    eastAsianAt(0x201E, 37, kEvenOnly), eastAsianAt(0x2025, 21), eastAsianAt(0x2027, 37, kEvenOnly),
    eastAsianAt(0x2028, 2), eastAsianAt(0x202A, 30), eastAsianAt(0x202F, 38),
    eastAsianAt(0x2030, 23), eastAsianAt(0x2031, 37, kEvenOnly), eastAsianAt(0x2032, 23),
    eastAsianAt(0x2034, 37, kEvenOnly), eastAsianAt(0x2044, 30), eastAsianAt(0x2045, 37, kEvenOnly),
    eastAsianAt(0x2052, 30), eastAsianAt(0x2053, 37, kEvenOnly), eastAsianAt(0x205F, 38),
    eastAsianAt(0x2060, 30), eastAsianAt(0x2063, 0), eastAsianAt(0x2064, 30),
    eastAsianAt(0x2071, 37, kEvenOnly), eastAsianAt(0x2072, 30), eastAsianAt(0x207D, 37, kEvenOnly),
    eastAsianAt(0x2080, 30), eastAsianAt(0x208D, 37, kEvenOnly), eastAsianAt(0x208F, 30),
    eastAsianAt(0x2090, 37, kEvenOnly), eastAsianAt(0x2095, 30), eastAsianAt(0x2102, 37, kEvenOnly),
    eastAsianAt(0x2103, 23), eastAsianAt(0x2104, 30), eastAsianAt(0x2107, 37, kEvenOnly),
    eastAsianAt(0x2108, 30), eastAsianAt(0x210A, 37, kEvenOnly), eastAsianAt(0x2114, 30),
    eastAsianAt(0x2115, 37, kEvenOnly), eastAsianAt(0x2116, 30), eastAsianAt(0x2119, 37, kEvenOnly),
    eastAsianAt(0x211E, 30), eastAsianAt(0x2124, 37, kEvenOnly), eastAsianAt(0x2125, 30),
    eastAsianAt(0x2126, 37, kEvenOnly), eastAsianAt(0x2127, 30), eastAsianAt(0x2128, 37, kEvenOnly),
    eastAsianAt(0x2129, 30), eastAsianAt(0x212A, 37, kEvenOnly), eastAsianAt(0x212E, 30),
    eastAsianAt(0x212F, 37, kEvenOnly), eastAsianAt(0x2132, 30), eastAsianAt(0x2133, 37, kEvenOnly),
    eastAsianAt(0x213A, 30), eastAsianAt(0x213C, 37, kEvenOnly), eastAsianAt(0x2140, 30),
    eastAsianAt(0x2145, 37, kEvenOnly), eastAsianAt(0x214A, 30), eastAsianAt(0x22EF, 21),
    eastAsianAt(0x22F0, 30), eastAsianAt(0x2329, 37, kEvenOnly), eastAsianAt(0x232B, 30),
    eastAsianAt(0x23B4, 37, kEvenOnly), eastAsianAt(0x23B7, 30), eastAsianAt(0x2768, 37, kEvenOnly),
    eastAsianAt(0x2776, 30), eastAsianAt(0x27C5, 37, kEvenOnly), eastAsianAt(0x27C7, 30),
    eastAsianAt(0x27E6, 37, kEvenOnly), eastAsianAt(0x27EC, 30), eastAsianAt(0x2983, 37, kEvenOnly),
    eastAsianAt(0x2999, 30), eastAsianAt(0x29D8, 37, kEvenOnly), eastAsianAt(0x29DC, 30),
    eastAsianAt(0x29FC, 37, kEvenOnly), eastAsianAt(0x29FE, 30), eastAsianAt(0x2C00, 37, kEvenOnly),
    eastAsianAt(0x2C2F, 30), eastAsianAt(0x2C30, 37, kEvenOnly), eastAsianAt(0x2C5F, 30),
    eastAsianAt(0x2C80, 37, kEvenOnly), eastAsianAt(0x2CE5, 30), eastAsianAt(0x2CF9, 37, kEvenOnly),
    eastAsianAt(0x2CFD, 30), eastAsianAt(0x2CFE, 37, kEvenOnly), eastAsianAt(0x2D26, 30),
    eastAsianAt(0x2D30, 37, kEvenOnly), eastAsianAt(0x2D66, 30), eastAsianAt(0x2D6F, 37, kEvenOnly),
    eastAsianAt(0x2D70, 30), eastAsianAt(0x2D80, 37, kEvenOnly), eastAsianAt(0x2D97, 30),
    eastAsianAt(0x2DA0, 37, kEvenOnly), eastAsianAt(0x2DA7, 30), eastAsianAt(0x2DA8, 37, kEvenOnly),
    eastAsianAt(0x2DAF, 30), eastAsianAt(0x2DB0, 37, kEvenOnly), eastAsianAt(0x2DB7, 30),
    eastAsianAt(0x2DB8, 37, kEvenOnly), eastAsianAt(0x2DBF, 30), eastAsianAt(0x2DC0, 37, kEvenOnly),
    eastAsianAt(0x2DC7, 30), eastAsianAt(0x2DC8, 37, kEvenOnly), eastAsianAt(0x2DCF, 30),
    eastAsianAt(0x2DD0, 37, kEvenOnly), eastAsianAt(0x2DD7, 30), eastAsianAt(0x2DD8, 37, kEvenOnly),
    eastAsianAt(0x2DDF, 30), eastAsianAt(0x2E00, 37, kEvenOnly), eastAsianAt(0x2E18, 30),
    eastAsianAt(0x2E1C, 37, kEvenOnly), eastAsianAt(0x2E1E, 30), eastAsianAt(0x3000, 24),
    eastAsianAt(0x3001, 11), eastAsianAt(0x3002, 13), eastAsianAt(0x3003, 30),
    eastAsianAt(0x3005, 25), eastAsianAt(0x3006, 30), eastAsianAt(0x3008, 7),
    eastAsianAt(0x3009, 10), eastAsianAt(0x300A, 7), eastAsianAt(0x300B, 10),
    eastAsianAt(0x300C, 5), eastAsianAt(0x300D, 8), eastAsianAt(0x300E, 5),
    eastAsianAt(0x300F, 8), eastAsianAt(0x3010, 7), eastAsianAt(0x3011, 10),
    eastAsianAt(0x3012, 30), eastAsianAt(0x3014, 7), eastAsianAt(0x3015, 10),
    eastAsianAt(0x3016, 7), eastAsianAt(0x3017, 10), eastAsianAt(0x3018, 7),
    eastAsianAt(0x3019, 10), eastAsianAt(0x301A, 7), eastAsianAt(0x301B, 10),
    eastAsianAt(0x301C, 17), eastAsianAt(0x301D, 7), eastAsianAt(0x301E, 10),
    eastAsianAt(0x3020, 30), eastAsianAt(0x303B, 25), eastAsianAt(0x303C, 30),
    eastAsianAt(0x3040, 28), eastAsianAt(0x3041, 27), eastAsianAt(0x3042, 28),
    eastAsianAt(0x3043, 27), eastAsianAt(0x3044, 28), eastAsianAt(0x3045, 27),
    eastAsianAt(0x3046, 28), eastAsianAt(0x3047, 27), eastAsianAt(0x3048, 28),
    eastAsianAt(0x3049, 27), eastAsianAt(0x304A, 28), eastAsianAt(0x3063, 27),
    eastAsianAt(0x3064, 28), eastAsianAt(0x3083, 27), eastAsianAt(0x3084, 28),
    eastAsianAt(0x3085, 27), eastAsianAt(0x3086, 28), eastAsianAt(0x3087, 27),
    eastAsianAt(0x3088, 28), eastAsianAt(0x308E, 27), eastAsianAt(0x308F, 28),
    eastAsianAt(0x3095, 27), eastAsianAt(0x3097, 28), eastAsianAt(0x309D, 25),
    eastAsianAt(0x309F, 28), eastAsianAt(0x30A0, 16), eastAsianAt(0x30A1, 27),
    eastAsianAt(0x30A2, 29), eastAsianAt(0x30A3, 27), eastAsianAt(0x30A4, 29),
    eastAsianAt(0x30A5, 27), eastAsianAt(0x30A6, 29), eastAsianAt(0x30A7, 27),
    eastAsianAt(0x30A8, 29), eastAsianAt(0x30A9, 27), eastAsianAt(0x30AA, 29),
    eastAsianAt(0x30C3, 27), eastAsianAt(0x30C4, 29), eastAsianAt(0x30E3, 27),
    eastAsianAt(0x30E4, 29), eastAsianAt(0x30E5, 27), eastAsianAt(0x30E6, 29),
    eastAsianAt(0x30E7, 27), eastAsianAt(0x30E8, 29), eastAsianAt(0x30EE, 27),
    eastAsianAt(0x30EF, 29), eastAsianAt(0x30F5, 27), eastAsianAt(0x30F7, 29),
    eastAsianAt(0x30FB, 19), eastAsianAt(0x30FC, 26), eastAsianAt(0x30FD, 25),
    eastAsianAt(0x30FF, 29), eastAsianAt(0x3100, 30), eastAsianAt(0x31F0, 27),
    eastAsianAt(0x3200, 30), eastAsianAt(0xA800, 37, kEvenOnly), eastAsianAt(0xA802, 30),
    eastAsianAt(0xA803, 37, kEvenOnly), eastAsianAt(0xA806, 30), eastAsianAt(0xA807, 37, kEvenOnly),
    eastAsianAt(0xA80B, 30), eastAsianAt(0xA80C, 37, kEvenOnly), eastAsianAt(0xA823, 30),
    eastAsianAt(0xFB00, 37, kEvenOnly), eastAsianAt(0xFE10, 30), eastAsianAt(0xFE17, 7, kOddOnly),
    eastAsianAt(0xFE18, 10, kOddOnly), eastAsianAt(0xFE19, 30), eastAsianAt(0xFE1A, 37, kEvenOnly),
    eastAsianAt(0xFE20, 30), eastAsianAt(0xFE30, 21, kOddOnly), eastAsianAt(0xFE32, 30),
    eastAsianAt(0xFE35, 6, kOddOnly), eastAsianAt(0xFE36, 9, kOddOnly), eastAsianAt(0xFE37, 7, kOddOnly),
    eastAsianAt(0xFE38, 10, kOddOnly), eastAsianAt(0xFE39, 7, kOddOnly), eastAsianAt(0xFE3A, 10, kOddOnly),
    eastAsianAt(0xFE3B, 7, kOddOnly), eastAsianAt(0xFE3C, 10, kOddOnly), eastAsianAt(0xFE3D, 7, kOddOnly),
    eastAsianAt(0xFE3E, 10, kOddOnly), eastAsianAt(0xFE3F, 7, kOddOnly), eastAsianAt(0xFE40, 10, kOddOnly),
    eastAsianAt(0xFE41, 5, kOddOnly), eastAsianAt(0xFE42, 8, kOddOnly), eastAsianAt(0xFE43, 5, kOddOnly),
    eastAsianAt(0xFE44, 8, kOddOnly), eastAsianAt(0xFE45, 30), eastAsianAt(0xFE47, 7, kOddOnly),
    eastAsianAt(0xFE48, 10, kOddOnly), eastAsianAt(0xFE49, 30), eastAsianAt(0xFE53, 37, kEvenOnly),
    eastAsianAt(0xFE54, 30), eastAsianAt(0xFE67, 37, kEvenOnly), eastAsianAt(0xFE68, 30),
    eastAsianAt(0xFE6C, 37, kEvenOnly), eastAsianAt(0xFEFF, 0), eastAsianAt(0xFF00, 30),
    eastAsianAt(0xFF01, 20), eastAsianAt(0xFF02, 30), eastAsianAt(0xFF04, 22),
    eastAsianAt(0xFF05, 23), eastAsianAt(0xFF06, 30), eastAsianAt(0xFF08, 6),
    eastAsianAt(0xFF09, 9), eastAsianAt(0xFF0A, 30), eastAsianAt(0xFF0C, 12),
    eastAsianAt(0xFF0D, 30), eastAsianAt(0xFF0E, 14), eastAsianAt(0xFF0F, 30),
    eastAsianAt(0xFF10, 31), eastAsianAt(0xFF1A, 18, kEvenOnly), eastAsianAt(0xFF1C, 30),
    eastAsianAt(0xFF1F, 20), eastAsianAt(0xFF20, 30), eastAsianAt(0xFF3B, 7),
    eastAsianAt(0xFF3C, 30), eastAsianAt(0xFF3D, 10), eastAsianAt(0xFF3E, 30),
    eastAsianAt(0xFF5B, 7), eastAsianAt(0xFF5C, 30), eastAsianAt(0xFF5D, 10),
    eastAsianAt(0xFF5E, 27), eastAsianAt(0xFF5F, 6), eastAsianAt(0xFF60, 9),
    eastAsianAt(0xFF61, 37, kEvenOnly), eastAsianAt(0xFF66, 29), eastAsianAt(0xFFA0, 30),
    eastAsianAt(0xFFE0, 23), eastAsianAt(0xFFE1, 22), eastAsianAt(0xFFE2, 30),
    eastAsianAt(0xFFE5, 22), eastAsianAt(0xFFE6, 30), eastAsianAt(0xFFFD, 37, kEvenOnly),
    eastAsianAt(0xFFFE, 30), eastAsianAt(0x10000, 37, kEvenOnly), eastAsianAt(0x20000, 30),
    eastAsianAt(0x2FFFE, 37, kEvenOnly), eastAsianAt(0x30000, 30), eastAsianAt(0x3FFFE, 37, kEvenOnly),
    eastAsianAt(0x110000, 0, kNoRotation),
};
// clang-format on

constexpr uint32_t kEastAsianStartMask = (1u << 21) - 1;
// Also the fallback of eastAsianJustifierClass when an entry does not apply to the rotation of the
// glyph.
constexpr int kEastAsianFullWidthClass = 30;

// Rows of the gap table by class (0 for classes without a row).
constexpr uint8_t kEastAsianGapRow[40] = {0, 0,  0,  0,  2,  3,  3,  3,  4, 4, 4, 5,  5, 6, 6, 7, 12, 13, 8,  7,
                                          9, 10, 11, 12, 13, 14, 14, 14, 2, 2, 2, 15, 0, 0, 0, 0, 1,  1,  16, 9};

// The gap table: row of this glyph's class by row of its neighbour's; the high nibble gives side 0's
// rule, the low nibble side 1's.
constexpr uint8_t kEastAsianGaps[17][17] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x03, 0x07, 0x00, 0x00, 0x00, 0x04, 0x04, 0x30, 0x00, 0x30, 0x10, 0x00, 0x03, 0x03, 0x00},
    {0x00, 0x30, 0x10, 0x07, 0x10, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x00},
    {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x00, 0x10, 0x00},
    {0x00, 0x70, 0x70, 0x70, 0x00, 0x00, 0x00, 0x04, 0x04, 0x70, 0x70, 0x70, 0x70, 0x00, 0x70, 0x70, 0x00},
    {0x00, 0x60, 0x60, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x60, 0x60, 0x60, 0x00, 0x60, 0x60, 0x00},
    {0x00, 0x50, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x00},
    {0x00, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x04, 0x04, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x00},
    {0x00, 0x40, 0x40, 0x40, 0x40, 0x00, 0x00, 0x04, 0x04, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x00},
    {0x00, 0x30, 0x10, 0x40, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x00, 0x10, 0x00},
    {0x00, 0x00, 0x10, 0x07, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x00, 0x10, 0x10, 0x00, 0x10, 0x10, 0x00},
    {0x00, 0x00, 0x10, 0x07, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x00},
    {0x00, 0x30, 0x10, 0x07, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x00},
    {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x00, 0x10, 0x00},
    {0x00, 0x30, 0x10, 0x07, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x00},
    {0x00, 0x20, 0x10, 0x07, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x00},
    {0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
};

// The gap rules a nibble of the gap table selects (1 to 7).
constexpr SpacingRule kEastAsianGapRules[8] = {{},
                                               {0, 0, 0, 2048, 0, 0},
                                               {0, 0, 0, 1024, 0, 0},
                                               {0, 256, 512, 1024, 0, 0},
                                               {1, 0, 512, 512, 1, 1},
                                               {0, 0, 1024, 1024, 0, 0},
                                               {2, 0, 1024, 1024, 2, 2},
                                               {3, 0, 1024, 1024, 3, 3}};

// Minimum 0, optimum 0 and maximum 256, in the order in which JustifierRules::setSpacing fills a
// rule. With 2048 units to one, the gap may grow by an eighth and not shrink.
constexpr SpacingRule kEastAsianBase{-1, 0, 0, 256, 2, 0};

// Punctuation that is not class 3 in both rotations: code point, class for even rotation, for odd.
struct PunctuationWidthEntry {
    // Sixteen bits are enough because no listed character lies above U+FFFF. The search compares
    // it as a wider integer, so a larger code point finds no match instead of wrapping onto an
    // entry.
    uint16_t code;
    // Classes as punctuationWidthClass returns them, 0 to 3. The vertical forms from U+FE17 to
    // U+FE48 have 3 for even rotation, so they count as punctuation only when the rotation is odd.
    uint8_t even, odd;
};
// Must stay in ascending order of code, without duplicates, because it is searched by bisection.
constexpr PunctuationWidthEntry kPunctuationWidths[] = {
    {0x2010, 1, 1}, {0x2018, 0, 0}, {0x2019, 2, 2}, {0x201C, 0, 0}, {0x201D, 2, 2}, {0x3001, 2, 2}, {0x3002, 2, 2},
    {0x3008, 0, 0}, {0x3009, 2, 2}, {0x300A, 0, 0}, {0x300B, 2, 2}, {0x300C, 0, 0}, {0x300D, 2, 2}, {0x300E, 0, 0},
    {0x300F, 2, 2}, {0x3010, 0, 0}, {0x3011, 2, 2}, {0x3014, 0, 0}, {0x3015, 2, 2}, {0x3016, 0, 0}, {0x3017, 2, 2},
    {0x3018, 0, 0}, {0x3019, 2, 2}, {0x301A, 0, 0}, {0x301B, 2, 2}, {0x301D, 0, 0}, {0x301E, 2, 2}, {0x301F, 2, 2},
    {0x30FB, 1, 1}, {0xFE17, 3, 0}, {0xFE18, 3, 2}, {0xFE35, 3, 0}, {0xFE36, 3, 2}, {0xFE37, 3, 0}, {0xFE38, 3, 2},
    {0xFE39, 3, 0}, {0xFE3A, 3, 2}, {0xFE3B, 3, 0}, {0xFE3C, 3, 2}, {0xFE3D, 3, 0}, {0xFE3E, 3, 2}, {0xFE3F, 3, 0},
    {0xFE40, 3, 2}, {0xFE41, 3, 0}, {0xFE42, 3, 2}, {0xFE43, 3, 0}, {0xFE44, 3, 2}, {0xFE47, 3, 0}, {0xFE48, 3, 2},
    {0xFF08, 0, 0}, {0xFF09, 2, 2}, {0xFF0C, 2, 2}, {0xFF0E, 2, 2}, {0xFF1A, 1, 3}, {0xFF1B, 1, 3}, {0xFF3B, 0, 0},
    {0xFF3D, 2, 2}, {0xFF5B, 0, 0}, {0xFF5D, 2, 2}, {0xFF5F, 0, 0}, {0xFF60, 2, 2},
};

}  // namespace

// The tests run from the most to the least special, and the first that fits decides. The index at
// must lie within the text, as text[at] is read without a check. noBreakAfter is only ever set to
// true, never cleared, so the caller has to initialise it.
int spaceJustifierClass(const int32_t* text, int32_t count, int32_t at, int32_t length, bool french,
                        bool* noBreakAfter) {
    const int32_t c = text[at];
    if (c == '\t') return kJustifyTab;
    // Tabs were answered above: what remains of the separators are line breaks.
    if (isSeparatorCharacter(c)) return kJustifyLineBreak;
    // Comes after the tab and line break tests, so a longer cluster that starts with one of those
    // keeps its class. A space joined with a combining mark ends up here as a letter and neither
    // stretches nor hangs like a space.
    if (length > 1) return kJustifyLetter;
    // White space other than U+0020 is fixed in every language, since this is decided before the
    // French rules.
    if (c != ' ') return fonts::isWhiteSpace(c) ? kJustifyFixedSpace : kJustifyLetter;
    // Outside French the neighbours do not matter, and noBreakAfter stays as the caller left it.
    if (!french) return kJustifyOrdinarySpace;
    // At the end of the text -1 stands for the missing character; it equals none of the signs
    // below, so a last space stays ordinary unless it follows U+00AB.
    const int32_t next = at + 1 < count ? text[at + 1] : -1;
    int justifyClass = kJustifyOrdinarySpace;
    // The character before the space is tested first and wins over the one after it: a space
    // between U+00AB and "!" becomes fixed (6), not narrow (7).
    if (at > 0 && text[at - 1] == 0xAB) {
        justifyClass = kJustifyFixedSpace;
    } else if (next == ';' || next == '!' || next == '?') {
        // In "Oui !" the space at index 3 sees "!" next, so it gets class 7 and binds to the sign.
        justifyClass = kJustifyNarrowSpace;
    } else if (next == ':' || next == 0xBB) {
        justifyClass = kJustifyFixedSpace;
    }
    // Each French special case binds the space to what follows. That includes the space after
    // U+00AB, which would otherwise let the line end straight after the opening quotation mark.
    // Callers that do not need this pass null.
    if (justifyClass != kJustifyOrdinarySpace && noBreakAfter != nullptr) *noBreakAfter = true;
    return justifyClass;
}

// Finds the table entry whose range holds c, then corrects its class for rotation and cluster
// length. For "A" (0x41) the last start not above it is 0x3A, class 37 for even rotation only: an
// upright glyph gets 37, one of odd rotation 30.
int eastAsianJustifierClass(int32_t c, int32_t length, bool oddRotation) {
    // Answered before the search. The range from 0x2011 gives the same classes, so a change to
    // that range alone does not reach U+2013.
    if (c == 0x2013) return oddRotation ? kEastAsianFullWidthClass : 37;
    // Negative values count as 0 and so get class 0. Cast directly, they would become huge keys
    // and fall into the last range of the table.
    const uint32_t key = static_cast<uint32_t>(std::max(c, 0));
    // Finds the first entry that starts after the key; the one before it covers the key. The mask
    // is needed because the class sits in the high bits and would otherwise dominate the
    // comparison.
    const uint32_t* entry = std::upper_bound(std::begin(kEastAsianClasses), std::end(kEastAsianClasses), key,
                                             [](uint32_t cp, uint32_t e) { return cp < (e & kEastAsianStartMask); });
    // The first entry starts at 0, so an entry before the found one exists for every key. The
    // check protects the step back below should the table ever start higher.
    if (entry == std::begin(kEastAsianClasses)) return 0;
    const uint32_t found = *(entry - 1);
    const uint32_t applies = found >> 21 & 3;
    // No mask is needed, as the class takes all the bits that remain.
    int justifyClass = static_cast<int>(found >> 23);
    // U+FE35, a vertical bracket form, is listed as class 6 for odd rotation only, so an even
    // rotation turns it into 30. An entry with kNoRotation fails for both rotations and gives 30
    // whatever its class.
    if ((applies & (oddRotation ? kOddOnly : kEvenOnly)) == 0) justifyClass = kEastAsianFullWidthClass;
    // A space that carries further characters is treated as Western text: class 37 does not hang
    // at the line end and uses row 1 of the gap table instead of the row for spaces, 16.
    if (length > 1 && justifyClass == 38) justifyClass = 37;
    return justifyClass;
}

// Looks for an exact match, not a range, and takes everything unlisted as 3. U+3001 gives 2 in
// both rotations, while U+FF1A gives 1 for even and 3 for odd.
int punctuationWidthClass(int32_t c, bool oddRotation) {
    const auto* found = std::lower_bound(std::begin(kPunctuationWidths), std::end(kPunctuationWidths), c,
                                         [](const PunctuationWidthEntry& p, int32_t code) { return p.code < code; });
    // The search stops at the first code not below c, which may be the end of the table or a later
    // character, so both have to be ruled out before the entry is used.
    if (found == std::end(kPunctuationWidths) || found->code != c) return 3;
    return oddRotation ? found->odd : found->even;
}

// French spaces hang too.
bool spaceClassHangs(int justifyClass) {
    return justifyClass == kJustifyLineBreak || justifyClass == kJustifyOrdinarySpace ||
           justifyClass == kJustifyFixedSpace || justifyClass == kJustifyNarrowSpace;
}

// Tabs (class 1) are left out and stay measured. Class 24, the ideographic space U+3000, hangs
// only if the caller asks for it.
bool eastAsianClassHangs(int justifyClass, bool trailingIdeographicSpacesHang) {
    return justifyClass == 2 || justifyClass == 38 || (justifyClass == 24 && trailingIdeographicSpacesHang);
}

// Each byte of the gap table describes one gap, with the left glyph's row first and the right
// glyph's second; side only tells which of the two is asking. For U+3001 (class 11, row 5) before
// an ideograph (class 30, row 2) the byte is 0x60: the comma, asking with side 0, gets rule 6, and
// the ideograph, asking with side 1, gets none. Before an opening bracket of class 7 (row 3) it is
// 0x06, and the bracket gets the rule instead.
const SpacingRule* eastAsianGapRule(int thisClass, int neighbourClass, int side) {
    // Classes outside the row table, negative ones included, use row 0. That row and column hold
    // only zeros, so such a class never gets a rule.
    const auto row = [](int justifyClass) {
        return justifyClass >= 0 && justifyClass < static_cast<int>(std::size(kEastAsianGapRow))
                   ? kEastAsianGapRow[justifyClass]
                   : 0;
    };
    // The indices swap with the side so that both glyphs read the same byte. A nibble must not
    // exceed 7, the last index of the rule table.
    const int nibble = side == 0 ? kEastAsianGaps[row(thisClass)][row(neighbourClass)] >> 4
                                 : kEastAsianGaps[row(neighbourClass)][row(thisClass)] & 0xF;
    // Nibble 0 means no rule of its own for this side, and the empty first rule is never handed
    // out. The result points into constant data, so the caller must not free it.
    return nibble != 0 ? &kEastAsianGapRules[nibble] : nullptr;
}

const SpacingRule& eastAsianBaseSpacing() { return kEastAsianBase; }

// Not symmetric: a fixed space refuses tracking on its own side only. Between a letter (0) and a
// fixed space (6) the letter's side is adjustable and the space's is not. Narrow spaces (7) are
// not excluded.
bool spacePairAdjustable(int thisClass, int neighbourClass) {
    return thisClass != kJustifyTab && neighbourClass != kJustifyTab && neighbourClass != kJustifyLineBreak &&
           thisClass != kJustifyFixedSpace;
}

// Here 1 is the tab and 2 the line breaks of the East Asian table. A break counts only as the
// neighbour: (30, 2) is false, but (2, 30) is true.
bool eastAsianPairAdjustable(int thisClass, int neighbourClass) {
    return neighbourClass != 1 && neighbourClass != 2 && thisClass != 1;
}

}  // namespace lumio::text
