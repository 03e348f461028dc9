#pragma once

#include <cstdint>

namespace vexcore {
class ScriptObject;
}

namespace lumio {

class SObject;
class StageViewService;

// The stages of a player as seen from the player core: the frame loop's render step draws them, and a
// change of the player's render mode reaches each stage's view. The player's views implement it; a
// player without views has none.
class FrameStages {
public:
    virtual ~FrameStages() = default;

    // Renders every stage whose view is shown, in stage order.
    virtual void renderStages() = 0;
    // Every view in another mode takes the mode and drops its display, to be made again in it.
    virtual void applyRenderMode(uint32_t mode) = 0;
    // The application was deactivated: the stage holding the focus saves its tab focus and clears it.
    virtual void saveAndClearFocus() {}
    // The content is reset, in three steps: each stage drops its stage videos; later each drops its
    // Stage3D, its focus and pointer state and the focus highlight; at last, for a player that goes on
    // showing content, the main stage is laid out again without resize events.
    virtual void clearStageVideos() {}
    virtual void dropContentState() {}
    virtual void layOutAfterReset() {}
    // Script hides a node: when it is, or holds, the main stage's keyboard or tab focus, the focus is
    // taken away first.
    virtual void releaseFocusWithin(SObject& hidden) { (void)hidden; }
    // After each frame's enter-frame scripts: a drag selection held outside its text field scrolls it.
    virtual void autoScrollPressedTextField() {}
    // The main stage's root node, which the player's display-property setter reaches; null without a
    // stage.
    [[nodiscard]] virtual SObject* rootNode() { return nullptr; }
    // The player's quality changed: the main stage is laid out again and invalidated.
    virtual void qualityChanged() {}
    // The supersampling factor the main stage's display list draws with (its anti-aliasing scale); the
    // stage's high quality, 4, without a stage.
    [[nodiscard]] virtual int32_t mainAntialiasScale() const { return 4; }
    // Whether the main stage draws focus rectangles where objects leave it to the stage; it is redrawn.
    virtual void setShowsFocusRects(bool shown) { (void)shown; }
    [[nodiscard]] virtual bool showsFocusRects() const { return true; }
    // Whether the main stage's context menu shows its default items: the stage object's switch, which
    // scripts and the host's menu command set; a stage without one shows them.
    virtual void setShowsDefaultContextMenu(bool shown) { (void)shown; }
    [[nodiscard]] virtual bool showsDefaultContextMenu() const { return true; }
    // The nodes whose content the rasteriser drew for the main stage's last frame (0 without a stage).
    [[nodiscard]] virtual uint64_t lastFrameRasterisedNodes() const { return 0; }
    // The colour (0xAARRGGBB) the stages outline their redrawn regions in while the player shows them.
    virtual void setRedrawRegionColor(uint32_t argb) { (void)argb; }
    // The whole main view is drawn again at the next render.
    virtual void invalidateMainView() {}
    // The command handler's zoom requests on the main stage (ignored while the player is paused): in and
    // out by a factor of 2 around the centre of what is shown, the movie at its actual size, and all of
    // the movie shown.
    enum class Zoom { In, Out, ActualSize, ShowAll };
    virtual void zoomMainView(Zoom zoom) { (void)zoom; }
    // Whether the main stage shows a zoomed part of the movie.
    [[nodiscard]] virtual bool mainViewZoomed() const { return false; }

    // The main stage's keyboard focus, for the stage's script focus property: the focused node, null
    // when none (or without a stage); script moving it gives the node (null clears the focus).
    [[nodiscard]] virtual SObject* scriptFocus() { return nullptr; }
    // Whether the main stage's keyboard focus is on node, a node being torn down included (the
    // script focus answers null for one).
    [[nodiscard]] virtual bool focusIsOn(const SObject& node) { return scriptFocus() == &node; }
    virtual void setScriptFocus(SObject* node) { (void)node; }
    // Content asks for the soft keyboard for a node of the main stage: the focus moves to it and the
    // keyboard is shown; answers whether it is. False, the focus unmoved, when the node is not on the
    // stage or the host has no soft keyboard.
    virtual bool requestSoftKeyboard(SObject& node) { (void)node; return false; }
    // The main stage's background colour (0xAARRGGBB, opaque); false without a stage. Script sets it
    // with the first priority: a movie's colour never overrides it.
    [[nodiscard]] virtual bool stageColor(uint32_t& argb) const { (void)argb; return false; }
    virtual void setStageColor(uint32_t argb) { (void)argb; }
    // The main stage's layout as scripts see it: its scale mode and alignment bits (the low four bits
    // the scale mode, 0x10 left, 0x20 right, 0x40 top, 0x80 bottom), the stage size the layout
    // computed and the size of its view (pixels). False without a stage.
    struct StageLayout {
        uint32_t flags = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t viewWidth = 0;
        int32_t viewHeight = 0;
    };
    [[nodiscard]] virtual bool stageLayout(StageLayout& layout) const { (void)layout; return false; }
    // New scale mode and alignment bits: a change lays the main stage out again.
    virtual void setStageLayoutFlags(uint32_t flags) { (void)flags; }
    // Script asked for another stage window size: the host keeps its window as it is, and the main
    // stage's resize handling runs.
    virtual void handleStageResize() {}
    // The platform side of the main stage's view; null without a stage.
    [[nodiscard]] virtual StageViewService* stageView() { return nullptr; }
    // The main stage's full-screen source rectangle in whole pixels (empty unless left < right and
    // top < bottom); false without a stage. A new one lays a full-screen stage out again.
    struct SourceRect {
        int32_t left = 0;
        int32_t right = 0;
        int32_t top = 0;
        int32_t bottom = 0;
    };
    [[nodiscard]] virtual bool fullScreenSource(SourceRect& rect) const { (void)rect; return false; }
    virtual void setFullScreenSource(const SourceRect& rect) { (void)rect; }
    // The main stage view's Stage3D slots: how many, and the Stage3D kept in one (null while empty).
    // The stage's list of Stage3Ds fills them; a player without a view has none.
    [[nodiscard]] virtual int32_t stage3DSlotCount() const { return 0; }
    [[nodiscard]] virtual vexcore::ScriptObject* stage3DInSlot(int32_t index) const { (void)index; return nullptr; }
    virtual void setStage3DInSlot(int32_t index, vexcore::ScriptObject* stage3D) { (void)index, (void)stage3D; }
    // How many stage-video planes the main stage's view offers, as its availability event tells scripts;
    // a player without a view has none.
    [[nodiscard]] virtual int32_t stageVideoPlaneCount() const { return 0; }
    // The StageVideo made for plane index of the stage's list is given that plane.
    virtual void attachStageVideo(int32_t index, vexcore::ScriptObject* stageVideo) { (void)index, (void)stageVideo; }
};

}  // namespace lumio
