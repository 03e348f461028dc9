#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace lumio {

// The 257-entry premultiplied colour ramp of a gradient, bytes blue, green, red, alpha.
using GradientRamp = std::array<std::array<uint8_t, 4>, 257>;

// What identifies a ramp: the gradient type, the stops, spread and interpolation.
struct GradientRampKey {
    int32_t gradientType = 0;
    uint8_t stopCount = 0;
    std::array<uint8_t, 16> ratios{};
    std::array<uint32_t, 16> colors{};
    uint8_t spreadInterp = 0;

    friend bool operator<(const GradientRampKey& a, const GradientRampKey& b);
};

// Shares ramps between gradient fills: a hit counts one more reference, a miss is built by the caller
// and inserted with one; release drops the ramp with its last reference.
class GradientRampCache {
public:
    [[nodiscard]] std::shared_ptr<const GradientRamp> lookup(const GradientRampKey& key);
    // Keeps the ramp already cached under the key, if one raced in, and returns the cached one.
    std::shared_ptr<const GradientRamp> insert(const GradientRampKey& key, std::shared_ptr<const GradientRamp> ramp);
    void release(const GradientRampKey& key);
    [[nodiscard]] size_t size() const;

private:
    struct Entry {
        std::shared_ptr<const GradientRamp> ramp;
        int32_t references = 0;
    };
    mutable std::mutex mutex_;
    std::map<GradientRampKey, Entry> entries_;
};

}  // namespace lumio
