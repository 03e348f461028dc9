#pragma once

#include "platform/host/RunLoop.h"

#include <cstdint>
#include <optional>

namespace ios {

class CTPlayer;

// The frame and network timers of one platform player, on its run loop. doPlay runs one frame of the
// player core (the stage view's display link calls it; a play timer can too), doNetwork services the
// player's message receivers every 10 ms while a movie is loaded. After killTimers both are inert for
// good, whoever calls them.
class CTPlayerTimerGlue {
public:
    static constexpr uint64_t kNetworkIntervalNanos = 10'000'000;

    explicit CTPlayerTimerGlue(CTPlayer& player) : player_(player) {}
    ~CTPlayerTimerGlue();
    CTPlayerTimerGlue(const CTPlayerTimerGlue&) = delete;
    CTPlayerTimerGlue& operator=(const CTPlayerTimerGlue&) = delete;

    // A repeating play timer of ms milliseconds, replacing a running one; false without a run loop.
    bool startPlayTimer(int32_t ms);
    // The repeating 10 ms network timer, replacing a running one; false without a run loop.
    bool startNetworkTimer();
    void stopPlayTimer();
    void stopNetworkTimer();
    void killTimers();

    // One frame inside a player entry: the core's frame, the stage view's didLoad after the first frame
    // with a view, the message receivers' service and the frame-interval statistics.
    void doPlay();
    // One service of the player's message receivers, while the network timer runs.
    void doNetwork();

    [[nodiscard]] bool playTimerRunning() const { return playTimer_.has_value(); }
    [[nodiscard]] bool networkTimerRunning() const { return networkTimer_.has_value(); }
    [[nodiscard]] bool timersKilled() const { return timersKilled_; }
    // Frames timed (every frame after the first) and the sum of their intervals (ms).
    [[nodiscard]] int32_t timedFrames() const { return timedFrames_; }
    [[nodiscard]] double frameIntervalSum() const { return frameIntervalSum_; }

private:
    void cancel(std::optional<host::RunLoop::TimerId>& timer);

    CTPlayer& player_;
    std::optional<host::RunLoop::TimerId> playTimer_;
    std::optional<host::RunLoop::TimerId> networkTimer_;
    host::RunLoop* timerLoop_ = nullptr;
    // The clock at the previous frame's start; none before the first (0 is a valid reading).
    std::optional<int32_t> lastFrameStamp_;
    int32_t timedFrames_ = 0;
    double frameIntervalSum_ = 0;
    bool timersKilled_ = false;
};

}  // namespace ios
