/*
 * Derives the stage matrix from frame, view and layout flags, and spreads a change to the
 * rasteriser, the main target and the view. The arithmetic itself is in computeStageLayout(); here
 * its input is gathered and its result compared with the stored state, so an unchanged layout
 * causes no repaint.
 */
#include "render/window/DisplayList.h"

#include <algorithm>

#include "render/window/WindowPlayer.h"
#include "render/window/WindowView.h"

namespace lumio {

namespace {

// Whether two linear parts differ, compared in the content's form.
bool stageLinearDiffers(const MATRIX& current, const MATRIX& next, bool floatForm) {
    // Conversion works in place, so copies are compared and the stored matrix keeps its form.
    MATRIX a = current, b = next;
    if (floatForm) {
        a.toFloat();
        b.toFloat();
        return a.real.a != b.real.a || a.real.b != b.real.b || a.real.c != b.real.c || a.real.d != b.real.d;
    }
    if (a.isFloat()) a.toFixed();
    if (b.isFloat()) b.toFixed();
    return a.fixed.a != b.fixed.a || a.fixed.b != b.fixed.b || a.fixed.c != b.fixed.c || a.fixed.d != b.fixed.d;
}

}  // namespace

void DisplayList::setStageMatrix(const SRECT& frame, const SRECT& view, int32_t shift, uint32_t layoutFlags) {
    shift = std::clamp(shift, 0, 4);
    const int32_t factor = 1 << shift;
    stageFrame_ = frame;
    // The lock holds only while the factor stays the same; a new factor still recomputes the
    // matrix. The frame is stored in both cases.
    if (matrixLocked && antialiasScale() == factor) return;

    StageScalingInput in;
    in.frame = frame;
    in.view = view;
    in.shift = shift;
    in.flags = layoutFlags;
    in.viewScale = viewScale;
    in.contents = contentsScale;
    in.floatForm = isLmv8OrLater(player_);
    const bool fullScreen = view_ && view_->isFullScreen();
    if (player_ && !player_->forcedStageRect().isEmpty() && fullScreen) in.contents.reset();
    // Letterboxing needs full screen, a GPU interface and a view scale of exactly 1.
    if (fullScreen && gpuRenderInterface() && viewScale == 1.0f) {
        const SRECT surface = view_->clientFullSurfaceRect();
        if (!surface.isEmpty()) {
            in.letterbox = true;
            in.surfaceWidth = surface.xmax - surface.xmin;
            in.surfaceHeight = surface.ymax - surface.ymin;
        }
    }
    const StageLayout layout = computeStageLayout(in);
    // These are stored ahead of the change test, so they are current even when the function
    // returns early below.
    letterboxScale = layout.letterboxScale;
    letterboxX = layout.letterboxX;
    letterboxY = layout.letterboxY;

    uint32_t newFlags = 0;
    // With shift 2, anti-aliasing allowed and rasterFlag4 set, the flags become 1 | 4 = 5.
    if (shift != 0 && !antialiasOff) newFlags |= 1;
    if (rasterFlag4) newFlags |= 4;

    // Change test: the linear part in the content's form, the quality byte (stored on the way),
    // the translation, the factor and the flags.
    bool changed = stageLinearDiffers(stageMatrix_, layout.matrix, in.floatForm);
    const uint8_t quality = player_ ? player_->qualityByte() : 0;
    if (quality != rasterQuality_) {
        rasterQuality_ = quality;
        raster().setLinear(quality != 0);
        changed = true;
    }
    changed = changed || layout.matrix.tx != stageMatrix_.tx || layout.matrix.ty != stageMatrix_.ty ||
              antialiasScale() != factor || rasterFlags_ != newFlags;
    if (!changed) return;

    if (antialiasScale() != factor) {
        mainTarget_->setFactor(factor);
        // The bounds are multiplied by the factor, so they can be reset only after it was set.
        mainTarget_->resetBounds();
        if (view_) view_->antialiasFactorChanged();
    }
    stageMatrix_ = layout.matrix;
    rasterFlags_ = newFlags;
    // The rasteriser smooths bitmaps (and area-averages shrunk ones) only as these flags allow.
    raster().setBitmapFlags(newFlags);
    if (player_) invalidateEverything();
}

}  // namespace lumio
