#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace lumio {

// The play state of a video decoder. States 0 (waiting for its first frame) and 1 (playing) are
// active and counted in the player's count of active media; 2 (stopped) and 3 (stopped, its frame
// shown) are not. While deferred, requests are kept and applied when the deferral ends.
class VideoActivity {
public:
    // Starts playing (state 1), counted on activeMedia (which may be null).
    explicit VideoActivity(std::atomic<int32_t>* activeMedia);
    ~VideoActivity();
    VideoActivity(const VideoActivity&) = delete;
    VideoActivity& operator=(const VideoActivity&) = delete;

    [[nodiscard]] int32_t state() const { return state_; }
    [[nodiscard]] int32_t pendingState() const { return pending_; }
    [[nodiscard]] bool isActive() const { return state_ <= 1; }

    // Requests state 2 when not active, else 1 - variant (variant 0 or 1). An active decoder stays
    // as it is on an active request.
    void setState(bool active, int32_t variant);
    void setDeferred(bool deferred);
    // State 0 decodes the first frame (becoming 1 when that worked); state 3 decodes only while the
    // player allows decoding; other states draw what they have.
    void onDraw(const std::function<bool()>& decodeFrame, bool playerAllowsDecoding);
    // A frame shown while stopped (state 2) moves the decoder to 3.
    void onShown(bool shown);

private:
    void apply(int32_t requested);

    std::atomic<int32_t>* activeMedia_;
    int32_t state_ = 1;
    int32_t pending_ = 1;
    bool deferred_ = false;
};

}  // namespace lumio
