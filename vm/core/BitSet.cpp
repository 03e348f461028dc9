/*
 * Maps a bit to word bit / 64 and position bit % 64; only set enlarges the storage, while clear
 * and get treat bits past the end as unset.
 */
#include "vm/core/BitSet.h"

#include <algorithm>

namespace vexcore {

void BitSet::set(uint32_t bit) {
    const uint32_t word = bit / 64;
    if (word >= wordCount_) grow(word + 1);
    words()[word] |= uint64_t{1} << (bit % 64);
}

void BitSet::clear(uint32_t bit) {
    const uint32_t word = bit / 64;
    if (word < wordCount_) words()[word] &= ~(uint64_t{1} << (bit % 64));
}

bool BitSet::get(uint32_t bit) const {
    const uint32_t word = bit / 64;
    return word < wordCount_ && (words()[word] & (uint64_t{1} << (bit % 64))) != 0;
}

void BitSet::clearAll() { std::fill_n(words(), wordCount_, 0); }

void BitSet::grow(uint32_t wordsNeeded) {
    uint32_t count = wordCount_;
    while (count < wordsNeeded) count *= 2;
    std::unique_ptr<uint64_t[]> larger(new uint64_t[count]());
    // Copy before heap_ changes, because words() then switches to the new array. Bit 700 needs 11
    // words, so 4 doubles to 16.
    std::copy_n(words(), wordCount_, larger.get());
    heap_ = std::move(larger);
    wordCount_ = count;
}

}  // namespace vexcore
