#pragma once

#include <cstdint>

namespace lumio::fonts {

// Unicode 7.0 character properties, numbered as the composer uses them. Pure functions over
// constant tables.

// A property table: sorted entries, each the first code point of a range (bits 0-20) with its
// value (bits 21-31), ending in a sentinel at 0x110000. The counts of entries starting below 128
// and below 256 narrow the search of ASCII and Latin-1 code points.
struct RangeTable {
    const uint32_t* entries;
    uint32_t countBelow128;
    uint32_t countBelow256;
    uint32_t count;
};

// The value of the range holding cp, 0 when none.
[[nodiscard]] uint32_t rangeValue(const uint32_t* entries, uint32_t countBelow128, uint32_t countBelow256,
                                  uint32_t count, int32_t cp);
// Binary search of n ascending entries for the one whose masked value equals key; fallback when none.
[[nodiscard]] uint32_t maskedFind(const uint32_t* entries, uint32_t n, uint32_t mask, uint32_t key, uint32_t fallback);

// 8 * major class + letter index: Cc 9 ... Zs 59 (see the enumeration in the generator).
[[nodiscard]] int generalCategory(int32_t cp);
[[nodiscard]] bool isNonspacingMark(int32_t cp);
// 0 Other ... 12 Regional_Indicator; 13 spacing virama, 14 virama, 15 Indic consonant.
[[nodiscard]] int graphemeClass(int32_t cp);
// OP 0 ... CJ 39.
[[nodiscard]] int lineBreakClass(int32_t cp);
// ExtendNumLet 0 ... Regional_Indicator 16.
[[nodiscard]] int wordBreakClass(int32_t cp);
// AL 0 ... RLI 22.
[[nodiscard]] int bidiClass(int32_t cp);
// A 0, F 1, H 2, Na 3, N 4, W 5.
[[nodiscard]] int eastAsianWidth(int32_t cp);
// U 0, C 1, T 2, D 3, L 4, R 5.
[[nodiscard]] int joiningType(int32_t cp);
// Script code 1-125; 254 for Common and Inherited.
[[nodiscard]] int script(int32_t cp);
// The ISO 15924 code of a script code, null for codes outside 1-125.
[[nodiscard]] const char* scriptCodeName(int code);
[[nodiscard]] bool isWhiteSpace(int32_t cp);
[[nodiscard]] bool isIgnorable(int32_t cp);
[[nodiscard]] bool isVariationSelector(int32_t cp);
[[nodiscard]] int32_t mirror(int32_t cp);
// 0 for a non-bracket; 2k opening, 2k + 1 closing bracket of pair k.
[[nodiscard]] int pairedBracket(int32_t cp);
// The BMP character whose canonical decomposition is the sequence, or the Hangul composition; -1.
[[nodiscard]] int32_t compose(const int32_t* sequence, int count);

// Case mapping conditions.
constexpr int kTurkicCasing = 1;
constexpr int kCapitalSharpS = 2;
constexpr int kGreekIotaAsTitlecase = 4;
// Full case mapping of cp into out (room for 3); the number of code points written.
int toUpper(int32_t cp, int conditions, int32_t* out);
int toLower(int32_t cp, int conditions, int32_t* out);

// The code point at position of a UTF-16 array, advancing position: -1 at the end, -2 (after the
// surrogate and the low surrogates that follow it) for a lone surrogate.
[[nodiscard]] int32_t nextCodePoint(const uint16_t* units, int32_t& position, int32_t end);

}  // namespace lumio::fonts
