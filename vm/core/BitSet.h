#pragma once

#include <cstdint>
#include <memory>

namespace vexcore {

// A growable set of bits: up to four 64-bit words inline, then a heap array whose word count doubles
// until the bit fits.
class BitSet {
public:
    static constexpr int32_t kInlineWords = 4;

    BitSet() = default;
    BitSet(const BitSet&) = delete;
    BitSet& operator=(const BitSet&) = delete;

    void set(uint32_t bit);
    void clear(uint32_t bit);
    [[nodiscard]] bool get(uint32_t bit) const;
    void clearAll();
    [[nodiscard]] uint32_t wordCount() const { return wordCount_; }
    [[nodiscard]] bool isInline() const { return heap_ == nullptr; }

private:
    [[nodiscard]] uint64_t* words() { return heap_ != nullptr ? heap_.get() : inline_; }
    [[nodiscard]] const uint64_t* words() const { return heap_ != nullptr ? heap_.get() : inline_; }
    void grow(uint32_t wordsNeeded);

    uint64_t inline_[kInlineWords] = {};
    std::unique_ptr<uint64_t[]> heap_;
    uint32_t wordCount_ = kInlineWords;
};

}  // namespace vexcore
