#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/host/RunLoop.h"
#include "shell/ios/TextEditGeometry.h"

namespace ios {

// The upward shift of the stage view that shows `target` inside `visible` (both in the view's units) on a
// view `boundsHeight` high: none when the target lies vertically inside the visible part, else the
// target centred in it, at least 0 and at most what leaves the visible part inside the view.
[[nodiscard]] double panOffsetFor(const EditorFrame& target, const EditorFrame& visible, double boundsHeight);

// Moves the stage view up so that a rectangle shows above the soft keyboard. Each move is a quarter-
// second animation on the host clock; the view takes its new place when the animation starts (points
// land where it ends up), and moves asked for while one runs are coalesced into one more animation,
// to the last asked place, when it stops.
class StagePanning {
public:
    // Without a loop (no host clock) every animation ends at once. moved runs whenever the view takes
    // another place (it is drawn again there).
    StagePanning(host::RunLoop* loop, std::function<void()> moved) : loop_(loop), moved_(std::move(moved)) {}
    ~StagePanning();
    StagePanning(const StagePanning&) = delete;
    StagePanning& operator=(const StagePanning&) = delete;

    static constexpr uint64_t kAnimationNanos = 250'000'000;

    void scrollRectIntoView(const EditorFrame& target, const EditorFrame& visible, double boundsHeight);
    // How far the stage view is moved up, in the view's units.
    [[nodiscard]] double offset() const { return offset_; }
    [[nodiscard]] bool transforming() const { return timer_ != 0; }

private:
    void animateTo(double offset);

    host::RunLoop* loop_;
    std::function<void()> moved_;
    double offset_ = 0;
    double pending_ = 0;
    host::RunLoop::TimerId timer_ = 0;
};

}  // namespace ios
