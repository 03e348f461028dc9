/*
 * Turns stream reports into observer events, gated by the last status and three flags. Opening
 * sets started_, which progress needs; completion sets awaitingInit_, which movieStarted() or
 * abandon() clears. Initialization and failure both release the observer, ending its events.
 */
#include "api/display/ClipLoadWatch.h"

#include <utility>

namespace lumio {

namespace {

// Statuses from here on are no answer a load starts with.
constexpr int32_t kFirstFailingStatus = 300;
constexpr int32_t kNotFoundStatus = 404;

}  // namespace

ClipLoadWatch::ClipLoadWatch(std::unique_ptr<ClipLoadObserver> observer, std::function<SObject*()> clip)
    : observer_(std::move(observer)), clip_(std::move(clip)) {}

ClipLoadWatch::~ClipLoadWatch() = default;

void ClipLoadWatch::movieStarted() {
    if (!awaitingInit_) return;
    awaitingInit_ = false;
    if (observer_ != nullptr) observer_->clipLoadInitialized(clip_());
    observer_.reset();
}

void ClipLoadWatch::abandon() {
    if (awaitingInit_) {
        awaitingInit_ = false;
        observer_.reset();
        return;
    }
    fail(nullptr);
}

void ClipLoadWatch::onStreamOpen() {
    // A 404 stays silent here, so its later failure reports started as false; 0, no status yet,
    // passes.
    if (status_ >= kFirstFailingStatus) return;
    started_ = true;
    if (observer_ != nullptr) observer_->clipLoadStarted(clip_());
}

void ClipLoadWatch::onStreamData(std::span<const uint8_t> bytes) {
    received_ += static_cast<int64_t>(bytes.size());
    if (started_ && !failed_ && observer_ != nullptr) observer_->clipLoadProgress(clip_(), received_, total_);
}

void ClipLoadWatch::onStreamComplete() {
    // A 404 fails even when its body arrived whole; a 500 completes unless markFailed() was
    // called.
    if (failed_ || status_ == kNotFoundStatus) {
        fail(clip_());
        return;
    }
    awaitingInit_ = true;
    if (observer_ != nullptr) observer_->clipLoadCompleted(clip_(), status_);
}

void ClipLoadWatch::fail(SObject* clip) {
    failed_ = true;
    // Moving the observer out first keeps a second fail() silent, even one made during the
    // callback.
    std::unique_ptr<ClipLoadObserver> observer = std::move(observer_);
    if (observer != nullptr) observer->clipLoadFailed(clip, started_, status_);
}

}  // namespace lumio
