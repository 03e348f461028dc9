#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace host {

// A point of a view, in points.
struct ViewPoint {
    double x = 0;
    double y = 0;
};

enum class TouchPhase : uint8_t { began, moved, stationary, ended, cancelled };

// One finger on the host's screen, as the shell's views see it: the object keeps its identity from the
// finger's landing to its lifting, and each change updates its phase, location and time.
struct HostTouch {
    TouchPhase phase = TouchPhase::began;
    ViewPoint location;      // in the stage view's points
    double timestamp = 0;    // seconds of the monotonic clock
    int32_t tapCount = 1;    // 2 for the second of two quick taps at one place, and so on
};

// The host's fingers by the number its input names them with (an input script's touch id, an SDL
// finger, the mouse). It counts taps: a finger that lands on an otherwise empty screen within
// kTapInterval of the last tap's lifting and within kTapSlop of it continues that tap's count; a tap is
// a finger that lifted within kTapSlop of where it landed.
class HostTouches {
public:
    static constexpr double kTapInterval = 0.5;
    static constexpr double kTapSlop = 20;

    // The finger's touch after the change, or null when the change does not apply (a begin of a finger
    // that is down, a move or end of one that is not). An ended or cancelled touch stays valid until the
    // next change of the same finger or release().
    HostTouch* change(int64_t finger, TouchPhase phase, ViewPoint location, double timestamp);
    // Forgets the fingers that ended.
    void release();
    [[nodiscard]] size_t downCount() const;

private:
    struct Tracked {
        std::unique_ptr<HostTouch> touch;
        ViewPoint landing;
    };
    struct LastTap {
        ViewPoint location;
        double timestamp = 0;
        int32_t tapCount = 0;
    };

    std::map<int64_t, Tracked> fingers_;
    LastTap lastTap_;
};

}  // namespace host
