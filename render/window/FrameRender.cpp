/*
 * Takes one stage frame from its dirty rectangles to the finished surface. render() runs
 * calculate() first, so that bounds and cached content are current before the main target's dirty
 * list is read, then converts that list to device pixels and passes it to renderRects(). There the
 * tree's GPU pass is tried first, and the rasteriser paints into the same surface when that pass
 * declines. Painted rectangles also gather in a separate compositor list, which stays filled until
 * the view clears it.
 */
#include <algorithm>

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/window/DisplayList.h"
#include "render/window/GpuVectorRects.h"
#include "render/window/StageTree.h"
#include "render/window/WindowPlayer.h"
#include "render/window/WindowView.h"

namespace lumio {

// The rendering flag goes up before calculate(), which runs its cached-content pass only while it
// is set. With a display context, endFrame() is called only after beginFrame() granted the frame;
// without one the frame is simply drawn.
void DisplayList::render() {
    rendering = true;
    calculate();
    const int32_t factor = antialiasScale();
    const bool mayDraw = !displayContext_ || displayContext_->beginFrame(factor);
    RenderTarget& target = *mainTarget_;
    if (!mayDraw) {
        // A refused frame turns the next one into a full repaint.
        target.invalidateAll();
    } else {
        if (!target.dirty().isEmpty() && target.surface()) {
            target.dirty().finish();
            SRECT kept[DirtyRectList::kCapacity];
            int32_t keptCount = 0;
            for (int32_t i = 0; i < target.dirty().count(); ++i) {
                const SRECT r = toDevicePixels(target.dirty().rect(i), factor);
                if (isValidRect(r)) kept[keptCount++] = r;
            }
            // The GPU path gets the whole list in one call, so the rectangles share one drawing.
            // The software path locks, paints and presents each rectangle by itself, which lets an
            // abort stop the loop between two of them.
            if (gpuRenderInterface()) {
                renderRects(kept, keptCount);
                for (int32_t i = 0; i < keptCount; ++i) addCompositorDirty(kept[i]);
            } else {
                for (int32_t i = 0; i < keptCount; ++i) {
                    renderRects(&kept[i], 1);
                    addCompositorDirty(kept[i]);
                    if (player_ && player_->aborting()) break;
                }
            }
        }
        target.dirty().clear();
        if (displayContext_) {
            displayContext_->setPendingDirty(SRECT{});
            displayContext_->endFrame();
        }
    }
    rendering = false;
    if (GpuRenderInterface* gpu = gpuRenderInterface()) gpu->endGlyphFrame();
}

// The tree's counter keeps running, so a frame's share is the difference from the previous close:
// a counter going from 120 to 150 gives 30.
void DisplayList::closeFrameStatistics() {
    if (!tree_) return;
    const uint64_t rasterised = tree_->rasterisedNodeCount();
    lastFrameRasterised_ = rasterised - rasterisedAtFrameEnd_;
    rasterisedAtFrameEnd_ = rasterised;
}

void DisplayList::setTree(StageTree* tree) {
    tree_ = tree;
    // Nodes the new tree rasterised before it was attached must not count towards this window's
    // next frame, so its present count becomes the baseline.
    rasterisedAtFrameEnd_ = tree != nullptr ? tree->rasterisedNodeCount() : 0;
}

// Reached from render() and from takeCompositorDirty(); with nothing requested or pending, just
// the GPU vector list is rebuilt.
void DisplayList::calculate() {
    GpuRenderInterface* gpu = gpuRenderInterface();
    if (gpu) gpu->beginGpuWork();
    // Leaving here keeps needsCalc and gpuVectorPending as they are, so a later call can still do
    // the work.
    if (player_ && player_->aborting()) return;
    if (needsCalc && tree_) {
        if (player_ && player_->hasCachedContent()) {
            // Cached content is measured before the stage itself. The flag then asks for one
            // drawing pass over it, which waits for a later call when this one does not come from
            // render().
            tree_->cacheBoundsPass(*this, stageMatrix_);
            gpuVectorPending = true;
        }
        tree_->boundsPass(*this, stageMatrix_);
        needsCalc = false;
    }
    RenderTarget& target = *mainTarget_;
    if (gpu && rendering && gpuVectorPending && player_ && player_->hasCachedContent() && !target.dirty().isEmpty() &&
        target.surface() && tree_) {
        BitmapSurface& surface = *target.surface();
        const SRECT whole{0, surface.width(), 0, surface.height()};
        // If the lock fails, gpuVectorPending stays set and the pass is tried again by a later
        // frame.
        if (surface.lock(&whole)) {
            // The pass covers the whole surface, not just the dirty part. The last argument, 0, is
            // no valid factor, so the rasteriser keeps the one it has.
            target.raster().setTarget(&surface, &whole, 0);
            target.raster().reset();
            tree_->drawPass(*this, target.raster(), stageMatrix_, nullptr, true);
            gpuVectorPending = false;
            surface.unlock();
        }
    }
    collectGpuVectorRects();
}

// An empty result has two meanings: the composition kind does not use the list, or everything is
// to be redrawn. A walk that found nothing leaves one empty rectangle instead. An overlay layer
// starts the collector as full, which ends in the emptied list.
void DisplayList::collectGpuVectorRects() {
    gpuVectorDirty_.clear();
    if (!view_ || !displayContext_ || displayContext_->compositionKind() != 1) return;
    GpuVectorRects collector(mainTarget_->bounds(), antialiasScale(), view_->hasOverlayLayer());
    if (tree_) tree_->walkGpuVector(collector);
    collector.finish();
    gpuVectorDirty_ = collector.rects();
}

void DisplayList::addCompositorDirty(const SRECT& rect) {
    if (compositorDirty_.count() == DirtyRectList::kCapacity) compositorDirty_.merge(true);
    if (compositorDirty_.count() > 3) return;
    SRECT r = rect;
    SRECT visible;
    // Clipping to the visible region can leave nothing of the rectangle; the validity test then
    // drops it.
    if (view_ && view_->visibleRegion(visible)) r = intersectionOf(r, visible);
    if (!isValidRect(r)) return;
    compositorDirty_.append(r);
}

// Neither list is emptied here: the main target's rectangles are still needed by render(), and the
// compositor's stay until clearCompositorDirty(). The array must have room for kCapacity entries.
int32_t DisplayList::takeCompositorDirty(SRECT out[DirtyRectList::kCapacity]) {
    calculate();
    const RenderTarget& target = *mainTarget_;
    for (int32_t i = 0; i < target.dirty().count(); ++i) {
        addCompositorDirty(toDevicePixels(target.dirty().rect(i), antialiasScale()));
    }
    compositorDirty_.finish();
    for (int32_t i = 0; i < compositorDirty_.count(); ++i) out[i] = compositorDirty_.rect(i);
    return compositorDirty_.count();
}

void DisplayList::setRasterBackground(const SRECT& bounds) {
    Rasterizer& r = raster();
    const uint8_t none[3] = {0, 0, 0};
    if (transparent) {
        // A transparent window starts from transparent black and never fills its colour.
        r.setBackground(none, true);
        return;
    }
    // The mask drops the top byte, so kNoBackground paints as 0xffffff, white.
    const uint32_t color = backgroundColor_ & 0xffffffu;
    // Visible stage-video planes are left out of the background (cleared to transparent).
    SRECT planes[kMaxPlanes];
    int32_t planeCount = 0;
    if (view_) {
        for (int32_t i = 0; i < view_->stageVideoPlaneCount() && planeCount < kMaxPlanes; ++i) {
            const StageVideoPlane plane = view_->stageVideoPlane(i);
            if (!plane.visible) continue;
            const SRECT inside = intersectionOf(plane.rect, bounds);
            if (isValidRect(inside)) planes[planeCount++] = inside;
        }
    }
    // Lowest byte first: the colour 0x112233 becomes {0x33, 0x22, 0x11}.
    const uint8_t bgr[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                            static_cast<uint8_t>(color >> 16)};
    r.setBackground(bgr, false, planes, planeCount);
}

// True means the rasteriser must not draw these rectangles, which includes a frame the interface
// refused. False makes renderRects() paint them in software, so it may be returned only while the
// tree has drawn nothing.
bool DisplayList::renderRectsOnGpu(GpuRenderInterface& gpu, const SRECT* rects, int32_t count) {
    IGPURenderInterface* renderer = gpu.displayListRenderer();
    BitmapSurface* surface = mainTarget_->surface();
    if (renderer == nullptr || surface == nullptr || !tree_) return false;
    const int32_t stencilLevels = renderer->stencilLevels();
    if (!tree_->drawsOnGpu(stencilLevels)) return false;
    const uint32_t background = transparent ? 0 : 0xff000000u | (backgroundColor_ & 0xffffffu);
    // The first frame that shows content on a target kept single-sampled is drawn whole on the
    // multisampled storage made for it.
    const SRECT whole{0, surface->width(), 0, surface->height()};
    // From here the caller's rectangles are replaced by the full surface, so the clear in
    // beginDrawing() and the loop below both cover it. The pointer stays good because whole lives
    // until the function returns.
    if (gpu.holdsSamples() && gpu.takeContentSamples(tree_->showsContent())) {
        rects = &whole;
        count = 1;
    }
    // A refused frame is not drawn by the rasteriser either.
    if (!gpu.beginDrawing(*surface, rects, count, background, antialiasScale())) return true;
    // The frame's target holds fewer stencil levels than asked for (known once it is bound): the
    // rasteriser draws the frame instead, so that its spans, drawn marks and cache states are
    // recorded once; later frames ask with the target's own levels.
    const int32_t bound = renderer->stencilLevels();
    if (bound < stencilLevels && !tree_->drawsOnGpu(bound)) {
        // Drawing was already begun above and has to be closed, since renderRects() begins it
        // again on this surface for the rasteriser.
        gpu.endDrawing(*surface);
        return false;
    }
    if (player_) player_->enterRender();
    // Each rectangle was cleared alone: the tree is drawn once inside each.
    for (int32_t i = 0; i < count; ++i) {
        if (!isValidRect(rects[i])) continue;
        renderer->pushClipRect(rects[i]);
        tree_->gpuDrawPass(*this, *renderer, stageMatrix_, rects[i]);
        renderer->popClip();
        if (player_ && player_->aborting()) break;
    }
    if (player_) player_->leaveRender();
    gpu.endDrawing(*surface);
    if (gpu.holdsSamples() && gpu.wantsContentSamples()) invalidateAll();
    return true;
}

// The software route has a fixed nesting: lock the surface, begin GPU drawing if there is an
// interface, paint, unlock, then end drawing or present. Rectangles that are invalid add nothing
// to the bounds, and with empty bounds nothing is locked.
void DisplayList::renderRects(const SRECT* rects, int32_t count) {
    GpuRenderInterface* gpu = gpuRenderInterface();
    if (gpu && renderRectsOnGpu(*gpu, rects, count)) return;
    if (!gpu && view_) view_->prepareSoftwarePresenter();
    SRECT bounds;
    for (int32_t i = 0; i < count; ++i) {
        if (isValidRect(rects[i])) bounds = unionOf(bounds, rects[i]);
    }
    BitmapSurface* surface = mainTarget_->surface();
    if (bounds.isEmpty() || !surface || !surface->lock(&bounds)) return;

    Rasterizer& r = raster();
    r.setTarget(surface, &bounds, 0);
    r.reset();
    // The bounds also span the gaps between rectangles: 0 to 10 and 90 to 100 give 0 to 100. The
    // separate rectangles are therefore handed over as clips.
    r.setClipRects(rects, count);
    const ColorTransform identity;
    updateScaleListeners(r, identity);

    const uint32_t background = transparent ? 0 : 0xff000000u | (backgroundColor_ & 0xffffffu);
    // A refused frame still holds the lock taken above, so it is released before leaving.
    if (gpu && !gpu->beginDrawing(*surface, rects, count, background, antialiasScale())) {
        surface->unlock();
        return;
    }
    setRasterBackground(bounds);

    // The drawing pass, inside a device clip region when the window asks for one.
    if (tree_) {
        if (player_) player_->enterRender();
        const bool clip = clipDrawing || clipDrawingForKind;
        tree_->drawPass(*this, r, stageMatrix_, clip ? &bounds : nullptr, false);
        if (player_) player_->leaveRender();
    }

    // An abort skips the painting only; the decorations, background and lock below are released
    // either way.
    const bool aborting = player_ && player_->aborting();
    if (!aborting) {
        drawFocusRect(*mainTarget_);
        r.paintAll();
        if (player_ && player_->redrawRegionOption()) {
            // The bounds are device pixels while the outline is drawn in supersampled ones. It
            // gets a second paintAll() so that it lies over the content just painted.
            SRECT outline = toSupersampled(bounds, antialiasScale());
            drawRedrawOutline(redrawRegionColor, outline);
            r.paintAll();
        }
    }
    releaseDecorations();
    r.releaseBackground();
    surface->unlock();
    if (gpu) {
        gpu->endDrawing(*surface);
    } else if (view_) {
        view_->presentSoftware();
        if (displayContext_) displayContext_->recordSoftwarePaint(antialiasScale(), bounds);
    }
}

}  // namespace lumio
