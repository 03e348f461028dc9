#include "vm/builtins/RandomState.h"

#include "platform/os/Clocks.h"

namespace vexcore {

namespace {

// The arithmetic right shift of a word read as signed.
uint32_t shiftRightSigned(uint32_t value, int bits) {
    return static_cast<uint32_t>(static_cast<int32_t>(value) >> bits);
}

// x XOR (x << 13), minus x shifted arithmetically right by 21.
uint32_t scramble(uint32_t x) { return (x ^ (x << 13)) - shiftRightSigned(x, 21); }

}  // namespace

int32_t integerNoise(int32_t value) {
    uint32_t x = scramble(static_cast<uint32_t>(value));
    x += (x * (x * x * 15731 + 789221) + 1376312589) & 0x7FFFFFFF;
    return static_cast<int32_t>(scramble(x));
}

void RandomState::seed() {
    seed_ = static_cast<uint32_t>(platform::machAbsoluteTime());
    tapMask_ = kTapMask;
    valueMask_ = kValueMask;
}

uint32_t RandomState::next() {
    if (seed_ == 0) seed();

    // 1. Step the register: shift right, applying the taps when the bit shifted out was set.
    uint32_t b = seed_ >> 1;
    if ((seed_ & 1) != 0) b ^= tapMask_;
    seed_ = b;

    // 2. Mix the register value.
    return static_cast<uint32_t>(integerNoise(static_cast<int32_t>(b * 71))) & 0x7FFFFFFF;
}

int32_t RandomState::nextInt(int32_t n) {
    if (n < 1) return 0;
    return static_cast<int32_t>(next() % static_cast<uint32_t>(n));
}

double RandomState::nextDouble() { return static_cast<double>(next()) * 4.656612873077393e-10; }

void RandomState::clear() {
    seed_ = 0;
    tapMask_ = 0;
    valueMask_ = 0;
}

}  // namespace vexcore
