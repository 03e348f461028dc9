#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/render/RenderSpans.h"
#include "player/core/FrameStages.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/movie/display/MovieStageTree.h"
#include "player/view/PlayerKeyInput.h"
#include "player/view/PlayerPointerGeometry.h"
#include "player/view/MovieButtonHost.h"
#include "player/view/ScriptNodeHitHost.h"
#include "player/view/ScriptPointerStage.h"
#include "player/view/StageDragDrop.h"
#include "player/view/View.h"
#include "player/view/ViewLayout.h"
#include "player/view/ViewStage.h"
#include "api/display/ScriptPointerHost.h"
#include "display/render/gpu/GPURenderWalk.h"
#include "render/window/DisplayList.h"
#include "render/window/WindowPlayer.h"

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

class CorePlayer;
class PlayerMovieContent;
class PlayerVmCore;

// The main stage of a player with a root movie: the stage window over the movie's display tree, and the
// view that shows it. It is the player's stages for the frame loop (the render step renders the view)
// and the view's stage (render events, layout). Made after the content it shows and dropped before it.
class PlayerStage final : public FrameStages, public ViewStage, public ScriptPointerHost {
public:
    // The stage's colour until the movie sets one.
    static constexpr uint32_t kDefaultBackground = 0xffffff;
    // Background priorities: the root movie's colour tag, then script, which always wins.
    static constexpr int32_t kMovieBackgroundPriority = 1;
    static constexpr int32_t kScriptBackgroundPriority = 2;

    // vm: the player's VM core, or null for a movie without scripts. Installs itself as the player's
    // stages.
    PlayerStage(CorePlayer& player, PlayerMovieContent& content, PlayerVmCore* vm);
    ~PlayerStage() override;
    PlayerStage(const PlayerStage&) = delete;
    PlayerStage& operator=(const PlayerStage&) = delete;

    [[nodiscard]] View& view() { return view_; }
    [[nodiscard]] DisplayList& window() { return window_; }
    [[nodiscard]] ViewLayout& layout() { return layout_; }
    // The telemetry values the view noted, in order (metric, value).
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& telemetry() const { return telemetry_; }

    // ---- FrameStages ------------------------------------------------------------------------------------
    void renderStages() override;
    void applyRenderMode(uint32_t mode) override;
    void saveAndClearFocus() override;
    void clearStageVideos() override { view_.clearStageVideos(); }
    void dropContentState() override;
    void layOutAfterReset() override { layout_.updateViewLayout(ViewLayout::kLayoutInvalidate); }
    void releaseFocusWithin(SObject& hidden) override;
    void autoScrollPressedTextField() override { view_.autoScrollPressedTextField(); }
    [[nodiscard]] SObject* rootNode() override;
    void qualityChanged() override { layout_.updateViewLayout(ViewLayout::kLayoutInvalidate); }
    [[nodiscard]] int32_t mainAntialiasScale() const override { return window_.antialiasScale(); }
    [[nodiscard]] uint64_t lastFrameRasterisedNodes() const override { return window_.lastFrameRasterisedNodes(); }
    void setShowsFocusRects(bool shown) override;
    [[nodiscard]] bool showsFocusRects() const override;
    void setShowsDefaultContextMenu(bool shown) override;
    [[nodiscard]] bool showsDefaultContextMenu() const override;
    void invalidateMainView() override;
    void setRedrawRegionColor(uint32_t argb) override;
    void zoomMainView(Zoom zoom) override;
    [[nodiscard]] bool mainViewZoomed() const override { return !layout_.zoomRect().isEmpty(); }
    [[nodiscard]] SObject* scriptFocus() override;
    [[nodiscard]] bool focusIsOn(const SObject& node) override;
    void setScriptFocus(SObject* node) override;
    bool requestSoftKeyboard(SObject& node) override;
    [[nodiscard]] bool stageColor(uint32_t& argb) const override;
    void setStageColor(uint32_t argb) override;
    [[nodiscard]] bool stageLayout(StageLayout& layout) const override;
    void setStageLayoutFlags(uint32_t flags) override { layout_.setStageFlags(flags); }
    void handleStageResize() override { layout_.onResize(); }
    [[nodiscard]] StageViewService* stageView() override { return &view_; }
    [[nodiscard]] bool fullScreenSource(SourceRect& rect) const override;
    void setFullScreenSource(const SourceRect& rect) override {
        layout_.setFullScreenSourceRect(rect.left, rect.right, rect.top, rect.bottom);
    }
    [[nodiscard]] int32_t stage3DSlotCount() const override { return 1; }
    [[nodiscard]] vexcore::ScriptObject* stage3DInSlot(int32_t index) const override { return view_.stage3D(index); }
    void setStage3DInSlot(int32_t index, vexcore::ScriptObject* stage3D) override { view_.setStage3D(index, stage3D); }
    [[nodiscard]] int32_t stageVideoPlaneCount() const override { return view_.stageVideoPlaneCountAvailable(); }
    void attachStageVideo(int32_t index, vexcore::ScriptObject* stageVideo) override {
        view_.attachStageVideo(index, stageVideo);
    }

    // ---- ViewStage --------------------------------------------------------------------------------------
    [[nodiscard]] bool hasScriptStage() const override { return vm_ != nullptr; }
    void dispatchRenderEvent() override;
    void dispatchStageVideoAvailability(const char* availability, const char* reason, const char* driver) override;
    void setVSyncAvailability(bool available) override { vsyncAvailable_ = available; }
    void updateViewLayout(int32_t reason) override;
    void noteTelemetry(std::string_view metric, std::string_view value) override;
    // "resize" and "fullScreen" reach the stage object, once the stage root has one.
    void dispatchResize() override;
    void dispatchFullScreen(bool fullScreen, bool interactive) override;
    bool dispatchOrientationChanging(const char* before, const char* after) override;
    void dispatchOrientationChange(const char* before, const char* after) override;

    // ---- ScriptPointerHost: the view's drags and pointer position ---------------------------------------
    void startDrag(SObject& node, bool lockCenter, const DragBounds& bounds,
                   std::optional<int32_t> touchPoint) override;
    void stopDrag(std::optional<int32_t> touchPoint) override;
    [[nodiscard]] SPOINT mouseStagePoint() override;
    [[nodiscard]] std::optional<MATRIX> stageToViewPixels(SObject& node) override;

    // The stage root's Stage object, once it has one.
    [[nodiscard]] vexcore::EventDispatcherObject* stageObject() const;

private:
    // Hands the window the tab focus's highlight for this frame (the focused object's stage bounds,
    // when it, the stage and the player's setting show one) and repaints where it was and where it
    // goes, in the main target or the cache the object draws into.
    void syncFocusRect();

    // The stage window's questions about the player. Its cached surfaces count in the budget of the
    // VM's bitmaps (none without a VM), which this keeps alive until the window and its caches are gone.
    class WindowPlayerOfCore final : public WindowPlayer {
    public:
        WindowPlayerOfCore(CorePlayer& player, PlayerVmCore* vm);
        [[nodiscard]] int32_t contentVersion() const override;
        [[nodiscard]] bool aborting() const override;
        [[nodiscard]] int32_t renderMode() const override;
        [[nodiscard]] bool redrawRegionOption() const override;
        [[nodiscard]] BitmapCache* surfaceBudget() override { return budget_.get(); }

    private:
        CorePlayer& player_;
        std::shared_ptr<BitmapCache> budget_;
    };

    // The render walk's node spans, in the player's telemetry session while it records.
    class TelemetryRenderSpans final : public RenderSpans {
    public:
        explicit TelemetryRenderSpans(CorePlayer& player) : player_(player) {}
        [[nodiscard]] bool recording() const override;
        void beginSpan(const char* label) override;
        void endSpan(const char* label) override;

    private:
        CorePlayer& player_;
    };

    CorePlayer& player_;
    PlayerMovieContent& content_;
    PlayerVmCore* vm_;
    WindowPlayerOfCore windowPlayer_;
    TelemetryRenderSpans renderSpans_;
    MovieNodeContent nodes_;
    // Draws the tree in the "gpu" render mode, for frames the GL render interface draws.
    GPUMovieTreeRenderer gpuTree_;
    MovieStageTree tree_;
    DisplayList window_;
    View view_;
    ViewLayout layout_;
    // Pointer input on the stage: hit tests over the movie's tree, events through the player's VM.
    ScriptNodeHitHost hitHost_;
    MovieButtonHost buttons_;
    PlayerPointerGeometry pointerGeometry_;
    ScriptPointerStage pointerStage_;
    // Drag and drop over the stage's objects, for the drag manager's natives.
    StageDragDrop dragDrop_;
    // The view's key entries and the stage focus, over the movie's tree and the VM.
    PlayerKeyInput keys_;
    bool vsyncAvailable_ = false;
    std::vector<std::pair<std::string, std::string>> telemetry_;
};

}  // namespace lumio
