/*
 * Owns and wires up a player's main stage: the render tree, its window, the view, the layout, and
 * pointer, drag and key input. The constructor registers these parts with the player, the content
 * and the VM, and the destructor withdraws them. A frame goes through renderStages, which sets the
 * background, computes bounds, places the focus highlight and then draws. Focus requests go to the
 * view's StageFocus, which may be absent, and stage events go to the VM with the script object of
 * the root node.
 */
#include "player/view/PlayerStage.h"

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerTelemetry.h"
#include "player/movie/ScriptPlayer.h"
#include "api/events/EventDispatcherObject.h"
#include "player/view/StageFocus.h"
#include "player/view/ViewPointerInput.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/StageObject.h"

namespace lumio {

// True needs a telemetry object that is also active; beginSpan and endSpan check only that the
// object exists.
bool PlayerStage::TelemetryRenderSpans::recording() const {
    const PlayerTelemetry* telemetry = player_.telemetry();
    return telemetry != nullptr && telemetry->isActive();
}

// The telemetry object is looked up anew in each call and not kept, so spans follow whatever the
// player has at that moment.
void PlayerStage::TelemetryRenderSpans::beginSpan(const char* label) {
    if (PlayerTelemetry* telemetry = player_.telemetry()) telemetry->beginSpan(label);
}

void PlayerStage::TelemetryRenderSpans::endSpan(const char* label) {
    if (PlayerTelemetry* telemetry = player_.telemetry()) telemetry->endSpan(label);
}

// Without a VM there is no bitmap cache, and the budget is built on null.
PlayerStage::WindowPlayerOfCore::WindowPlayerOfCore(CorePlayer& player, PlayerVmCore* vm)
    : player_(player), budget_(vm != nullptr ? vm->bitmapCache() : nullptr) {}

int32_t PlayerStage::WindowPlayerOfCore::contentVersion() const { return player_.contentVersion(); }

// Either state is enough: a player already closing, or one whose shutdown is still pending.
bool PlayerStage::WindowPlayerOfCore::aborting() const { return player_.isClosing() || player_.isShutdownPending(); }

int32_t PlayerStage::WindowPlayerOfCore::renderMode() const { return static_cast<int32_t>(player_.renderMode()); }

bool PlayerStage::WindowPlayerOfCore::redrawRegionOption() const { return player_.showsRedrawRegions(); }

// Members are built in the order the class declares them, not in the order written here. That
// order matters: tree_ takes nodes_, window_ takes windowPlayer_, view_ takes window_, and
// hitHost_ calls tree_.caches(), so moving a declaration could use a member before it is built.
PlayerStage::PlayerStage(CorePlayer& player, PlayerMovieContent& content, PlayerVmCore* vm)
    : player_(player),
      content_(content),
      vm_(vm),
      windowPlayer_(player, vm),
      renderSpans_(player),
      tree_(content.stageRoot(), nodes_),
      window_(&windowPlayer_),
      view_(player, window_, *this),
      layout_(player, window_, view_, *this, content.rootMovie().frameRect()),
      hitHost_(nodes_, tree_.caches()),
      buttons_(player),
      pointerGeometry_(player, window_, view_, content.stageRoot(), hitHost_),
      pointerStage_(&player, pointerGeometry_, &buttons_),
      dragDrop_(player, pointerStage_),
      keys_(player, content, vm, view_) {
    // The stage itself is always shown.
    content.stageRoot().set(SObjectFlag::Visible);
    tree_.setGpuRenderer(&gpuTree_);
    tree_.setRenderSpans(&renderSpans_);
    window_.setTree(&tree_);
    window_.setView(&view_);
    window_.bindRootPlayer();
    window_.setBackgroundColor(kDefaultBackground, -1);
    player_.setStages(this);
    view_.setPointerStage(&pointerStage_);
    content_.setStageDisplayList(&window_);
    // Both sinks capture this, so the content must not keep them longer than the stage lives; the
    // destructor replaces them with null.
    content_.setDrawnAreaSink([this](const SRECT& deviceBounds) { window_.invalidateRect(deviceBounds); });
    content_.setCachedContentSink([this] { windowPlayer_.noteCachedContent(); });
    if (vm_ != nullptr) {
        vm_->setScriptPointerHost(this);
        vm_->setScriptDragHost(&dragDrop_);
    }
}

PlayerStage::~PlayerStage() {
    // The comparison leaves the VM's host alone if another one has been registered since, for
    // example by a stage made later. The drag host and the player's stages below are given back
    // under the same condition.
    if (vm_ != nullptr && vm_->scriptPointerHost() == this) vm_->setScriptPointerHost(nullptr);
    if (vm_ != nullptr && vm_->scriptDragHost() == &dragDrop_) vm_->setScriptDragHost(nullptr);
    content_.setStageDisplayList(nullptr);
    content_.setDrawnAreaSink(nullptr);
    content_.setCachedContentSink(nullptr);
    if (player_.stages() == this) player_.setStages(nullptr);
    view_.setPointerStage(nullptr);
    // The view's display goes before the window it is bound to.
    view_.releaseDisplayContext();
    // The window must let go of view_ before the members are destroyed, or it would be left
    // pointing at a destroyed view.
    window_.setView(nullptr);
}

void PlayerStage::renderStages() {
    // The root movie's background colour reaches the stage once its tag has run.
    if (const std::optional<uint32_t> movieColor = content_.rootMovie().backgroundColor()) {
        // The mask drops the top byte, so 0xff336699 arrives as 0x336699. This runs on each frame,
        // and the priority is what keeps the movie's colour from displacing one set by script.
        window_.setBackgroundColor(*movieColor & 0xffffffu, kMovieBackgroundPriority);
    }
    // The frame may have changed the tree: the bounds pass runs before the view collects what changed.
    window_.requestCalc();
    // The focus highlight follows the bounds this frame gives its object.
    window_.calculate();
    // Has to stand between calculate and render: earlier it would see the bounds of the last
    // calculation, later the moved highlight would miss this frame.
    syncFocusRect();
    view_.render();
    window_.closeFrameStatistics();
}

// Works out which node should carry the highlight and where, compares that with what is showing,
// and repaints only on a difference. Each failed condition ends in a null node with an empty
// rectangle, which is also how the highlight is taken away.
void PlayerStage::syncFocusRect() {
    StageFocus* focus = view_.stageFocus();
    // The highlight is the tab focus's while it also holds the keyboard focus: a press elsewhere
    // takes the keyboard focus and the highlight goes.
    SObject* node = focus != nullptr && focus->keyboardFocus() == focus->tabFocus() ? focus->tabFocus() : nullptr;
    // An object taken off the stage keeps the tab focus but shows no highlight.
    const SObject* ancestor = node;
    while (ancestor != nullptr && ancestor != &content_.stageRoot()) ancestor = ancestor->parent();
    // The walk also ends in null when there was no node to begin with, so one test covers both
    // cases.
    if (ancestor == nullptr) node = nullptr;
    const auto* stage = vexcore::StageObject::fromObject(stageObject());
    // A stage without a script object counts as showing focus rectangles.
    const bool stageShows = stage == nullptr || stage->stageFocusRect;
    const bool shown = node != nullptr && !focus->focusRect().isEmpty() && stageShows &&
                       keys_.showsFocusRect(*node, focus->focusRectDefault);
    // The highlight lies on whole pixels of the object's bounds, in the window's supersampled pixels.
    SRECT rect;
    if (shown) {
        const SRECT pixels = keys_.stageBounds(*node);
        const int32_t f = window_.antialiasScale();
        // For example, with a factor of 4, bounds of 100 to 203 device pixels become 400 to 812 in
        // the window.
        if (!pixels.isEmpty()) rect = SRECT{pixels.xmin * f, pixels.xmax * f, pixels.ymin * f, pixels.ymax * f};
    }
    if (rect.isEmpty()) node = nullptr;
    // Stored before the early return below, so the window learns of a changed stage setting even
    // when the highlight stays as it is.
    window_.stageFocusRect = stageShows;
    SObject* previous = focus != nullptr ? focus->highlighted() : nullptr;
    // An unmoved highlight leaves here, which spares a repaint on each frame.
    if (node == previous && rect == window_.focusRect) return;
    // The old and new bars repaint in the main target; an object drawn into a cache changes it too,
    // so the cache is redrawn with (or without) its bars.
    if (!window_.focusRect.isEmpty()) window_.invalidateRect(window_.focusRect);
    if (!rect.isEmpty()) window_.invalidateRect(rect);
    for (SObject* changed : {previous, node}) {
        // The previous node may have been finalized since it was highlighted, so it is checked
        // before it is touched.
        if (changed != nullptr && !changed->finalized()) changed->invalidate(bits(SObjectFlag::Dirty));
    }
    // The highlight is recorded in three places: its rectangle in the window, its node in the
    // focus and again in the tree. They have to change together, because the next frame compares
    // against the first two.
    window_.focusRect = rect;
    if (focus != nullptr) focus->setHighlighted(node);
    tree_.setFocusNode(node);
    // The calculation for this frame has already run, so the invalidations above need another one.
    window_.requestCalc();
}

// An unchanged mode returns early and keeps the display context. On a change the new mode is
// stored first, and then the context that served the old one is released.
void PlayerStage::applyRenderMode(uint32_t mode) {
    if (view_.renderMode() == mode) return;
    view_.setRenderMode(mode);
    view_.releaseDisplayContext();
}

// Clears what the view, the focus, the window and the tree remember of the content. Resetting the
// rectangle and the focus node along with the focus keeps the next syncFocusRect from comparing
// with a highlight of the old content.
void PlayerStage::dropContentState() {
    view_.setStage3D(0, nullptr);
    view_.resetPointerState();
    if (StageFocus* focus = view_.stageFocus()) focus->forgetAll();
    window_.focusRect = SRECT{};
    tree_.setFocusNode(nullptr);
}

void PlayerStage::releaseFocusWithin(SObject& hidden) {
    StageFocus* focus = view_.stageFocus();
    if (focus == nullptr) return;
    // The walk starts at the node itself, so the hidden object counts as inside its own subtree. A
    // null focus gives false.
    const auto inHidden = [&hidden](const SObject* node) {
        for (; node != nullptr; node = node->parent()) {
            if (node == &hidden) return true;
        }
        return false;
    };
    // Clearing the tab focus clears the keyboard focus with it.
    if (inHidden(focus->tabFocus())) focus->setFocusObject(nullptr, FocusReason::Script);
    // The keyboard focus is read again after the step above, so if that step cleared it, nothing
    // more happens. The separate test is needed because the keyboard focus can be on another
    // object than the tab focus.
    if (inHidden(focus->keyboardFocus())) focus->setFocus(nullptr, false, FocusReason::Script);
}

SObject* PlayerStage::rootNode() { return &content_.stageRoot(); }

void PlayerStage::setShowsFocusRects(bool shown) {
    // Changes the default alone: objects with their own focusRect setting keep it, as
    // PlayerKeyInput::showsFocusRect asks the default just for -1.
    if (StageFocus* focus = view_.stageFocus()) focus->focusRectDefault = shown;
    window_.invalidateAll();
}

bool PlayerStage::showsFocusRects() const {
    const StageFocus* focus = view_.stageFocus();
    // Without a stage focus the answer is true, whatever was set before.
    return focus == nullptr || focus->focusRectDefault;
}

void PlayerStage::setShowsDefaultContextMenu(bool shown) {
    // The setting lives on the Stage's script object; with no such object the call is dropped and
    // showsDefaultContextMenu keeps answering true.
    if (auto* stage = vexcore::StageObject::fromObject(stageObject())) stage->showDefaultContextMenu = shown;
}

bool PlayerStage::showsDefaultContextMenu() const {
    const auto* stage = vexcore::StageObject::fromObject(stageObject());
    return stage == nullptr || stage->showDefaultContextMenu;
}

void PlayerStage::invalidateMainView() { window_.invalidateAll(); }

void PlayerStage::setRedrawRegionColor(uint32_t argb) { window_.redrawRegionColor = argb; }

void PlayerStage::zoomMainView(Zoom zoom) {
    switch (zoom) {
        case Zoom::In: layout_.zoomBy(ViewLayout::kZoomInFactor, nullptr); return;
        case Zoom::Out: layout_.zoomBy(ViewLayout::kZoomOutFactor, nullptr); return;
        // The window has no full-size mode here: the actual size is the no-scale mode.
        case Zoom::ActualSize: layout_.zoomToActualSize(false); return;
        case Zoom::ShowAll: layout_.resetZoom(); return;
    }
}

SObject* PlayerStage::scriptFocus() {
    const StageFocus* focus = view_.stageFocus();
    return focus != nullptr ? focus->keyboardFocus() : nullptr;
}

bool PlayerStage::focusIsOn(const SObject& node) {
    const StageFocus* focus = view_.stageFocus();
    return focus != nullptr && focus->keyboardFocusIs(node);
}

void PlayerStage::setScriptFocus(SObject* node) {
    if (StageFocus* focus = view_.stageFocus()) focus->setFocus(node, false, FocusReason::Script);
}

bool PlayerStage::requestSoftKeyboard(SObject& node) {
    StageFocus* focus = view_.stageFocus();
    // These checks come before the focus is touched, so a refused request leaves it where it was.
    if (focus == nullptr || !view_.hasSoftKeyboard() || !content_.isOnStage(node)) return false;
    focus->setFocus(&node, false, FocusReason::Script);
    const bool shown = view_.requestSoftKeyboard(true);
    // The keyboard's listeners may have moved the focus: the node takes it again.
    focus->setFocus(&node, false, FocusReason::Script);
    // Reports the view's answer to the keyboard request, not whether the focus arrived.
    return shown;
}

bool PlayerStage::stageColor(uint32_t& argb) const {
    // The alpha byte is forced to full, so a background of 0x336699 reads as 0xff336699.
    argb = window_.backgroundColor() | 0xff000000u;
    return true;
}

// The alpha byte given by script is dropped: 0x80112233 is stored as 0x112233, and stageColor
// reports it as 0xff112233.
void PlayerStage::setStageColor(uint32_t argb) {
    // The first script colour raises the priority above the movie's; every script colour applies.
    window_.setBackgroundColor(argb & 0xffffffu, kScriptBackgroundPriority);
    window_.setBackgroundColor(argb & 0xffffffu, -1);
}

bool PlayerStage::stageLayout(StageLayout& layout) const {
    layout.flags = layout_.stageFlags();
    layout.width = layout_.stageWidth();
    layout.height = layout_.stageHeight();
    const SRECT view = view_.viewRect();
    // An empty view rectangle gives 0 and not the difference of its edges; a view from 10 to 650
    // gives 640.
    layout.viewWidth = view.isEmpty() ? 0 : view.xmax - view.xmin;
    layout.viewHeight = view.isEmpty() ? 0 : view.ymax - view.ymin;
    return true;
}

bool PlayerStage::fullScreenSource(SourceRect& rect) const {
    const SRECT& source = layout_.fullScreenSourceRect();
    // The values are matched by position, both horizontal edges before the vertical ones, so the
    // fields of SourceRect must keep this order.
    rect = {source.xmin, source.xmax, source.ymin, source.ymax};
    return true;
}

void PlayerStage::dispatchRenderEvent() {
    // Render listeners of objects on the stage are registered on the stage's display list.
    if (vm_ != nullptr) vm_->dispatchRenderEvent(&window_);
}

// Null while the root node has no script object, which the callers check before they send
// anything. The static cast relies on the root's script object being a vexcore::ScriptObject.
vexcore::EventDispatcherObject* PlayerStage::stageObject() const {
    return vexcore::EventDispatcherObject::fromObject(
        static_cast<vexcore::ScriptObject*>(content_.stageRoot().scriptObject()));
}

void PlayerStage::dispatchResize() {
    vexcore::EventDispatcherObject* stage = stageObject();
    if (vm_ != nullptr && stage != nullptr) vm_->dispatchResize(stage);
}

void PlayerStage::dispatchFullScreen(bool fullScreen, bool interactive) {
    vexcore::EventDispatcherObject* stage = stageObject();
    if (stage != nullptr) vm_->dispatchFullScreenEvent(stage, fullScreen, interactive);
}

// The flag true selects the event sent before the change, whose result is returned. False also
// stands for a missing VM or Stage object, so the caller can't tell these cases apart.
bool PlayerStage::dispatchOrientationChanging(const char* before, const char* after) {
    vexcore::EventDispatcherObject* stage = stageObject();
    return vm_ != nullptr && stage != nullptr && vm_->dispatchStageOrientationEvent(stage, true, before, after);
}

void PlayerStage::dispatchOrientationChange(const char* before, const char* after) {
    vexcore::EventDispatcherObject* stage = stageObject();
    if (vm_ != nullptr && stage != nullptr) (void)vm_->dispatchStageOrientationEvent(stage, false, before, after);
}

void PlayerStage::startDrag(SObject& node, bool lockCenter, const DragBounds& bounds,
                            std::optional<int32_t> touchPoint) {
    ViewPointerInput* input = view_.pointerInput();
    if (input == nullptr) return;
    // The test is whether an id was given, not its value, so touch point 0 still starts a touch
    // drag and not a mouse drag.
    if (touchPoint) {
        input->startTouchDrag(static_cast<uint32_t>(*touchPoint), &node, lockCenter, bounds.hasBounds, bounds.left,
                              bounds.top, bounds.right, bounds.bottom);
    } else {
        input->startDrag(&node, lockCenter, bounds.hasBounds, bounds.left, bounds.top, bounds.right, bounds.bottom);
    }
}

void PlayerStage::stopDrag(std::optional<int32_t> touchPoint) {
    ViewPointerInput* input = view_.pointerInput();
    if (input == nullptr) return;
    // A drag begun with a touch point has to be stopped with that id, since the call without one
    // goes to the mouse drag.
    if (touchPoint) {
        input->stopTouchDrag(static_cast<uint32_t>(*touchPoint));
    } else {
        input->stopDrag();
    }
}

SPOINT PlayerStage::mouseStagePoint() {
    // The pointer's view pixels back through the stage's device matrix.
    const ViewPointerInput* input = view_.pointerInput();
    MATRIX toStage;
    // With no pointer input, or a matrix that can't be inverted, such as one scaling to zero, the
    // result is a default point. Otherwise, with a scale of 0.1 and an offset of 10, view pixel 30
    // maps back to (30 - 10) / 0.1 = 200.
    if (input == nullptr || !MATRIX::invert(pointerGeometry_.deviceMatrix(), toStage, nullptr)) return {};
    return toStage.transformPoint(input->pointerPosition);
}

std::optional<MATRIX> PlayerStage::stageToViewPixels(SObject& node) {
    // The matrix belongs to the stage and not to the node, so nodes on the display list share one
    // answer; the node decides only whether there is an answer.
    if (!pointerGeometry_.isOnDisplayList(node)) return std::nullopt;
    return pointerGeometry_.deviceMatrix();
}

void PlayerStage::dispatchStageVideoAvailability(const char* availability, const char* reason, const char* driver) {
    // The Stage object's event natives carry it to scripts; until then the view's answer is noted.
    noteTelemetry(".rend.stagevideo.availability", std::string(availability) + "," + reason + "," + driver);
}

void PlayerStage::updateViewLayout(int32_t reason) { layout_.updateViewLayout(reason); }

void PlayerStage::noteTelemetry(std::string_view metric, std::string_view value) {
    // Callers may pass views of temporary strings, as dispatchStageVideoAvailability does, so the
    // entries must hold their own copies of the text.
    telemetry_.emplace_back(metric, value);
}

}  // namespace lumio
