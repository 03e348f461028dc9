#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumio {

// One variable-length code: its bits (the low `length` bits of `code`, most significant first) and,
// for coefficient codes, the event it stands for.
struct SparkCode {
    uint16_t code = 0;
    uint8_t length = 0;
    uint8_t last = 0;
    uint8_t run = 0;
    uint8_t level = 0;
};

// A code table: codes[i] codes the value firstValue + i.
struct SparkCodeList {
    const SparkCode* codes = nullptr;
    int32_t count = 0;
    int32_t firstValue = 0;

    [[nodiscard]] bool contains(int32_t value) const { return value >= firstValue && value < firstValue + count; }
    [[nodiscard]] const SparkCode& operator[](int32_t value) const { return codes[value - firstValue]; }
};

// Macroblock types as the macroblock layer numbers them.
enum class SparkMacroblockType : int32_t {
    kInter = 0,
    kInterWithQuantiser = 1,
    kInterFourVectors = 2,
    kIntra = 3,
    kIntraWithQuantiser = 4,
};

// The five code tables: macroblock type and chroma pattern for intra pictures (value 4 x (type - 3) +
// pattern, 8 = stuffing) and for predicted pictures (4 x type + pattern, 20 = stuffing), the luma
// coded-block pattern (bit 3 = the top-left block), motion vector differences in half pixels
// (-32..31) and coefficient events (0..57 not last, 58..101 last, 102 = escape).
const SparkCodeList& sparkIntraMcbpcCodes();
const SparkCodeList& sparkInterMcbpcCodes();
const SparkCodeList& sparkCbpyCodes();
const SparkCodeList& sparkMvdCodes();
const SparkCodeList& sparkCoefficientCodes();

inline constexpr int32_t kSparkIntraStuffing = 8;
inline constexpr int32_t kSparkInterStuffing = 20;
inline constexpr int32_t kSparkCoefficientEscape = 102;
inline constexpr uint16_t kSparkEscapeCode = 0b0000011;
inline constexpr int32_t kSparkEscapeCodeBits = 7;

// The coefficient code of the event (last, run, |level|), or -1 when the event needs the escape.
int32_t sparkCoefficientCodeOf(int32_t last, int32_t run, int32_t magnitude);

// The order coefficients are sent in: scan position to raster index (8 x row + column).
extern const uint8_t kSparkZigzag[64];

// A decoding table over one code table, looked up with the next 32 bits of the stream: the first
// table takes up to kSparkRootBits bits and resolves every code no longer in one lookup; an entry
// that starts a longer code names a second table for the bits after those.
inline constexpr int32_t kSparkRootBits = 9;

class SparkCodeTree {
public:
    struct Entry {
        int16_t value = 0;
        uint8_t length = 0;       // the code's whole length; 0: no code ends in this entry
        uint8_t undecodable = 0;  // for no code: how many of the bits show that no code starts so
        uint16_t next = 0;        // the second table's first entry; 0: none (the first table starts at 0)
    };

    explicit SparkCodeTree(const SparkCodeList& list);

    // The entry of the code that starts the bits (the first in the most significant bit).
    [[nodiscard]] const Entry& lookup(uint32_t bits) const {
        const Entry& first = entries_[bits >> (32 - rootBits_)];
        if (first.next == 0) return first;
        return entries_[first.next + ((bits << rootBits_) >> (32 - restBits_))];
    }

private:
    int32_t rootBits_ = 0;
    int32_t restBits_ = 0;  // the longest code's bits after the first table's
    std::vector<Entry> entries_;
};

// Every coefficient event that has a table code, decoded in one lookup of the next kSparkEventBits
// bits (the longest code and its sign bit): 16 bits an entry, so that the table stays in the first
// level cache. `length` (code and sign) is 0 where the bits start the escape or no code.
class SparkTableEvent {
public:
    constexpr SparkTableEvent() = default;
    constexpr SparkTableEvent(int32_t level, int32_t run, int32_t last, int32_t length)
        : bits_(static_cast<uint16_t>(static_cast<uint32_t>(level) << 11 | static_cast<uint32_t>(run) << 5 |
                                      static_cast<uint32_t>(last) << 4 | static_cast<uint32_t>(length))) {}

    [[nodiscard]] constexpr uint32_t length() const { return bits_ & 15u; }
    [[nodiscard]] constexpr bool last() const { return (bits_ & 16u) != 0; }
    [[nodiscard]] constexpr int32_t run() const { return (bits_ >> 5) & 63; }
    [[nodiscard]] constexpr int32_t level() const { return static_cast<int16_t>(bits_) >> 11; }

private:
    // The level (-16..15) in bits 11-15, the run in bits 5-10, `last` in bit 4, the length in bits 0-3.
    uint16_t bits_ = 0;
};
inline constexpr int32_t kSparkEventBits = 13;
extern const std::array<SparkTableEvent, 1 << kSparkEventBits> kSparkTableEvents;

// The decoding trees of the five tables, shared by every decoder of the process: the first acquire
// builds them, the release that drops the last reference frees them.
struct SparkDecodingTrees {
    SparkCodeTree intraMcbpc{sparkIntraMcbpcCodes()};
    SparkCodeTree interMcbpc{sparkInterMcbpcCodes()};
    SparkCodeTree cbpy{sparkCbpyCodes()};
    SparkCodeTree mvd{sparkMvdCodes()};
    SparkCodeTree coefficients{sparkCoefficientCodes()};
};

// Null, with no reference taken, when memory runs out.
[[nodiscard]] const SparkDecodingTrees* acquireSparkDecodingTrees();
// Drops one reference; answers the references left.
int32_t releaseSparkDecodingTrees();

}  // namespace lumio
