#include "shell/ios/CTWindow.h"

#include "base/geom/SaturatingConversion.h"
#include "platform/gc/GC.h"
#include "player/core/PlayerEntry.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/view/PlayerStage.h"
#include "player/view/ViewClient.h"
#include "shell/ios/CTAppController.h"
#include "shell/ios/CTApplication.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"
#include "vm/core/ScriptException.h"

namespace ios {

CTWindow::CTWindow(CTPlayer& player, ClosedCallback closed) : player_(player), closedCallback_(std::move(closed)) {}

CTWindow::~CTWindow() {
    // A close still waiting finds no window.
    if (closeTimer_) closeLoop_->cancelTimer(*closeTimer_);
}

void CTWindow::attach(const CTWindowSettings& settings, std::unique_ptr<lumio::ViewClient> client) {
    settings_ = settings;
    if (lumio::PlayerStage* stage = player_.stage()) stage->view().setViewClient(std::move(client));
    // The stage view stays hidden over the launch image until the player's first stage has loaded; a
    // later stage of the same player is shown at once, as nothing would show its view again.
    if (CTStageView* view = player_.stageView(); view != nullptr && !player_.didLoadSent()) view->setHidden(true);
}

void CTWindow::activate() {
    if (closed_ || closing_) return;
    setActive(true);
    visible_ = true;
}

void CTWindow::didBecomeActive() { setActive(true); }

void CTWindow::didResignActive() { setActive(false); }

void CTWindow::setActive(bool active) {
    if (closed_ || active_ == active) return;
    active_ = active;
    (void)toScriptWindow([&](vexcore::EventDispatcherObject& window) {
        lumio::PlayerVmCore& core = *player_.vmCore();
        return window.dispatchSimpleEvent(
            core.constantString(active ? lumio::ConstantString::Activate : lumio::ConstantString::Deactivate), false,
            false);
    });
}

lumio::WindowEdges CTWindow::bounds() const {
    const CTStageView* view = player_.stageView();
    if (view == nullptr) return {};
    const ScreenPosition at = view->screenPosition();
    return {at.x, clampedEdge(int64_t{at.x} + lumio::saturatingTruncate(view->frame().width)), at.y,
            clampedEdge(int64_t{at.y} + lumio::saturatingTruncate(view->frame().height))};
}

void CTWindow::boundsChanged(const lumio::WindowEdges& before) {
    if (!closed_) dispatchBoundsEvent(lumio::ConstantString::Resize, before);
}

void CTWindow::moved(const lumio::WindowEdges& before) {
    if (!closed_ && moveTracking_) dispatchBoundsEvent(lumio::ConstantString::Move, before);
}

void CTWindow::dispatchBoundsEvent(lumio::ConstantString type, const lumio::WindowEdges& before) {
    const lumio::WindowEdges after = bounds();
    if (after == before) return;
    (void)toScriptWindow([&](vexcore::EventDispatcherObject& window) {
        lumio::PlayerVmCore& core = *player_.vmCore();
        vexcore::String* name = core.constantString(type);
        if (!window.hasListenerInChain(name, false)) return false;
        vexcore::Toplevel& toplevel = window.scriptToplevel();
        auto rectangle = [&](const lumio::WindowEdges& edges) {
            return lumio::native::newRectangleFromBounds(toplevel, edges.left, edges.top, edges.right, edges.bottom)
                ->toAtom();
        };
        vexcore::EventObject* event =
            lumio::constructEvent(window, lumio::ApiClass::NativeWindowBoundsEvent,
                                  {vexcore::stringAtom(name), vexcore::kFalseAtom, vexcore::kFalseAtom,
                                   rectangle(before), rectangle(after)});
        return event != nullptr && !window.dispatchEventFunction(*event);
    });
}

bool CTWindow::mayClose() {
    if (scriptWindow_ == nullptr) return true;
    return !toScriptWindow([&](vexcore::EventDispatcherObject& window) {
        return window.dispatchSimpleEvent(player_.vmCore()->constantString(lumio::ConstantString::Closing), false,
                                          true);
    });
}

void CTWindow::close() {
    const CTAppController* delegate = CTApplication::shared().delegate();
    requestClose(delegate != nullptr && delegate->inSystemInitiatedExitSequence());
}

void CTWindow::requestClose(bool systemExit) {
    if (closed_ || closing_) return;
    closing_ = true;
    host::RunLoop* loop = player_.runLoop();
    if (systemExit || loop == nullptr) {
        closeDeferred();
        return;
    }
    closeLoop_ = loop;
    closeTimer_ = loop->scheduleTimer(0, 0, [this] {
        closeTimer_.reset();
        closeDeferred();
    });
}

void CTWindow::closeDeferred() {
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([this] {
        (void)toScriptWindow([&](vexcore::EventDispatcherObject& window) {
            return window.dispatchSimpleEvent(player_.vmCore()->constantString(lumio::ConstantString::Closing), false,
                                              false);
        });
        finishClose();
    });
}

void CTWindow::finishClose() {
    closed_ = true;
    active_ = false;
    (void)toScriptWindow([&](vexcore::EventDispatcherObject& window) {
        return window.dispatchSimpleEvent(player_.vmCore()->constantString(lumio::ConstantString::Close), false, false);
    });
    if (closedCallback_) closedCallback_(*this);
    player_.heap().requestCollection();
}

bool CTWindow::toScriptWindow(const std::function<bool(vexcore::EventDispatcherObject&)>& dispatch) {
    lumio::PlayerVmCore* core = player_.vmCore();
    if (scriptWindow_ == nullptr || core == nullptr || player_.isClosing()) return false;
    bool answer = false;
    core->runEngineWork(std::nullopt, nullptr, nullptr, [&] { answer = dispatch(*scriptWindow_); });
    return answer;
}

}  // namespace ios
