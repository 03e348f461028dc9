/*
 * Keeps one bit per line; negative lines are ignored when set and never contained.
 */
#include "vm/debugger/LineBitset.h"

namespace vexcore {

void LineBitset::set(int32_t line) {
    if (line < 0) return;
    const auto word = static_cast<std::size_t>(line) / 64;
    while (word >= words_.size()) words_.resize(words_.size() * 2, 0);
    words_[word] |= uint64_t{1} << (line % 64);
}

void LineBitset::clear(int32_t line) {
    // This also bounds the word index used below.
    if (!contains(line)) return;
    words_[static_cast<std::size_t>(line) / 64] &= ~(uint64_t{1} << (line % 64));
}

bool LineBitset::contains(int32_t line) const {
    if (line < 0) return false;
    const auto word = static_cast<std::size_t>(line) / 64;
    return word < words_.size() && (words_[word] & (uint64_t{1} << (line % 64))) != 0;
}

}  // namespace vexcore
