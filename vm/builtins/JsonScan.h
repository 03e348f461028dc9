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

// The top bit of each lane of word whose byte a JSON string's text does not simply carry over (see
// plainJsonRunEnd): a byte below 0x20 sets the top bit of (byte - 0x20) & ~byte and a byte equal to q
// that of (byte ^ q) - 1 & ~(byte ^ q). A lane above a set one may be set falsely (by the borrow), one
// below the first set lane never is, so the lowest set lane is the first such byte.
[[nodiscard, gnu::always_inline]] inline uint64_t plainJsonEndLanes(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kTopBits = 0x8080808080808080u;
    const uint64_t quote = word ^ (kOnes * '"');
    const uint64_t backslash = word ^ (kOnes * '\\');
    return (((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | word) &
           kTopBits;
}

// The index of the first byte of bytes[from, size) that a JSON string's text does not simply carry
// over: a quote, a backslash, a control character (below 0x20) or a byte of 0x80 or more; size when
// there is none. Both JSON directions step over such plain runs eight bytes at a time. The last bytes
// are one word read again from the end when the run holds a word (its lanes over bytes already found
// plain are below any set lane, so never set), else two overlapping half words when it holds four
// bytes (the lanes of the second are above those of the first), else one byte at a time. Inlined
// into the loops of both directions.
[[nodiscard, gnu::always_inline]] inline std::size_t plainJsonRunEnd(const char* bytes, std::size_t from, std::size_t size) {
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        auto firstLane = [](uint64_t lanes) { return static_cast<std::size_t>(std::countr_zero(lanes) / 8); };
        if (i + 8 <= size) {
            for (; i + 8 <= size; i += 8) {
                uint64_t word;
                std::memcpy(&word, bytes + i, sizeof word);
                if (const uint64_t lanes = plainJsonEndLanes(word)) return i + firstLane(lanes);
            }
            if (i == size) return size;
            uint64_t word;
            std::memcpy(&word, bytes + size - 8, sizeof word);
            const uint64_t lanes = plainJsonEndLanes(word);
            return lanes != 0 ? size - 8 + firstLane(lanes) : size;
        }
        if (i + 4 <= size) {
            uint32_t low;
            uint32_t high;
            std::memcpy(&low, bytes + i, sizeof low);
            std::memcpy(&high, bytes + size - 4, sizeof high);
            const uint64_t lanes = plainJsonEndLanes(uint64_t{low} | (uint64_t{high} << 32));
            if (lanes == 0) return size;
            const std::size_t lane = firstLane(lanes);
            return lane < 4 ? i + lane : size - 8 + lane;
        }
    }
    // Fewer than four bytes (or a big-endian machine): one at a time, by a table.
    while (i < size && !kEndsPlainJsonRun[static_cast<unsigned char>(bytes[i])]) ++i;
    return i;
}

}  // namespace vexcore
