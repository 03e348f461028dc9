#include "shell/ios/CTStandaloneViewController.h"

#include "player/view/PlayerStage.h"
#include "platform/host/HostFullScreen.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/StageOrientationNames.h"

#include <atomic>
#include <memory>

namespace ios {

namespace {

// The device orientation last reported, for the whole process.
std::atomic<int64_t> lastDeviceOrientation{0};

constexpr int32_t maskOf(int64_t orientation) { return 1 << orientation; }
constexpr int32_t kAllOrientations = 30;
constexpr int32_t kLandscapes = 24;
constexpr int32_t kPortraits = 6;
// Content up to this version may veto a rotation the device starts; from the next but one, every
// rotation announces itself without a veto.
constexpr int32_t kVetoableOrientationApiVersion = 23;
constexpr int32_t kAnnouncedOrientationApiVersion = 25;
// Up to this version, on systems before 8, the aspect ratio does not restrict rotations.
constexpr int32_t kAspectFreeApiVersion = 20;

bool isLandscape(int64_t orientation) { return orientation == 3 || orientation == 4; }
bool isPortrait(int64_t orientation) { return orientation == 1 || orientation == 2; }

}  // namespace

CTStandaloneViewController::CTStandaloneViewController(CTStageView& view, host::RunLoop& loop, bool statusBarHidden)
    : view_(view), loop_(loop), statusBarHidden_(statusBarHidden) {
    // The content starts laid out for the screen as it stands.
    orientation_ = view_.frame().width > view_.frame().height ? 3 : 1;
    // The host's window opens at its own size whatever the status bar does.
    host::setHostFullScreen(false);
    view_.setNextResponder(this);
    didLoadObserver_ = host::NotificationCenter::defaultCenter().observe(CTStageView::kDidLoadNotification, [this] { stageLoaded(); });
}

CTStandaloneViewController::~CTStandaloneViewController() {
    host::NotificationCenter::defaultCenter().stopObserving(didLoadObserver_);
    // The loop outlives the controller: its timers that have not fired would run on a dead object.
    for (const host::RunLoop::TimerId id : timers_) loop_.cancelTimer(id);
    if (view_.nextResponder() == this) view_.setNextResponder(nullptr);
}

void CTStandaloneViewController::after(uint64_t delayNanos, std::function<void()> step) {
    // The timer forgets its id as it fires, so that the set holds only those still to come.
    auto id = std::make_shared<host::RunLoop::TimerId>(0);
    *id = loop_.scheduleTimer(delayNanos, 0, [this, id, step = std::move(step)] {
        timers_.erase(*id);
        step();
    });
    timers_.insert(*id);
}

int64_t CTStandaloneViewController::deviceOrientation() { return lastDeviceOrientation.load(); }

CTPlayer* CTStandaloneViewController::player() const { return view_.existingPlayer(); }

int32_t CTStandaloneViewController::apiVersion() const {
    const CTPlayer* current = player();
    return current != nullptr ? current->apiVersion : lumio::CorePlayer::kInitialApiVersion;
}

int32_t CTStandaloneViewController::supportedInterfaceOrientations() const {
    const bool padBeforeLoad = !stageLoaded_ && CTAppDescriptor::activeDescriptor().isPadDevice();
    int32_t mask = 0;
    switch (aspectRatio_) {
        case kAspectRatioAny:
            mask = autoOrients_ ? kAllOrientations : maskOf(1);
            break;
        case kAspectRatioLandscape:
            mask = autoOrients_ || padBeforeLoad ? kLandscapes : maskOf(3);
            break;
        case kAspectRatioPortrait:
            mask = autoOrients_ || padBeforeLoad ? kPortraits : maskOf(1);
            break;
        default:
            break;
    }
    // A single orientation is the one the content is laid out for.
    if ((mask == maskOf(1) || mask == maskOf(3)) && orientation_ >= 1 && orientation_ <= 4) mask = maskOf(orientation_);
    return mask;
}

bool CTStandaloneViewController::shouldAutorotateAsPerAspectRatio(int64_t orientation) const {
    if (apiVersion() <= kAspectFreeApiVersion && CTAppDescriptor::activeDescriptor().device().systemVersionNumber() < 8) {
        return true;
    }
    if (isLandscape(orientation) && aspectRatio_ == kAspectRatioPortrait) return false;
    return !(isPortrait(orientation) && aspectRatio_ == kAspectRatioLandscape);
}

bool CTStandaloneViewController::shouldAutorotateToInterfaceOrientation(int64_t orientation) {
    const CTAppDescriptor& descriptor = CTAppDescriptor::activeDescriptor();
    bool allowed = false;
    if (!stageLoaded_) {
        if (descriptor.hasDefaultOrientation()) {
            const bool phoneFixed = !descriptor.isPadDevice() && !autoOrients_;
            if (phoneFixed && (orientation == 2 || orientation == 4)) return false;
            allowed = isLandscape(orientation) ? aspectRatio_ == kAspectRatioLandscape
                                               : isPortrait(orientation) && aspectRatio_ != kAspectRatioLandscape;
        } else {
            allowed = autoOrients_;
        }
    } else if (!autoOrients_) {
        allowed = orientation == orientation_;
    } else {
        if (reorienting_ || !shouldAutorotateAsPerAspectRatio(orientation)) return false;
        CTPlayer* current = player();
        if (apiVersion() <= kVetoableOrientationApiVersion && orientation != orientation_ && current != nullptr &&
            current->stage() != nullptr &&
            current->stage()->view().dispatchOrientationChanging(stageNameOfInterfaceOrientation(orientation_),
                                                                 stageNameOfInterfaceOrientation(orientation))) {
            return false;
        }
        allowed = true;
    }
    if (allowed) view_.updateOrientation(orientation);
    return allowed;
}

void CTStandaloneViewController::deviceDidRotate(int64_t deviceOrientation) {
    lastDeviceOrientation = deviceOrientation;
    // The system turns the interface only for content that follows the device, to an orientation the
    // content supports and allows.
    const int64_t shown = interfaceOrientationOfDevice(deviceOrientation);
    if (!autoOrients_ || shown == 0 || (supportedInterfaceOrientations() & maskOf(shown)) == 0) return;
    if (!shouldAutorotateToInterfaceOrientation(shown)) return;
    const int64_t current = orientation_;
    willRotateToInterfaceOrientation(shown);
    if (shown == current) {
        reorienting_ = false;
        return;
    }
    didRotateFromInterfaceOrientation(current);
}

void CTStandaloneViewController::willRotateToInterfaceOrientation(int64_t orientation) {
    CTPlayer* current = player();
    if (apiVersion() >= kAnnouncedOrientationApiVersion && current != nullptr && current->stage() != nullptr) {
        (void)current->stage()->view().dispatchOrientationChanging(stageNameOfInterfaceOrientation(orientation_),
                                                                   stageNameOfInterfaceOrientation(orientation));
    }
    pendingOrientation_ = orientation;
    reorienting_ = true;
}

void CTStandaloneViewController::didRotateFromInterfaceOrientation(int64_t from) {
    orientation_ = pendingOrientation_;
    didReorientFromOrientation(from);
    if (fullScreenChangePending_) {
        fullScreenChangePending_ = false;
        setFullScreen(!isFullScreen());
    }
}

void CTStandaloneViewController::setOrientation(int64_t orientation) {
    if (!stageLoaded_ || reorienting_ || orientation == 0 || orientation == orientation_) {
        pendingOrientation_ = orientation;
        return;
    }
    host::NotificationCenter::defaultCenter().post(kWillRotateNotification);
    reorienting_ = true;
    // The status bar's frames have no size on these systems: only the view turns.
    const ViewRect bounds{0, 0, view_.frame().width, view_.frame().height};
    context_.emplace(bounds, transform_, orientation_, orientation, ViewRect{}, ViewRect{});
    transform_ = context_->newTransform();
    // The bounds change at once; the rotation completes when its animation ends on the host clock.
    after(0, [this] {
        if (context_) view_.setFrame({context_->newBounds().width, context_->newBounds().height});
    });
    const auto rotationNanos = static_cast<uint64_t>(context_->rotationTime() * 1e9);
    after(rotationNanos, [this] {
        if (context_) rotationDidStop(*context_);
    });
    pendingOrientation_ = orientation;
}

void CTStandaloneViewController::rotationDidStop(const CTViewRotationContext& context) {
    if (orientation_ == context.afterOrientation()) return;
    orientation_ = context.afterOrientation();
    didReorientFromOrientation(context.beforeOrientation());
}

void CTStandaloneViewController::didReorientFromOrientation(int64_t from) {
    reorienting_ = false;
    if (!stageLoaded_) {
        if (stageLoadCodeReady_) after(0, [this] { stageLoaded(); });
        return;
    }
    CTPlayer* current = player();
    if (current == nullptr || current->stage() == nullptr) return;
    lumio::View& stageView = current->stage()->view();
    stageView.invalidate(true);
    view_.updateOrientation(orientation_);
    stageView.dispatchOrientationChange(stageNameOfInterfaceOrientation(from), stageNameOfInterfaceOrientation(orientation_));
    host::NotificationCenter::defaultCenter().post(kDidRotateNotification);
}

void CTStandaloneViewController::setFullScreen(bool fullScreen) {
    if (fullScreen == isFullScreen()) return;
    if (reorienting_) {
        fullScreenChangePending_ = true;
        return;
    }
    statusBarHidden_ = fullScreen;
    // The host's window follows the changes (the state the application launches in is the status bar's,
    // which the host does not show).
    host::setHostFullScreen(fullScreen);
    view_.updateFullScreenRect();
    CTPlayer* current = player();
    if (current != nullptr && current->stage() != nullptr) {
        lumio::View& stageView = current->stage()->view();
        stageView.onFullScreen(fullScreen, stageView.isFullScreenInteractive());
    }
}

void CTStandaloneViewController::stageLoaded() {
    stageLoadCodeReady_ = true;
    // A running rotation schedules this again when it ends.
    if (reorienting_) return;
    after(0, [this] { unhideView(); });
}

void CTStandaloneViewController::unhideView() {
    if (!stageLoaded_) {
        stageLoaded_ = true;
        if (pendingOrientation_ != 0 && pendingOrientation_ != orientation_) setOrientation(pendingOrientation_);
        // A pad that follows the device turns to it once the stage shows.
        const int64_t device = interfaceOrientationOfDevice(deviceOrientation());
        if (autoOrients_ && CTAppDescriptor::activeDescriptor().isPadDevice() && device != 0 && device != orientation_ &&
            shouldAutorotateToInterfaceOrientation(device)) {
            setOrientation(device);
        }
    }
    // The stage shows in place of the launch image; a later player's first stage, hidden again by its
    // window, shows the same way.
    view_.setHidden(false);
}

}  // namespace ios
