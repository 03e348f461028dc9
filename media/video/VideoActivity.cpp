/*
 * Keeps a video's play state in step with a shared count of active media: the count rises on
 * entering state 0 or 1 from a stopped state and falls on leaving them, and the destructor gives
 * back a count still held. Drawing and showing move the state within the active or the stopped
 * pair, so they leave the count alone.
 */
#include "media/video/VideoActivity.h"

namespace lumio {

namespace {
constexpr int32_t kVideoStopped = 2;
constexpr int32_t kVideoStoppedShown = 3;
}  // namespace

VideoActivity::VideoActivity(std::atomic<int32_t>* activeMedia) : activeMedia_(activeMedia) {
    if (activeMedia_ != nullptr) activeMedia_->fetch_add(1);
}

VideoActivity::~VideoActivity() {
    if (isActive() && activeMedia_ != nullptr) activeMedia_->fetch_sub(1);
}

void VideoActivity::setState(bool active, int32_t variant) {
    // Variant 0 requests state 1; variant 1 requests state 0, which waits for a first frame.
    const int32_t requested = active ? 1 - (variant != 0 ? 1 : 0) : kVideoStopped;
    pending_ = requested;
    if (!deferred_) apply(requested);
}

void VideoActivity::setDeferred(bool deferred) {
    if (deferred_ == deferred) return;
    deferred_ = deferred;
    // Of several requests made while deferred, the last one counts.
    if (!deferred_) apply(pending_);
}

void VideoActivity::apply(int32_t requested) {
    const bool wantsActive = requested <= 1;
    if (!isActive()) {
        if (!wantsActive) {
            // A repeated stop also takes state 3 back to 2.
            state_ = kVideoStopped;
            return;
        }
        if (activeMedia_ != nullptr) activeMedia_->fetch_add(1);
        state_ = requested;
        return;
    }
    if (wantsActive) return;
    if (activeMedia_ != nullptr) activeMedia_->fetch_sub(1);
    state_ = kVideoStopped;
}

void VideoActivity::onDraw(const std::function<bool()>& decodeFrame, bool playerAllowsDecoding) {
    if (state_ == 0) {
        if (decodeFrame()) state_ = 1;
    } else if (state_ == kVideoStoppedShown && playerAllowsDecoding) {
        (void)decodeFrame();
    }
}

void VideoActivity::onShown(bool shown) {
    if (shown && state_ == kVideoStopped) state_ = kVideoStoppedShown;
}

}  // namespace lumio
