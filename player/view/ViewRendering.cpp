#include "player/core/CorePlayer.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewStage.h"
#include "render/window/DisplayList.h"

namespace lumio {

void View::render() {
    // A pending frame of the display is opened around the plane layout even while nothing is drawn.
    if (displayContext_ && displayContext_->hasFrameToOpen()) {
        displayContext_->openFrame(ViewDisplayContext::kFrameForPlanes);
        layoutStageVideoPlanes();
        displayContext_->closeFrame();
    }
    // Off screen, in the background or forced to pause: nothing is drawn.
    if (player_.lifecycleBits() != 0) return;
    if (client_->drawsItself()) {
        client_->drawHostFrame();
        return;
    }
    if (stage_.hasScriptStage()) stage_.dispatchRenderEvent();
    // The Stage3D slot's requests are served once a display exists (from the first pass on).
    stage3DFrameStep();
    if (displayContext_ && displayContext_->needsClear()) displayContext_->clear();
    // The planes are placed before the frame is drawn, so that it shows them where they are now.
    ensureDisplay();
    layoutStageVideoPlanes();
    placeStageOverlays();
    SRECT rects[DirtyRectList::kCapacity];
    const int32_t count = collectDirtyRects(rects);
    if (count > 0) {
        drawDirtyRects(rects, count);
        return;
    }
    // Nothing changed: present only when the display asks to be cleared.
    if (!displayContext_ || !displayContext_->needsClear()) return;
    (void)updateDisplay(false);
    if (!displayContext_) return;
    present();
}

int32_t View::collectDirtyRects(SRECT out[]) {
    // The bounds pass brings the dirty list up to date; its rectangles are in supersampled pixels.
    displayList_.calculate();
    DirtyRectList& dirty = displayList_.mainTarget().dirty();
    if (dirty.isEmpty()) return 0;
    dirty.finish();
    int32_t count = 0;
    for (int32_t i = 0; i < dirty.count(); ++i) {
        const SRECT r = toDevicePixels(dirty.rect(i), displayList_.antialiasScale());
        if (isValidRect(r)) out[count++] = r;
    }
    // The list is taken: what the drawing invalidates waits for the next pass.
    dirty.clear();
    return count;
}

void View::drawDirtyRects(const SRECT* rects, int32_t count) {
    // The GPU draws the union at once.
    SRECT merged;
    if (displayContext_ && displayContext_->isGpu() && displayList_.gpuRenderInterface() != nullptr) {
        for (int32_t i = 0; i < count; ++i) merged = unionOf(merged, rects[i]);
        rects = &merged;
        count = 1;
    }
    client_->beginDraw();
    if (displayContext_ && !displayContext_->retainsBackBuffer()) displayList_.invalidateAll();
    bool drawn = false;
    player_.forceRender = false;
    for (int32_t i = 0; i < count; ++i) {
        drawn = drawRect(&rects[i], false) || drawn;
    }
    if (drawn && displayContext_) present();
}

bool View::drawRect(const SRECT* rect, bool presentAfter) {
    if (presentAfter && displayContext_ && !displayContext_->retainsBackBuffer()) displayList_.invalidateAll();
    if (updateDisplay(true) && displayContext_) {
        const SRECT surface = displayContext_->surfaceRect();
        const SRECT area = rect != nullptr ? intersectionOf(*rect, surface) : surface;
        if (!isValidRect(area)) {
            if (presentAfter) present();
            return false;
        }
        displayContext_->drawRect(displayList_, area);
        drawSoftwareVideoPlanes(area);
        drawStageOverlays(area);
    } else {
        // Without a usable display the client shows the stage colour.
        client_->fillBackground(displayList_.backgroundColor() & 0xffffffu);
    }
    if (presentAfter) present();
    return true;
}

void View::present() {
    if (!displayContext_ || !displayContext_->surfaceValid()) return;
    displayContext_->openFrame(ViewDisplayContext::kFrameForPresent);
    layoutStageVideoPlanes();
    displayContext_->present();
    // The frame is over: the glyph atlas's pages drawn in it take new glyphs again, and glyphs
    // nothing keeps go (the pages packed again, small ones merged).
    if (GpuRenderInterface* gpu = displayList_.gpuRenderInterface()) gpu->endGlyphFrame();
    displayContext_->closeFrame();
    displayList_.clearCompositorDirty();
}

void View::ensureDisplay() {
    if (!displayContext_) (void)updateDisplay(false);
}

void View::flushDirtyToHost() {
    if (displayContext_ && displayContext_->needsClear() && client_->drawsItself()) displayContext_->clear();
    ensureDisplay();
    SRECT rects[DirtyRectList::kCapacity];
    const int32_t count = collectDirtyRects(rects);
    for (int32_t i = 0; i < count; ++i) {
        if (player_.paused() && !player_.forceRender) continue;
        player_.forceRender = false;
        client_->invalidateRect(rects[i]);
    }
}

}  // namespace lumio
