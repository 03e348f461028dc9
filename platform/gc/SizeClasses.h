#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelgc {

namespace detail {

inline constexpr std::array<uint16_t, 40> kGCItemSizes = {
    8,   16,  24,  32,  40,  48,  56,  64,  72,  80,  88,  96,  104, 112,  120,  128,  144,  160,  168,  176,
    184, 192, 200, 216, 224, 240, 256, 280, 296, 328, 352, 392, 432, 488, 560, 656, 784, 984, 1312, 1968};

inline constexpr uint32_t kGCSizeIndexEntries = (1968 - 1) / 8 + 1;

// Entry i names the smallest class that holds a request of 8i + 8 bytes, and so every request 8i+1 .. 8i+8.
constexpr std::array<uint8_t, kGCSizeIndexEntries> makeGCSizeIndex() {
    std::array<uint8_t, kGCSizeIndexEntries> index{};
    uint32_t sizeClass = 0;
    for (uint32_t entry = 0; entry < kGCSizeIndexEntries; ++entry) {
        while (kGCItemSizes[sizeClass] < entry * 8 + 8) ++sizeClass;
        index[entry] = static_cast<uint8_t>(sizeClass);
    }
    return index;
}

}  // namespace detail

// The item sizes of the collected small-object allocators and the arithmetic that every block of a
// class shares: how many items fit, where the first one starts, which bits byte each item owns and
// how an offset is turned into an item index without a division.
class SizeClasses {
public:
    static constexpr uint32_t kCount = 40;
    static constexpr uint32_t kLargestSize = 1968;
    static constexpr uint32_t kPageSize = 4096;
    // A block is one page; its header takes the first 88 bytes and the items share the other 4008.
    static constexpr uint32_t kBlockHeaderSize = 88;
    static constexpr uint32_t kItemBytesPerBlock = kPageSize - kBlockHeaderSize;

    static constexpr std::array<uint16_t, kCount> kSizes = detail::kGCItemSizes;

    // One entry per eight request sizes: entry i serves requests 8i+1 .. 8i+8.
    static constexpr uint32_t kIndexEntries = detail::kGCSizeIndexEntries;

    // Class of a request of 1 .. kLargestSize bytes: the smallest class that holds it.
    [[nodiscard]] static uint32_t classFor(std::size_t requestBytes) { return kIndex[(requestBytes - 1) >> 3]; }

    [[nodiscard]] static constexpr uint32_t itemsPerBlock(uint32_t itemSize) { return kItemBytesPerBlock / itemSize; }

    // Offset of the first item from the page start: the items fill the end of the page.
    [[nodiscard]] static constexpr uint32_t firstItemOffset(uint32_t itemSize) {
        return kPageSize - itemSize * itemsPerBlock(itemSize);
    }

    // floor(log2(size)): every item then owns its own byte in a bits array of 4096 >> shift bytes.
    [[nodiscard]] static constexpr uint32_t bitsShift(uint32_t itemSize) {
        uint32_t shift = 0;
        while ((itemSize >> (shift + 1)) != 0) ++shift;
        return shift;
    }

    [[nodiscard]] static constexpr uint32_t bitsLength(uint32_t itemSize) { return kPageSize >> bitsShift(itemSize); }

    // The multiplier m and shift s with index = (offset * m) >> s for every offset inside the item area:
    // s is the largest exponent for which floor(2^s / size) + 1 stays below 8192.
    struct IndexMultiplier {
        uint32_t multiplier;
        uint32_t shift;
    };
    [[nodiscard]] static constexpr IndexMultiplier indexMultiplier(uint32_t itemSize) {
        uint32_t shift = 0;
        while ((uint64_t{1} << (shift + 1)) / itemSize + 1 < 8192) ++shift;
        return {static_cast<uint32_t>((uint64_t{1} << shift) / itemSize + 1), shift};
    }

private:
    static constexpr std::array<uint8_t, kIndexEntries> kIndex = detail::makeGCSizeIndex();

    static_assert(kIndexEntries == 246);
    static_assert(kSizes[kCount - 1] == kLargestSize);
};

}  // namespace pelgc
