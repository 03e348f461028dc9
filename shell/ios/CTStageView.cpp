#include "shell/ios/CTStageView.h"

#include "platform/gc/EnterFrame.h"
#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"
#include "shell/host/NotificationCenter.h"
#include "shell/ios/CTPlayer.h"

namespace ios {

CTStageView::CTStageView(ViewSize frame, host::RunLoop& loop, PlayerFactory factory, bool displayLinkSupported)
    : loop_(loop), factory_(std::move(factory)), frame_(frame), displayLinkSupported_(displayLinkSupported) {
    // The clock runs from creation on.
    startAnimation(false);
}

CTStageView::~CTStageView() {
    stopAnimation();
    player_.reset();
}

lumio::ProcessGlobals& CTStageView::initializeGlobals() {
    static lumio::ProcessGlobals globals;
    return globals;
}

void CTStageView::startAnimation(bool slow) {
    if (clock_ != Clock::none) return;
    if (!slow && displayLinkSupported_) {
        clock_ = Clock::displayLink;
        return;
    }
    const uint64_t interval = slow ? kSlowTimerNanos : kFastTimerNanos;
    animationTimer_ = loop_.scheduleTimer(interval, interval, [this] { tick(); });
    clock_ = slow ? Clock::slowTimer : Clock::fastTimer;
}

void CTStageView::stopAnimation() {
    if (animationTimer_) loop_.cancelTimer(*animationTimer_);
    animationTimer_.reset();
    clock_ = Clock::none;
}

void CTStageView::restartAnimation(bool slow) {
    stopAnimation();
    startAnimation(slow);
}

void CTStageView::displayLinkFired() {
    if (clock_ == Clock::displayLink) tick();
}

void CTStageView::tick() {
    if (CTPlayer* ticked = player()) ticked->playFromDisplayLink();
}

CTPlayer* CTStageView::player() {
    if (player_) return player_.get();
    lumio::ProcessGlobals& globals = initializeGlobals();
    // The player is made inside the heap; a refused entry leaves the view without one.
    std::unique_ptr<CTPlayer> made;
    if (!pelgc::runInsideHeap([&] { made = factory_(globals); }) || !made) return nullptr;
    player_ = std::move(made);
    lumio::PlayerEntry entry(player_.get());
    (void)entry.run([&] {
        player_->setRunLoop(&loop_);
        player_->setHostString("");
        // Frame times drive no quality changes on this platform.
        player_->setAutoQualityEnabled(false);
        player_->attachStageView(this);
    });
    return player_.get();
}

bool CTStageView::loadMovieWithUrl(std::string_view url) {
    CTPlayer* loading = player();
    return loading != nullptr && loading->loadMovie(url);
}

void CTStageView::unloadMovie() {
    if (!player_) return;
    player_->unloadMovie();
    player_.reset();
}

void CTStageView::pause() {
    if (player_) player_->setPaused(true);
}

void CTStageView::resume() {
    if (player_) player_->setPaused(false);
}

void CTStageView::didLoad() {
    setFrame(frame_);
    host::NotificationCenter::defaultCenter().post(kDidLoadNotification);
}

void CTStageView::setFrame(ViewSize frame) {
    frame_ = frame;
    sizeLayerToFit();
}

void CTStageView::setContentSize(ViewSize size) {
    contentSize_ = size;
    sizeLayerToFit();
}

void CTStageView::sizeLayerToFit() {
    // The layer holds the content at its own size, centred in the view, scaled to the view's bounds
    // when the view scales its content (an empty content size keeps the scale it had).
    layerBounds_ = contentSize_;
    layerPosition_ = {frame_.width / 2, frame_.height / 2};
    if (autoScalesContent_ && contentSize_.width > 0 && contentSize_.height > 0) {
        layerScale_ = {frame_.width / contentSize_.width, frame_.height / contentSize_.height};
    }
}

}  // namespace ios
