#pragma once

#include <cstdint>

namespace vexcore {

// The integer mixing function ("noise") of the generator: a hash of a 32-bit value, all arithmetic
// wrapping at 32 bits.
[[nodiscard]] int32_t integerNoise(int32_t x);

// The small pseudo-random generator behind Math.random and the caches that drop a random entry: a
// 31-bit Galois shift register whose every step is put through an integer mixing function. It is
// seeded from the platform's tick counter, and a register of 0 (unseeded, or stepped into 0) is
// seeded again from the clock at the next draw.
class RandomState {
public:
    static constexpr uint32_t kTapMask = 0x48000000;
    static constexpr uint32_t kValueMask = 0x7FFFFFFF;

    // Unseeded: the first draw seeds from the clock.
    RandomState() = default;
    // A fixed register value (0 leaves the state unseeded).
    explicit RandomState(uint32_t seed) : seed_(seed) {}

    // The register from the low 32 bits of the tick counter, and the masks.
    void seed();
    // The next value in [0, 2^31 - 1].
    [[nodiscard]] uint32_t next();
    // 0 when n < 1 (without stepping); else next() modulo n.
    [[nodiscard]] int32_t nextInt(int32_t n);
    // next() scaled by 2^-31: a value in [0, 1).
    [[nodiscard]] double nextDouble();
    // Clears all three words.
    void clear();

    [[nodiscard]] uint32_t registerValue() const { return seed_; }
    [[nodiscard]] uint32_t tapMask() const { return tapMask_; }
    [[nodiscard]] uint32_t valueMask() const { return valueMask_; }

private:
    uint32_t seed_ = 0;
    uint32_t tapMask_ = kTapMask;
    uint32_t valueMask_ = kValueMask;
};

}  // namespace vexcore
