#pragma once

// Test-only encoder of the decoder's boolean decisions, with the same interval arithmetic: decisions
// at a probability narrow the interval and renormalise, decisions at one half halve it and shift once.

#include <cstdint>
#include <vector>

namespace lumio::media::testing {

class Vp6BoolEncoder {
public:
    void encodeBool(uint32_t bit, uint32_t probability) {
        const uint32_t split = 1 + (((range_ - 1) * probability) >> 8);
        if (bit) {
            add(split);
            range_ -= split;
        } else {
            range_ = split;
        }
        while (range_ < 128) {
            range_ <<= 1;
            shift();
        }
    }

    void encodeBit(uint32_t bit) {
        const uint32_t split = (range_ + 1) >> 1;
        if (bit) {
            add(split);
            range_ = (range_ - split) << 1;
        } else {
            range_ = split << 1;
        }
        shift();
    }

    void encodeLiteral(uint32_t value, int32_t bits) {
        for (int32_t i = bits - 1; i >= 0; --i) encodeBit((value >> i) & 1);
    }

    // A probability of a model update: 7 bits, stored as twice their value.
    void encodeProbability(uint8_t probability) { encodeLiteral(probability >> 1, 7); }

    // The coded bytes; the encoder is spent afterwards.
    [[nodiscard]] std::vector<uint8_t> finish() {
        for (int32_t i = 0; i < 32; ++i) shift();
        return out_;
    }

private:
    // The low end of the interval gains `value`; a carry past the pending bits reaches the bytes out.
    void add(uint32_t value) {
        low_ += value;
        const uint64_t limit = uint64_t(1) << (8 + pending_);
        if (low_ >= limit) {
            low_ -= limit;
            for (size_t i = out_.size(); i-- > 0;) {
                if (++out_[i] != 0) break;
            }
        }
    }

    void shift() {
        low_ <<= 1;
        if (++pending_ == 8) {
            out_.push_back(uint8_t(low_ >> 8));
            low_ &= 0xFF;
            pending_ = 0;
        }
    }

    std::vector<uint8_t> out_;
    uint64_t low_ = 0;
    uint32_t range_ = 255;
    int32_t pending_ = 0;
};

// Plain bits, the most significant first (the Huffman-coded coefficient partition).
class Vp6BitWriter {
public:
    void write(uint32_t value, int32_t bits) {
        for (int32_t i = bits - 1; i >= 0; --i) {
            current_ = uint8_t((current_ << 1) | ((value >> i) & 1));
            if (++count_ == 8) {
                out_.push_back(current_);
                current_ = 0;
                count_ = 0;
            }
        }
    }
    [[nodiscard]] std::vector<uint8_t> finish() {
        while (count_ != 0) write(0, 1);
        out_.insert(out_.end(), 4, 0);
        return out_;
    }

private:
    std::vector<uint8_t> out_;
    uint8_t current_ = 0;
    int32_t count_ = 0;
};

}  // namespace lumio::media::testing
