/*
 * Holds the codes as constant lists and derives from them what the decoder and encoder look up, so
 * both directions follow one set of rows. Writing goes from a value to its list row, with an index
 * from coefficient event to row. Reading uses either the event table, filled at compile time, or
 * the trees, built on the first acquire. The trees are shared under one lock and counted, so each
 * successful acquire needs its own release.
 */
#include "media/video/spark/SparkCodeTables.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <new>

namespace lumio {

namespace {

constexpr SparkCode kIntraMcbpc[] = {
    {0b1, 1},      {0b001, 3},    {0b010, 3},    {0b011, 3},        // intra, chroma patterns 0-3
    {0b0001, 4},   {0b000001, 6}, {0b000010, 6}, {0b000011, 6},     // intra with quantiser change
    {0b000000001, 9},                                               // stuffing
};

// A row's position is the value it codes, so rows cannot be reordered: row 13 is type 3 with
// chroma pattern 1, since 4 x 3 + 1 = 13.
constexpr SparkCode kInterMcbpc[] = {
    {0b1, 1},         {0b0011, 4},        {0b0010, 4},        {0b000101, 6},       // inter
    {0b011, 3},       {0b0000111, 7},     {0b0000110, 7},     {0b000000101, 9},    // inter, quantiser
    {0b010, 3},       {0b0000101, 7},     {0b0000100, 7},     {0b00000101, 8},     // four vectors
    {0b00011, 5},     {0b00000100, 8},    {0b00000011, 8},    {0b0000011, 7},      // intra
    {0b000100, 6},    {0b000000100, 9},   {0b000000011, 9},   {0b000000010, 9},    // intra, quantiser
    {0b000000001, 9},                                                              // stuffing
};

// The position is the pattern itself: row 15, all four luma blocks coded, has the two-bit code 11.
constexpr SparkCode kCbpy[] = {
    {0b0011, 4}, {0b00101, 5}, {0b00100, 5}, {0b1001, 4}, {0b00011, 5}, {0b0111, 4}, {0b000010, 6}, {0b1011, 4},
    {0b00010, 5}, {0b000011, 6}, {0b0101, 4}, {0b1010, 4}, {0b0100, 4}, {0b1000, 4}, {0b0110, 4}, {0b11, 2},
};

// Motion vector difference magnitudes 0..32 in half pixels; every magnitude but 0 is followed by a
// sign bit (1 = negative), and 32 exists only negative.
constexpr SparkCode kMvdMagnitude[33] = {
    {0b1, 1},           {0b01, 2},          {0b001, 3},         {0b0001, 4},
    {0b000011, 6},      {0b0000101, 7},     {0b0000100, 7},     {0b0000011, 7},
    {0b000001011, 9},   {0b000001010, 9},   {0b000001001, 9},   {0b0000010001, 10},
    {0b0000010000, 10}, {0b0000001111, 10}, {0b0000001110, 10}, {0b0000001101, 10},
    {0b0000001100, 10}, {0b0000001011, 10}, {0b0000001010, 10}, {0b0000001001, 10},
    {0b0000001000, 10}, {0b0000000111, 10}, {0b0000000110, 10}, {0b0000000101, 10},
    {0b0000000100, 10}, {0b00000000111, 11}, {0b00000000110, 11}, {0b00000000101, 11},
    {0b00000000100, 11}, {0b00000000011, 11}, {0b00000000010, 11}, {0b000000000011, 12},
    {0b000000000010, 12},
};

// Joins each magnitude's code with its sign bit, so that a difference is read or written as a
// single code. The result is indexed by value + 32, and the loop ends at 31 because +32 has no
// code.
constexpr std::array<SparkCode, 64> mvdCodes() {
    std::array<SparkCode, 64> codes{};
    for (int32_t value = -32; value < 32; ++value) {
        const int32_t magnitude = value < 0 ? -value : value;
        const SparkCode& base = kMvdMagnitude[magnitude];
        SparkCode& code = codes[value + 32];
        if (magnitude == 0) {
            code = base;
        } else {
            // For -3 the base 0001 becomes 00011, 5 bits, in slot 29; +3 becomes 00010 in slot 35.
            code.code = static_cast<uint16_t>(base.code << 1 | (value < 0 ? 1 : 0));
            code.length = static_cast<uint8_t>(base.length + 1);
        }
    }
    return codes;
}

constexpr std::array<SparkCode, 64> kMvd = mvdCodes();

// Coefficient events {code, length, last, run, |level|}; each is followed by a sign bit.
constexpr SparkCode kCoefficients[] = {
    {0x2, 2, 0, 0, 1},    {0xf, 4, 0, 0, 2},    {0x15, 6, 0, 0, 3},   {0x17, 7, 0, 0, 4},
    {0x1f, 8, 0, 0, 5},   {0x25, 9, 0, 0, 6},   {0x24, 9, 0, 0, 7},   {0x21, 10, 0, 0, 8},
    {0x20, 10, 0, 0, 9},  {0x7, 11, 0, 0, 10},  {0x6, 11, 0, 0, 11},  {0x20, 11, 0, 0, 12},
    {0x6, 3, 0, 1, 1},    {0x14, 6, 0, 1, 2},   {0x1e, 8, 0, 1, 3},   {0xf, 10, 0, 1, 4},
    {0x21, 11, 0, 1, 5},  {0x50, 12, 0, 1, 6},  {0xe, 4, 0, 2, 1},    {0x1d, 8, 0, 2, 2},
    {0xe, 10, 0, 2, 3},   {0x51, 12, 0, 2, 4},  {0xd, 5, 0, 3, 1},    {0x23, 9, 0, 3, 2},
    {0xd, 10, 0, 3, 3},   {0xc, 5, 0, 4, 1},    {0x22, 9, 0, 4, 2},   {0x52, 12, 0, 4, 3},
    {0xb, 5, 0, 5, 1},    {0xc, 10, 0, 5, 2},   {0x53, 12, 0, 5, 3},  {0x13, 6, 0, 6, 1},
    {0xb, 10, 0, 6, 2},   {0x54, 12, 0, 6, 3},  {0x12, 6, 0, 7, 1},   {0xa, 10, 0, 7, 2},
    {0x11, 6, 0, 8, 1},   {0x9, 10, 0, 8, 2},   {0x10, 6, 0, 9, 1},   {0x8, 10, 0, 9, 2},
    {0x16, 7, 0, 10, 1},  {0x55, 12, 0, 10, 2}, {0x15, 7, 0, 11, 1},  {0x14, 7, 0, 12, 1},
    {0x1c, 8, 0, 13, 1},  {0x1b, 8, 0, 14, 1},  {0x21, 9, 0, 15, 1},  {0x20, 9, 0, 16, 1},
    {0x1f, 9, 0, 17, 1},  {0x1e, 9, 0, 18, 1},  {0x1d, 9, 0, 19, 1},  {0x1c, 9, 0, 20, 1},
    {0x1b, 9, 0, 21, 1},  {0x1a, 9, 0, 22, 1},  {0x22, 11, 0, 23, 1}, {0x23, 11, 0, 24, 1},
    {0x56, 12, 0, 25, 1}, {0x57, 12, 0, 26, 1},
    {0x7, 4, 1, 0, 1},    {0x19, 9, 1, 0, 2},   {0x5, 11, 1, 0, 3},   {0xf, 6, 1, 1, 1},
    {0x4, 11, 1, 1, 2},   {0xe, 6, 1, 2, 1},    {0xd, 6, 1, 3, 1},    {0xc, 6, 1, 4, 1},
    {0x13, 7, 1, 5, 1},   {0x12, 7, 1, 6, 1},   {0x11, 7, 1, 7, 1},   {0x10, 7, 1, 8, 1},
    {0x1a, 8, 1, 9, 1},   {0x19, 8, 1, 10, 1},  {0x18, 8, 1, 11, 1},  {0x17, 8, 1, 12, 1},
    {0x16, 8, 1, 13, 1},  {0x15, 8, 1, 14, 1},  {0x14, 8, 1, 15, 1},  {0x13, 8, 1, 16, 1},
    {0x18, 9, 1, 17, 1},  {0x17, 9, 1, 18, 1},  {0x16, 9, 1, 19, 1},  {0x15, 9, 1, 20, 1},
    {0x14, 9, 1, 21, 1},  {0x13, 9, 1, 22, 1},  {0x12, 9, 1, 23, 1},  {0x11, 9, 1, 24, 1},
    {0x7, 10, 1, 25, 1},  {0x6, 10, 1, 26, 1},  {0x5, 10, 1, 27, 1},  {0x4, 10, 1, 28, 1},
    {0x24, 11, 1, 29, 1}, {0x25, 11, 1, 30, 1}, {0x26, 11, 1, 31, 1}, {0x27, 11, 1, 32, 1},
    {0x58, 12, 1, 33, 1}, {0x59, 12, 1, 34, 1}, {0x5a, 12, 1, 35, 1}, {0x5b, 12, 1, 36, 1},
    {0x5c, 12, 1, 37, 1}, {0x5d, 12, 1, 38, 1}, {0x5e, 12, 1, 39, 1}, {0x5f, 12, 1, 40, 1},
    {kSparkEscapeCode, kSparkEscapeCodeBits},
};
// The escape's value doubles as its row number, so it has to be the last row, right after the 102
// events.
static_assert(std::size(kCoefficients) == kSparkCoefficientEscape + 1);

// Events that have a code: (last, run, |level|) within these bounds.
constexpr int32_t kMaxRun[2] = {26, 40};
constexpr int32_t kMaxLevel[2] = {12, 3};

// Maps an event to its row in kCoefficients, one array for each value of `last`. The sizes follow
// kMaxRun and kMaxLevel plus one, because runs and levels index them directly; the slots for level
// 0 stay unused. Rows reach 101 at most, which int8_t can hold.
struct CoefficientIndex {
    std::array<int8_t, 27 * 13> notLast{};
    std::array<int8_t, 41 * 4> last{};
};

constexpr CoefficientIndex coefficientIndex() {
    CoefficientIndex index{};
    // Zero is a valid row, so empty slots need -1 to tell them apart.
    index.notLast.fill(-1);
    index.last.fill(-1);
    // Stops before the escape row, whose event fields are all zero and describe no event.
    for (int32_t row = 0; row < kSparkCoefficientEscape; ++row) {
        const SparkCode& code = kCoefficients[row];
        if (code.last != 0) {
            index.last[code.run * 4 + code.level] = static_cast<int8_t>(row);
        } else {
            // Run 2 with level 2 goes to slot 2 x 13 + 2 = 28, which gets row 19.
            index.notLast[code.run * 13 + code.level] = static_cast<int8_t>(row);
        }
    }
    return index;
}

constexpr CoefficientIndex kCoefficientIndex = coefficientIndex();

// Expands each event code, with either sign, over all 13-bit patterns that begin with it, so a
// decoder needs no second step for the sign. The escape is left out: its patterns keep length 0,
// like those of no code, and the caller has to tell the two apart by other means.
constexpr std::array<SparkTableEvent, 1 << kSparkEventBits> tableEvents() {
    std::array<SparkTableEvent, 1 << kSparkEventBits> events{};
    for (int32_t row = 0; row < kSparkCoefficientEscape; ++row) {
        const SparkCode& code = kCoefficients[row];
        const int32_t length = code.length + 1;  // the sign bit follows the code
        for (int32_t sign = 0; sign < 2; ++sign) {
            // The two-bit code 10 with sign 0 gives 100, shifted by 10 to 4096, and fills entries
            // 4096 to 5119 with level 1; sign 1 fills 5120 to 6143 with level -1.
            const int32_t first = (code.code << 1 | sign) << (kSparkEventBits - length);
            for (int32_t entry = first; entry < first + (1 << (kSparkEventBits - length)); ++entry) {
                events[entry] = {sign != 0 ? -code.level : code.level, code.run, code.last, length};
            }
        }
    }
    return events;
}

// Every field fits its bits.
static_assert([] {
    for (int32_t row = 0; row < kSparkCoefficientEscape; ++row) {
        const SparkCode& code = kCoefficients[row];
        // The length bound also keeps the shifts in tableEvents from going negative. A level of 15
        // is the largest whose both signs fit the five signed bits.
        if (code.length + 1 > kSparkEventBits || code.level > 15 || code.run > 63) return false;
    }
    return true;
}());

// Guards both the pointer and the count below, which have to change together.
std::mutex treesLock;
std::unique_ptr<SparkDecodingTrees> sharedTrees;
int32_t treeReferences = 0;

}  // namespace

// constinit guarantees that the table is filled at compile time, so it can be read without a lock
// or an acquire, even while other static objects are being initialised.
constinit const std::array<SparkTableEvent, 1 << kSparkEventBits> kSparkTableEvents = tableEvents();

const uint8_t kSparkZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// The list lives as long as the program and only points at the constant rows, so callers may keep
// the reference. The same holds for the four functions below.
const SparkCodeList& sparkIntraMcbpcCodes() {
    static const SparkCodeList list{kIntraMcbpc, static_cast<int32_t>(std::size(kIntraMcbpc)), 0};
    return list;
}

const SparkCodeList& sparkInterMcbpcCodes() {
    static const SparkCodeList list{kInterMcbpc, static_cast<int32_t>(std::size(kInterMcbpc)), 0};
    return list;
}

const SparkCodeList& sparkCbpyCodes() {
    static const SparkCodeList list{kCbpy, static_cast<int32_t>(std::size(kCbpy)), 0};
    return list;
}

// The first value is -32, so a difference of 0 is found at row 32.
const SparkCodeList& sparkMvdCodes() {
    static const SparkCodeList list{kMvd.data(), static_cast<int32_t>(kMvd.size()), -32};
    return list;
}

// Includes the escape, so reading a code through this list's tree can answer 102, after which the
// event itself still has to be read.
const SparkCodeList& sparkCoefficientCodes() {
    static const SparkCodeList list{kCoefficients, static_cast<int32_t>(std::size(kCoefficients)), 0};
    return list;
}

// The bounds are checked first because a level too large would land in the next run's slots. An
// event inside them can still have no code: run 2 stops at level 4, so level 5 finds the -1 left
// by the fill.
int32_t sparkCoefficientCodeOf(int32_t last, int32_t run, int32_t magnitude) {
    const int32_t l = last != 0 ? 1 : 0;
    if (run < 0 || run > kMaxRun[l] || magnitude < 1 || magnitude > kMaxLevel[l]) return -1;
    return l != 0 ? kCoefficientIndex.last[run * 4 + magnitude] : kCoefficientIndex.notLast[run * 13 + magnitude];
}

// Builds the lookup entries in two passes: the first places the codes, the second gives the
// entries left empty the bit count that readCode uses to tell cut data from invalid data. The
// codes must be prefix-free, otherwise one would overwrite another's entries.
SparkCodeTree::SparkCodeTree(const SparkCodeList& list) {
    int32_t longest = 0;
    for (int32_t i = 0; i < list.count; ++i) longest = std::max<int32_t>(longest, list.codes[i].length);
    // A short list gets a smaller first table: the luma patterns end at 6 bits and need 64
    // entries. The motion vector codes reach 13 bits, which leaves 4 for the second tables.
    rootBits_ = std::min(longest, kSparkRootBits);
    restBits_ = longest - rootBits_;
    entries_.resize(size_t{1} << rootBits_);
    // Each code fills every entry whose bits it starts; a longer code first finds or makes the second
    // table of its first bits.
    for (int32_t i = 0; i < list.count; ++i) {
        const SparkCode& code = list.codes[i];
        if (code.length == 0) continue;
        size_t table = 0;
        int32_t tableBits = rootBits_;
        int32_t bits = code.length;
        uint32_t pattern = code.code;
        if (code.length > rootBits_) {
            bits = code.length - rootBits_;
            // Codes with the same first 9 bits share one second table, made by the first of them.
            Entry& link = entries_[code.code >> bits];
            if (link.next == 0) {
                // The size before growing is where the new table starts. It has to be stored
                // before the resize, which may move the entries and leave link dangling.
                link.next = static_cast<uint16_t>(entries_.size());
                entries_.resize(entries_.size() + (size_t{1} << restBits_));
            }
            // Read again by index, since link may no longer be valid here.
            table = entries_[code.code >> bits].next;
            tableBits = restBits_;
            pattern = code.code & ((1u << bits) - 1);
        }
        // The 11-bit coefficient code 00000000111 has root 1 and remaining bits 11. With 3 bits in
        // the second table it fills entries 6 and 7 of it.
        const size_t first = table + (size_t{pattern} << (tableBits - bits));
        for (size_t entry = first; entry < first + (size_t{1} << (tableBits - bits)); ++entry) {
            entries_[entry].value = static_cast<int16_t>(list.firstValue + i);
            // The whole length, even in a second table, because readCode advances the position by
            // it in one step.
            entries_[entry].length = code.length;
        }
    }
    // An entry with no code: the fewest of its bits that no code starts with.
    auto anyCodeStarts = [&](uint32_t prefix, int32_t bits) {
        // Codes shorter than the prefix can be passed over: one that began this pattern would have
        // filled the entry, and the entry would not be asked about.
        for (int32_t i = 0; i < list.count; ++i) {
            const SparkCode& code = list.codes[i];
            if (code.length >= bits && (uint32_t{code.code} >> (code.length - bits)) == prefix) return true;
        }
        return false;
    };
    // Lengthens the prefix until no code begins with it. For nine zero bits in the intra table the
    // answer is 9, because the stuffing code begins with eight zeros. With 8 bits left readCode
    // therefore reports kDataEnded, with 9 or more kInvalidData.
    auto markUndecodable = [&](Entry& entry, uint32_t pattern, int32_t patternBits) {
        int32_t bits = 1;
        while (bits < patternBits && anyCodeStarts(pattern >> (patternBits - bits), bits)) ++bits;
        entry.undecodable = static_cast<uint8_t>(bits);
    };
    for (uint32_t root = 0; root < (1u << rootBits_); ++root) {
        Entry& entry = entries_[root];
        if (entry.length != 0) continue;
        if (entry.next == 0) {
            markUndecodable(entry, root, rootBits_);
            continue;
        }
        // An entry that links onward is judged through its second table, with the root bits put
        // back in front so that the prefix is tested from the code's first bit.
        for (uint32_t rest = 0; rest < (1u << restBits_); ++rest) {
            Entry& second = entries_[entry.next + rest];
            if (second.length == 0) markUndecodable(second, root << restBits_ | rest, longest);
        }
    }
}

// Building happens under the lock, so callers that arrive together wait and get the same trees.
// The pointer stays valid until the caller's matching release.
const SparkDecodingTrees* acquireSparkDecodingTrees() {
    const std::lock_guard<std::mutex> hold(treesLock);
    if (!sharedTrees) {
        try {
            sharedTrees = std::make_unique<SparkDecodingTrees>();
        } catch (const std::bad_alloc&) {
            // The count has not been raised yet, so the caller owes no release and a later call
            // tries to build again.
            return nullptr;
        }
    }
    ++treeReferences;
    return sharedTrees.get();
}

int32_t releaseSparkDecodingTrees() {
    const std::lock_guard<std::mutex> hold(treesLock);
    // A release with no references left changes nothing and answers 0.
    if (treeReferences > 0 && --treeReferences == 0) sharedTrees.reset();
    return treeReferences;
}

}  // namespace lumio
