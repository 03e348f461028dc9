#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vexcore {

// Whether a byte ends a plain run (see plainJsonRunEnd).
inline constexpr std::array<bool, 256> kEndsPlainJsonRun = [] {
    std::array<bool, 256> ends{};
    for (std::size_t c = 0; c < ends.size(); ++c) ends[c] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return ends;
}();

// The index of the first byte of bytes[from, size) that a JSON string's text does not simply carry
// over: a quote, a backslash, a control character (below 0x20) or a byte of 0x80 or more; size when
// there is none. Both JSON directions step over such plain runs, eight bytes at a time: in each lane
// of a word, a byte below 0x20 sets the top bit of (byte - 0x20) & ~byte and a byte equal to q that
// of (byte ^ q) - 1 & ~(byte ^ q). A lane above a set one may be set falsely (by the borrow), one
// below the first set lane never is, so the lowest set lane is the first such byte.
[[nodiscard]] inline std::size_t plainJsonRunEnd(const char* bytes, std::size_t from, std::size_t size) {
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kTopBits = 0x8080808080808080u;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            const uint64_t quote = word ^ (kOnes * '"');
            const uint64_t backslash = word ^ (kOnes * '\\');
            const uint64_t lanes = (((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) |
                                    ((backslash - kOnes) & ~backslash) | word) &
                                   kTopBits;
            if (lanes != 0) return i + static_cast<std::size_t>(std::countr_zero(lanes) / 8);
        }
    }
    // The last bytes (most strings are shorter than a word) one at a time, by a table.
    while (i < size && !kEndsPlainJsonRun[static_cast<unsigned char>(bytes[i])]) ++i;
    return i;
}

}  // namespace vexcore
