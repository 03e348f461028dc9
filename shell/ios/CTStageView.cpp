/*
 * Runs the player's frames from a clock and converts between the view's points and the player's
 * pixels. Each tick first brings the letterboxed frame up to date, then takes the player if there
 * is none yet and lets it run. A size change travels from setFrame through the letterboxed frame
 * and the content size to the layer's bounds, centre and scale; touch points come back through
 * scaledPoint, which reads that same geometry. The view does not own the player: it borrows a
 * pointer from the runtime's host and has that host close it.
 */
#include "shell/ios/CTStageView.h"

#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"
#include "platform/host/NotificationCenter.h"
#include "player/view/PlayerStage.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTUtilities.h"
#include "shell/ios/NimbraRuntime.h"
#include "shell/ios/StageCoordinates.h"

#include <cmath>

namespace ios {

CTStageView::CTStageView(ViewSize frame, host::RunLoop& loop, bool displayLinkSupported)
    : loop_(loop), frame_(frame), displayLinkSupported_(displayLinkSupported) {
    // The clock runs from creation on.
    startAnimation(false);
}

CTStageView::~CTStageView() {
    // The timer's callback holds a bare this, so it has to be cancelled before the view is gone.
    stopAnimation();
    closePlayer();
}

void CTStageView::closePlayer() {
    if (player_ == nullptr) return;
    // Cleared before the host is asked to close, so a nested call returns at the null test above
    // instead of closing twice.
    player_ = nullptr;
    // A runtime already destroyed closed its player with it.
    if (!NimbraRuntime::exists()) return;
    if (LMVPlayer* host = NimbraRuntime::instance().playerHost()) host->closePlayer();
}

lumio::ProcessGlobals& CTStageView::initializeGlobals() {
    // Built on the first call; the language makes this initialisation run once even when threads
    // race for it.
    static lumio::ProcessGlobals globals;
    return globals;
}

void CTStageView::startAnimation(bool slow) {
    // A running clock stays as it is even when the other speed is asked for; restartAnimation is
    // the way to change speed.
    if (clock_ != Clock::none) return;
    // No timer is scheduled here: recording the state is enough for displayLinkFired to start
    // passing ticks on.
    if (!slow && displayLinkSupported_) {
        clock_ = Clock::displayLink;
        return;
    }
    // 250,000,000 ns when slow, otherwise 1,000,000,000 / 60 = 16,666,666 ns, the fraction being
    // dropped.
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
    // Display link ticks that arrive while a timer is the clock, or after a stop, are dropped, so
    // two clocks do not both run frames.
    if (clock_ == Clock::displayLink) tick();
}

void CTStageView::tick() {
    // A script may have set a new full-screen source since the last frame.
    updateFullScreenRect();
    if (CTPlayer* ticked = player()) ticked->playFromDisplayLink();
}

CTPlayer* CTStageView::player() {
    // player_ is stored before the entry below runs, so a call back into player() during
    // configuration returns here and does not configure again. When the host has no player nothing
    // is stored, and the next call asks again.
    if (player_ != nullptr) return player_;
    // The host makes the player inside the heap; a refused entry leaves the view without one.
    player_ = NimbraRuntime::instance().player();
    if (player_ == nullptr) return nullptr;
    lumio::PlayerEntry entry(player_);
    (void)entry.run([&] {
        player_->setRunLoop(&loop_);
        player_->setHostString("");
        // Frame times drive no quality changes on this platform.
        player_->setAutoQualityEnabled(false);
        player_->attachStageView(this);
    });
    return player_;
}

bool CTStageView::loadMovieWithUrl(std::string_view url) {
    CTPlayer* loading = player();
    return loading != nullptr && loading->loadMovie(url);
}

void CTStageView::unloadMovie() {
    if (player_ == nullptr) return;
    // Has to come before closePlayer, which clears player_.
    player_->unloadMovie();
    closePlayer();
}

void CTStageView::pause() {
    if (player_) player_->setPaused(true);
}

void CTStageView::resume() {
    if (player_) player_->setPaused(false);
}

void CTStageView::didLoad() {
    // The same frame again, for its effect: the letterboxed frame and content size are recomputed
    // now that a stage may exist, before observers hear of the load.
    setFrame(frame_);
    host::NotificationCenter::defaultCenter().post(kDidLoadNotification);
}

void CTStageView::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (!hidden) redrawStageInFull();
}

void CTStageView::redrawStageInFull() {
    if (lumio::PlayerStage* stage = player_ ? player_->stage() : nullptr) stage->view().invalidate(true);
}

void CTStageView::setFrame(ViewSize frame) {
    frame_ = frame;
    updateFullScreenRect();
    // updateFullScreenRect lays out only when the letterboxed frame changed, so a plain resize
    // needs this call.
    layOut();
}

void CTStageView::layOut() {
    const ViewRect shown = shownRect();
    // Fractions are cut, not rounded: 320.5 by 480.9 gives a content size of 320 by 480.
    setContentSize({std::trunc(shown.width), std::trunc(shown.height)});
}

void CTStageView::updateFullScreenRect() {
    std::optional<ViewRect> letterboxed;
    lumio::PlayerStage* stage = player_ ? player_->stage() : nullptr;
    if (stage != nullptr && isFullScreen()) {
        const lumio::SRECT& source = stage->layout().fullScreenSourceRect();
        // An empty or inverted source counts as none, which also keeps zero sizes out of the
        // letterbox computation.
        if (source.xmin < source.xmax && source.ymin < source.ymax) {
            // Before system 8 a landscape status bar exchanges the window's axes.
            const bool exchanged = (currentOrientation_ == 3 || currentOrientation_ == 4) &&
                                   CTAppDescriptor::activeDescriptor().device().systemVersionNumber() < 8;
            letterboxed = letterboxedFullScreenFrame({0, 0, frame_.width, frame_.height}, frame_.width, frame_.height,
                                                     source.xmax - source.xmin, source.ymax - source.ymin, exchanged);
        }
    }
    // This runs at each tick, so an unchanged result, including none before and none now, must end
    // here or the stage would be redrawn in full every frame.
    if (letterboxed == fullScreenFrame_) return;
    // Stored before layOut, which reads it through shownRect.
    fullScreenFrame_ = letterboxed;
    layOut();
    redrawStageInFull();
}

void CTStageView::setContentSize(ViewSize size) {
    contentSize_ = size;
    sizeLayerToFit();
}

void CTStageView::sizeLayerToFit() {
    // The layer holds the content at its own size, centred in the view, scaled to the view's bounds
    // when the view scales its content (an empty content size keeps the scale it had).
    layerBounds_ = contentSize_;
    // A ViewSize used as a point: width holds x and height holds y.
    layerPosition_ = {frame_.width / 2, frame_.height / 2};
    if (autoScalesContent_ && contentSize_.width > 0 && contentSize_.height > 0) {
        // Makes up for the cut fraction: a 320.5 point wide frame over content 320 wide gives a
        // scale of about 1.0016.
        layerScale_ = {frame_.width / contentSize_.width, frame_.height / contentSize_.height};
    }
}

// The order matters: the offset is taken off in points, then the screen scale gives pixels, and
// the pan is added in pixels. With a letterboxed frame at y 150 and a screen scale of 2, window y
// 200 becomes (200 - 150) * 2 = 100 before the pan.
host::ViewPoint CTStageView::scaledPoint(host::ViewPoint windowPoint) {
    const ViewRect shown = shownRect();
    const double screenScale = CTUtilities::scale();
    const double panned = player_ != nullptr ? player_->stagePanOffset() : 0;
    const host::ViewPoint pixels =
        convertPointToPlayerPoint({(windowPoint.x - shown.x) * screenScale, (windowPoint.y - shown.y) * screenScale + panned});
    // Before the content has a size the view's points are the player's.
    const bool sized = contentSize_.width > 0 && contentSize_.height > 0;
    const double factorX = sized ? shown.width / contentSize_.width : 1;
    const double factorY = sized ? shown.height / contentSize_.height : 1;
    return {pixels.x / factorX, pixels.y / factorY};
}

host::ViewPoint CTStageView::convertPointToPlayerPoint(host::ViewPoint pixels) const {
    if (!player_ || player_->stage() == nullptr || !isFullScreen()) return pixels;
    const lumio::SRECT& source = player_->stage()->layout().fullScreenSourceRect();
    if (!(source.xmin < source.xmax && source.ymin < source.ymax)) return pixels;
    // The view fills the key window; status-bar orientations 3 and 4 are the landscape ones.
    const double screenScale = CTUtilities::scale();
    const FullScreenWindow window{frame_.width * screenScale, frame_.height * screenScale,
                                  currentOrientation_ == 3 || currentOrientation_ == 4};
    return fullScreenSourcePoint(pixels, window, source.xmax - source.xmin, source.ymax - source.ymin);
}

void CTStageView::enterPlayer(const std::function<void()>& body) {
    // Uses player(), not player_, so a touch that comes before the first tick still gets a player;
    // its configuration entry has ended before this one is opened.
    lumio::PlayerEntry entry(player());
    (void)entry.run(body);
}

void CTStageView::onTouch(lumio::TouchRecord& record) {
    if (player_) player_->onTouch(record);
}

// Both run inside the entry the touch handlers opened.
void CTStageView::onMouseEvent(MouseAction action, host::ViewPoint playerPoint) {
    if (player_) player_->onMouseEvent(action, playerPoint.x, playerPoint.y);
}

void CTStageView::onDoubleClick(host::ViewPoint playerPoint) {
    if (player_) player_->onDoubleClick(playerPoint.x, playerPoint.y);
}

void CTStageView::onGesture(const char* type, lumio::GestureRecord& record) {
    if (player_) player_->onGesture(type, record);
}

}  // namespace ios
