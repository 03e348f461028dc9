/*
 * Computes how far the stage view must move up to show a rectangle and runs that move as a chain
 * of timed animations, with pending_ holding the latest wish.
 */
#include "shell/ios/StagePanning.h"

#include <algorithm>

namespace ios {

double panOffsetFor(const EditorFrame& target, const EditorFrame& visible, double boundsHeight) {
    if (target.y >= visible.y && target.y + target.height <= visible.y + visible.height) return 0;
    const double centred = (target.y - visible.y) - (visible.height - target.height) / 2;
    return std::min(std::max(centred, 0.0), boundsHeight - visible.height);
}

StagePanning::~StagePanning() {
    if (timer_ != 0 && loop_ != nullptr) loop_->cancelTimer(timer_);
}

void StagePanning::scrollRectIntoView(const EditorFrame& target, const EditorFrame& visible, double boundsHeight) {
    pending_ = panOffsetFor(target, visible, boundsHeight);
    if (!transforming()) animateTo(pending_);
}

void StagePanning::animateTo(double offset) {
    if (offset == offset_) return;
    offset_ = offset;
    if (moved_) moved_();
    if (loop_ == nullptr) return;
    timer_ = loop_->scheduleTimer(kAnimationNanos, 0, [this] {
        // Cleared first so that transforming() is false again; animateTo() then returns at once if
        // pending_ was already reached, which ends the chain.
        timer_ = 0;
        animateTo(pending_);
    });
}

}  // namespace ios
