#pragma once

#include <cstdint>

#include "media/video/vp6/Vp6HuffmanReader.h"

namespace lumio {

// A Huffman code derived from a probability vector, as pairs of entries (pair 0 the root). An odd
// entry c is a leaf of symbol c >> 1; an even entry is the index of the pair to continue with.
class Vp6HuffmanTree {
public:
    static constexpr int32_t kTokenSymbols = 12;  // 0 ZERO, 1 ONE .. 4 FOUR, 5..10 CAT1..CAT6, 11 EOB
    static constexpr int32_t kRunSymbols = 9;     // runs 1..8, then the escape
    static constexpr int32_t kEobSymbol = 11;

    // Leaf frequencies of the token tree from its 11 node probabilities.
    static void tokenFrequencies(const uint8_t probabilities[11], uint32_t frequencies[kTokenSymbols]);
    // Leaf frequencies of the zero-run tree from its first 8 node probabilities.
    static void runFrequencies(const uint8_t probabilities[8], uint32_t frequencies[kRunSymbols]);

    // Builds the code for n leaves (n = 12 or 9). Zero frequencies count as 1; of equal frequencies
    // the later node is taken first.
    void build(const uint32_t frequencies[], int32_t n);

    [[nodiscard]] int32_t readSymbol(Vp6HuffmanReader& reader) const {
        uint32_t index = 0;
        for (;;) {
            const uint16_t entry = entries_[index + reader.readBit()];
            if (entry & 1) return entry >> 1;
            index = entry;
        }
    }

    [[nodiscard]] uint16_t entry(int32_t index) const { return entries_[index]; }

private:
    uint16_t entries_[2 * (kTokenSymbols - 1)] = {1, 1};
};

}  // namespace lumio
