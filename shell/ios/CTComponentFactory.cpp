#include "shell/ios/CTComponentFactory.h"

#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/StageViewService.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTDatagramSocket.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTResponder.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/CTWindow.h"
#include "shell/ios/CTWorkerWindow.h"

namespace ios {

int32_t CTStageDisplayState::refusal(const lumio::StageViewService* view, int32_t state, const Caller& caller) const {
    constexpr auto kRefused = static_cast<int32_t>(lumio::PlayerError::FullScreenModeNot);
    const bool fullScreen = state != kNormal;
    // A change asked for while the view changes its state must agree with where it is going.
    if (view != nullptr && view->displayStateChanging() && fullScreen != view->isFullScreen()) return kRefused;
    const lumio::ProcessGlobals& globals = player_.globals();
    if (state == kFullScreen && globals.isDisabled(&lumio::ProcessSettings::fullScreenDisabled, caller.privileged)) {
        return kRefused;
    }
    if (state == kFullScreenInteractive &&
        globals.isDisabled(&lumio::ProcessSettings::fullScreenInteractiveDisabled, caller.privileged)) {
        return kRefused;
    }
    return lumio::StageDisplayState::refusal(view, state, caller);
}

std::optional<lumio::StageDisplayState::Screen> CTStageDisplayState::screen() const {
    const CTStageView* view = player_.stageView();
    if (view == nullptr) return Screen{};
    const double scale = CTAppDescriptor::activeDescriptor().device().scale;
    int32_t mode = kAspectAny;
    if (view->aspectRatio() == kAspectRatioPortrait) mode = kAspectPortrait;
    if (view->aspectRatio() == kAspectRatioLandscape) mode = kAspectLandscape;
    return Screen{static_cast<int32_t>(view->frame().width * scale), static_cast<int32_t>(view->frame().height * scale),
                  scale, mode};
}

namespace {

// The host window's callback calling closed, when there is one.
CTWindow::ClosedCallback hostWindowClosed(lumio::ComponentFactory::WindowClosed closed) {
    return [closed = std::move(closed)](CTWindow& window) {
        if (closed) closed(window);
    };
}

}  // namespace

std::unique_ptr<CTWindow> CTComponentFactory::createHostWindow(lumio::CorePlayer& player, WindowClosed closed) const {
    return std::make_unique<CTWindow>(static_cast<CTPlayer&>(player), hostWindowClosed(std::move(closed)));
}

std::unique_ptr<lumio::PlatformWindow> CTComponentFactory::createWindow(lumio::CorePlayer& player,
                                                                        WindowClosed closed) const {
    return createHostWindow(player, std::move(closed));
}

std::unique_ptr<lumio::StageDisplayState> CTComponentFactory::createPlayerDisplayState(lumio::CorePlayer& player) const {
    return std::make_unique<CTStageDisplayState>(static_cast<const CTPlayer&>(player));
}

lumio::DatagramReceiver* CTComponentFactory::createDatagramReceiver(lumio::CorePlayer& player) const {
    return createDatagramSocket(player);
}

std::unique_ptr<lumio::ComponentFactory> CTComponentFactory::createWorkerFactory() const {
    return std::make_unique<CTWorkerComponentFactory>();
}

std::unique_ptr<CTWindow> CTWorkerComponentFactory::createHostWindow(lumio::CorePlayer& player,
                                                                     WindowClosed closed) const {
    return std::make_unique<CTWorkerWindow>(static_cast<CTPlayer&>(player.masterPlayer()),
                                            hostWindowClosed(std::move(closed)));
}

std::unique_ptr<lumio::StageDisplayState> CTWorkerComponentFactory::createPlayerDisplayState(lumio::CorePlayer& player) const {
    (void)player;
    return std::make_unique<lumio::WorkerStageDisplayState>();
}

}  // namespace ios
