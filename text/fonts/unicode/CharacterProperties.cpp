#include "text/fonts/unicode/CharacterProperties.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace lumio::fonts {

namespace {

struct Composition {
    uint32_t sequence[4];
    uint32_t length;
    uint32_t composed;
};

struct CaseRun {
    uint32_t start;
    uint32_t count;
    uint32_t stride;
    int32_t delta;
};

struct SpecialCasing {
    uint32_t cp;
    uint32_t upper[3];
    uint32_t upperLength;
    uint32_t title[3];
    uint32_t titleLength;
    uint32_t lower[3];
    uint32_t lowerLength;
};

#include "text/fonts/unicode/UnicodeTables.inc"

constexpr uint32_t kCodePointMask = 0x1FFFFF;
constexpr int kAlternatingUpperFirst = 1;
constexpr int kAlternatingLowerFirst = 2;
constexpr int kLu = 21;
constexpr int kLl = 17;
constexpr int kMn = 27;
constexpr int32_t kHangulFirst = 0xAC00;
constexpr int32_t kHangulLast = 0xD7A3;
constexpr int kHangulLV = 8;
constexpr int kHangulLVT = 9;
constexpr int kLineBreakH2 = 21;
constexpr int kLineBreakH3 = 22;

// The values of a property's code points in ascending order, from its ranges.
class RangeWalk {
public:
    constexpr explicit RangeWalk(const RangeTable& ranges) : ranges_(ranges) {}
    // The value of cp, which is not below the code point asked before.
    constexpr uint16_t valueAt(uint32_t cp) {
        while (entry_ + 1 < ranges_.count && (ranges_.entries[entry_ + 1] & kCodePointMask) <= cp) ++entry_;
        const bool held = ranges_.count > 0 && (ranges_.entries[entry_] & kCodePointMask) <= cp;
        return held ? static_cast<uint16_t>(ranges_.entries[entry_] >> 21) : 0;
    }

private:
    const RangeTable& ranges_;
    uint32_t entry_ = 0;
};

// A property's ranges with the values of the code points below 256 one per code point, made when
// compiled: Latin text, most of what is composed, is looked up without a search.
struct PropertyTable {
    RangeTable ranges;
    std::array<uint16_t, 256> latin1;
};

constexpr PropertyTable withLatin1Values(const RangeTable& ranges) {
    PropertyTable table{ranges, {}};
    RangeWalk walk(ranges);
    for (uint32_t cp = 0; cp < table.latin1.size(); ++cp) table.latin1[cp] = walk.valueAt(cp);
    return table;
}

constexpr PropertyTable kGeneralCategories = withLatin1Values(kGeneralCategoryRanges);
constexpr PropertyTable kGraphemeClasses = withLatin1Values(kGraphemeRanges);
constexpr PropertyTable kBreakClasses = withLatin1Values(kBreakRanges);
constexpr PropertyTable kBidiClasses = withLatin1Values(kBidiRanges);
constexpr PropertyTable kEastAsianWidths = withLatin1Values(kEastAsianWidthRanges);
constexpr PropertyTable kJoiningTypes = withLatin1Values(kJoiningRanges);
constexpr PropertyTable kScripts = withLatin1Values(kScriptRanges);

// The values of a property's Basic Multilingual Plane in two stages, so that a code point costs two
// reads instead of a search of the ranges: the block of 128 code points holding it names a row of
// 128 values. Blocks with the same values share one row (most blocks hold one value throughout);
// a row is found again by a hash of its values, then compared whole.
class PlaneValues {
public:
    explicit PlaneValues(const RangeTable& ranges) {
        RangeWalk walk(ranges);
        for (uint32_t block = 0; block < kBlocks; ++block) {
            uint16_t* values = rows_.data() + rowCount_ * kBlockSize;
            uint64_t hash = 0xCBF29CE484222325;
            for (uint32_t k = 0; k < kBlockSize; ++k) {
                values[k] = walk.valueAt(block * kBlockSize + k);
                hash = (hash ^ values[k]) * 0x100000001B3;
            }
            uint32_t row = 0;
            while (row < rowCount_ && (rowHashes_[row] != hash ||
                                       !std::equal(values, values + kBlockSize, rows_.data() + row * kBlockSize))) {
                ++row;
            }
            if (row == rowCount_) rowHashes_[rowCount_++] = hash;
            rowOf_[block] = static_cast<uint16_t>(row);
        }
    }

    // cp below 0x10000.
    [[nodiscard]] uint32_t valueOf(uint32_t cp) const {
        return rows_[rowOf_[cp / kBlockSize] * kBlockSize + cp % kBlockSize];
    }

private:
    static constexpr uint32_t kPlaneSize = 0x10000;
    static constexpr uint32_t kBlockSize = 128;
    static constexpr uint32_t kBlocks = kPlaneSize / kBlockSize;
    std::array<uint16_t, kBlocks> rowOf_{};
    std::array<uint64_t, kBlocks> rowHashes_{};
    uint32_t rowCount_ = 0;
    // Room for every block's own row; only the rows in use are ever touched.
    std::array<uint16_t, kPlaneSize> rows_{};
};

// The value of cp in one property: Latin-1 from the compiled values, the rest of the first plane
// from the two-stage values made at the first such look-up, the other planes by a search.
template <const PropertyTable& table>
uint32_t lookup(int32_t cp) {
    const auto code = static_cast<uint32_t>(cp);
    if (code < table.latin1.size()) return table.latin1[code];
    if (code < 0x10000) {
        static const PlaneValues plane(table.ranges);
        return plane.valueOf(code);
    }
    const RangeTable& ranges = table.ranges;
    return rangeValue(ranges.entries, ranges.countBelow128, ranges.countBelow256, ranges.count, cp);
}

bool isHangulSyllable(int32_t cp) { return cp >= kHangulFirst && cp <= kHangulLast; }
bool isLvSyllable(int32_t cp) { return (cp - kHangulFirst) % 28 == 0; }

struct Span {
    int32_t first, last;
};

// Whether cp lies in one of the spans, which are disjoint and in ascending order: the search ends at
// the first span that starts past cp (at once for the Latin letters of most text).
bool inSpans(const Span* spans, size_t count, int32_t cp) {
    for (size_t i = 0; i < count && cp >= spans[i].first; ++i) {
        if (cp <= spans[i].last) return true;
    }
    return false;
}

constexpr Span kWhiteSpace[] = {{0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},
                                {0x1680, 0x1680}, {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F},
                                {0x205F, 0x205F}, {0x3000, 0x3000}};
constexpr Span kIgnorable[] = {{0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
                               {0x17B4, 0x17B5},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
                               {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
                               {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE00FF},
                               {0xE01F0, 0xE0FFF}};
constexpr Span kVariationSelectors[] = {{0x180B, 0x180D}, {0xFE00, 0xFE0F}, {0xE0100, 0xE01EF}};

// Second member of the pair whose first is cp in a table sorted by first member; -1 when none.
int64_t pairValue(const uint32_t (*pairs)[2], size_t count, int32_t cp) {
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        size_t mid = (low + high) / 2;
        if (pairs[mid][0] == static_cast<uint32_t>(cp)) return pairs[mid][1];
        if (pairs[mid][0] < static_cast<uint32_t>(cp)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return -1;
}

}  // namespace

uint32_t rangeValue(const uint32_t* entries, uint32_t countBelow128, uint32_t countBelow256, uint32_t count,
                    int32_t cp) {
    if (cp < 0 || count == 0) return 0;
    // The search window: the entries that can hold cp.
    uint32_t low = 0;
    uint32_t high = count;
    if (cp < 128) {
        high = countBelow128;
    } else if (cp < 256) {
        low = countBelow128 > 0 ? countBelow128 - 1 : 0;
        high = countBelow256;
    } else {
        low = countBelow256 > 0 ? countBelow256 - 1 : 0;
    }
    // The last entry in [low, high) starting at or below cp.
    if (high == 0 || (entries[low] & kCodePointMask) > static_cast<uint32_t>(cp)) return 0;
    while (high - low > 1) {
        uint32_t mid = (low + high) / 2;
        if ((entries[mid] & kCodePointMask) <= static_cast<uint32_t>(cp)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return entries[low] >> 21;
}

uint32_t maskedFind(const uint32_t* entries, uint32_t n, uint32_t mask, uint32_t key, uint32_t fallback) {
    uint32_t low = 0;
    uint32_t high = n;
    while (low < high) {
        uint32_t mid = (low + high) / 2;
        uint32_t value = entries[mid] & mask;
        if (value == key) return entries[mid];
        if (value < key) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return fallback;
}

int generalCategory(int32_t cp) {
    int value = static_cast<int>(lookup<kGeneralCategories>(cp));
    if (value == kAlternatingUpperFirst) return cp % 2 == 0 ? kLu : kLl;
    if (value == kAlternatingLowerFirst) return cp % 2 == 0 ? kLl : kLu;
    return value;
}

bool isNonspacingMark(int32_t cp) { return generalCategory(cp) == kMn; }

int graphemeClass(int32_t cp) {
    if (isHangulSyllable(cp)) return isLvSyllable(cp) ? kHangulLV : kHangulLVT;
    return static_cast<int>(lookup<kGraphemeClasses>(cp));
}

int lineBreakClass(int32_t cp) {
    if (isHangulSyllable(cp)) return isLvSyllable(cp) ? kLineBreakH2 : kLineBreakH3;
    return static_cast<int>(lookup<kBreakClasses>(cp) & 0x3F);
}

int wordBreakClass(int32_t cp) { return static_cast<int>(lookup<kBreakClasses>(cp) >> 6); }
int bidiClass(int32_t cp) { return static_cast<int>(lookup<kBidiClasses>(cp)); }
int eastAsianWidth(int32_t cp) { return static_cast<int>(lookup<kEastAsianWidths>(cp)); }
int joiningType(int32_t cp) { return static_cast<int>(lookup<kJoiningTypes>(cp)); }
int script(int32_t cp) { return static_cast<int>(lookup<kScripts>(cp)); }

const char* scriptCodeName(int code) {
    if (code < 1 || code > static_cast<int>(std::size(kScriptCodes))) return nullptr;
    return kScriptCodes[code - 1];
}

bool isWhiteSpace(int32_t cp) { return inSpans(kWhiteSpace, std::size(kWhiteSpace), cp); }
bool isIgnorable(int32_t cp) { return inSpans(kIgnorable, std::size(kIgnorable), cp); }
bool isVariationSelector(int32_t cp) { return inSpans(kVariationSelectors, std::size(kVariationSelectors), cp); }

namespace {

// A bit for each block of 32 code points of the first plane that holds a character with a mirror,
// made when compiled: the characters of most text are in none, and their search is not needed.
constexpr std::array<uint64_t, 0x10000 / 32 / 64> kMirroredBlocks = [] {
    std::array<uint64_t, 0x10000 / 32 / 64> blocks{};
    for (const auto& pair : kMirrors) {
        if (pair[0] < 0x10000) blocks[pair[0] / 32 / 64] |= uint64_t{1} << (pair[0] / 32 % 64);
    }
    return blocks;
}();

}  // namespace

int32_t mirror(int32_t cp) {
    const auto code = static_cast<uint32_t>(cp);
    if (code < 0x10000 && !((kMirroredBlocks[code / 32 / 64] >> (code / 32 % 64)) & 1)) return cp;
    int64_t mirrored = pairValue(kMirrors, std::size(kMirrors), cp);
    return mirrored < 0 ? cp : static_cast<int32_t>(mirrored);
}

int pairedBracket(int32_t cp) {
    int64_t number = pairValue(kBrackets, std::size(kBrackets), cp);
    return number < 0 ? 0 : static_cast<int>(number);
}

int32_t compose(const int32_t* sequence, int count) {
    if (count >= 1 && count <= 4) {
        // Binary search of the sorted sequences.
        size_t low = 0;
        size_t high = std::size(kCompositions);
        while (low < high) {
            size_t mid = (low + high) / 2;
            const Composition& c = kCompositions[mid];
            int order = 0;
            for (int i = 0; i < 4 && order == 0; ++i) {
                uint32_t wanted = i < count ? static_cast<uint32_t>(sequence[i]) : 0;
                uint32_t have = c.sequence[i];
                order = have < wanted ? -1 : (have > wanted ? 1 : 0);
            }
            if (order == 0 && c.length == static_cast<uint32_t>(count)) return static_cast<int32_t>(c.composed);
            if (order < 0 || (order == 0 && c.length < static_cast<uint32_t>(count))) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
    }
    // Hangul: L + V, LV + T, or L + V + T.
    auto isL = [](int32_t c) { return c >= 0x1100 && c <= 0x1112; };
    auto isV = [](int32_t c) { return c >= 0x1161 && c <= 0x1175; };
    auto isT = [](int32_t c) { return c >= 0x11A7 && c <= 0x11C2; };
    if (count == 2 && isL(sequence[0]) && isV(sequence[1])) {
        return kHangulFirst + (sequence[0] - 0x1100) * 588 + (sequence[1] - 0x1161) * 28;
    }
    if (count == 2 && sequence[0] >= kHangulFirst && sequence[0] < kHangulFirst + 11172 && isLvSyllable(sequence[0]) &&
        isT(sequence[1])) {
        return sequence[0] + (sequence[1] - 0x11A7);
    }
    if (count == 3 && isL(sequence[0]) && isV(sequence[1]) && isT(sequence[2])) {
        return kHangulFirst + (sequence[0] - 0x1100) * 588 + (sequence[1] - 0x1161) * 28 + (sequence[2] - 0x11A7);
    }
    return -1;
}

int32_t nextCodePoint(const uint16_t* units, int32_t& position, int32_t end) {
    if (position >= end) return -1;
    uint16_t unit = units[position];
    if (unit < 0xD800 || unit > 0xDFFF) {
        ++position;
        return unit;
    }
    if (unit <= 0xDBFF && position + 1 < end && units[position + 1] >= 0xDC00 && units[position + 1] <= 0xDFFF) {
        int32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (units[position + 1] - 0xDC00);
        position += 2;
        return cp;
    }
    // A lone surrogate: skip it and the low surrogates that follow.
    ++position;
    while (position < end && units[position] >= 0xDC00 && units[position] <= 0xDFFF) ++position;
    return -2;
}

namespace {

const SpecialCasing* specialCasing(int32_t cp) {
    size_t low = 0;
    size_t high = std::size(kSpecialCasing);
    while (low < high) {
        size_t mid = (low + high) / 2;
        if (kSpecialCasing[mid].cp == static_cast<uint32_t>(cp)) return &kSpecialCasing[mid];
        if (kSpecialCasing[mid].cp < static_cast<uint32_t>(cp)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return nullptr;
}

template <size_t N>
int32_t simpleMapping(const CaseRun (&runs)[N], int32_t cp) {
    size_t low = 0;
    size_t high = N;
    while (low < high) {
        size_t mid = (low + high) / 2;
        if (runs[mid].start <= static_cast<uint32_t>(cp)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    if (low == 0) return cp;
    const CaseRun& run = runs[low - 1];
    uint32_t offset = static_cast<uint32_t>(cp) - run.start;
    if (offset % run.stride != 0 || offset / run.stride >= run.count) return cp;
    return cp + run.delta;
}

int writeSequence(const uint32_t* sequence, uint32_t length, int32_t* out) {
    for (uint32_t i = 0; i < length; ++i) out[i] = static_cast<int32_t>(sequence[i]);
    return static_cast<int>(length);
}

// The Greek letters with iota subscript (and U+0345) that map one to one under kGreekIotaAsTitlecase.
bool isGreekWithIota(int32_t cp) {
    constexpr Span kSpans[] = {{0x0345, 0x0345}, {0x1F80, 0x1FAF}, {0x1FB2, 0x1FB4}, {0x1FB7, 0x1FB7},
                               {0x1FBC, 0x1FBC}, {0x1FC2, 0x1FC4}, {0x1FC7, 0x1FC7}, {0x1FCC, 0x1FCC},
                               {0x1FF2, 0x1FF4}, {0x1FF7, 0x1FF7}, {0x1FFC, 0x1FFC}};
    return inSpans(kSpans, std::size(kSpans), cp);
}

}  // namespace

int toUpper(int32_t cp, int conditions, int32_t* out) {
    if ((conditions & kTurkicCasing) && cp == 0x0069) {
        out[0] = 0x0130;
        return 1;
    }
    if ((conditions & kCapitalSharpS) && cp == 0x00DF) {
        out[0] = 0x1E9E;
        return 1;
    }
    if ((conditions & kGreekIotaAsTitlecase) && isGreekWithIota(cp)) {
        out[0] = simpleMapping(kTitleRuns, cp);
        return 1;
    }
    if (const SpecialCasing* special = specialCasing(cp)) return writeSequence(special->upper, special->upperLength, out);
    out[0] = simpleMapping(kUpperRuns, cp);
    return 1;
}

int toLower(int32_t cp, int conditions, int32_t* out) {
    if (conditions & kTurkicCasing) {
        if (cp == 0x0049) {
            out[0] = 0x0131;
            return 1;
        }
        if (cp == 0x0130) {
            out[0] = 0x0069;
            return 1;
        }
    }
    if (const SpecialCasing* special = specialCasing(cp)) return writeSequence(special->lower, special->lowerLength, out);
    out[0] = simpleMapping(kLowerRuns, cp);
    return 1;
}

}  // namespace lumio::fonts
