#pragma once

#include <cstdint>
#include <deque>

namespace lumio::media {

// The newest intervals between frames, in milliseconds, as many as the capacity allows; the rate they
// give is the recorded frames a second.
class RateHistory {
public:
    void setCapacity(int32_t capacity);
    void record(int32_t intervalMs);
    void clear() { intervals_.clear(); sumMs_ = 0; }

    [[nodiscard]] int32_t count() const { return static_cast<int32_t>(intervals_.size()); }
    [[nodiscard]] int64_t sumMs() const { return sumMs_; }
    // Frames a second over the recorded intervals; 0 without any.
    [[nodiscard]] double framesPerSecond() const;

private:
    void trim();

    std::deque<int32_t> intervals_;
    int64_t sumMs_ = 0;
    int32_t capacity_ = 1;
};

}  // namespace lumio::media
