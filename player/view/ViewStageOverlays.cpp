/*
 * Places the player's stage overlays over the view, repaints them and offers them presses. Each
 * pass recomputes the places from the overlays and the stage matrix, and placement invalidates the
 * old and new ones when something changed. Drawing and hit testing convert the same places to
 * device pixels, so both agree on where an overlay is. Placement has to run before the dirty
 * rectangles are collected, as render() does, or a moved overlay waits for a later pass.
 */
#include <cmath>

#include "base/geom/MATRIX.h"
#include "player/core/CorePlayer.h"
#include "player/core/StageOverlay.h"
#include "player/view/View.h"
#include "player/view/ViewDisplayContext.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/DirtyRectList.h"
#include "render/window/DisplayList.h"

namespace lumio {

namespace {

// An overlay's place in supersampled device pixels: its stage rectangle (pixels) in twips through the
// stage matrix; empty while it shows nothing.
SRECT stageOverlayPlace(const StageOverlay& overlay, const DisplayList& window) {
    double x = 0, y = 0, width = 0, height = 0;
    if (!overlay.overlayShown(x, y, width, height) || !(width > 0) || !(height > 0)) return {};
    const auto twips = [](double pixels) { return static_cast<int32_t>(std::lround(pixels * 20)); };
    // SRECT takes xmin, xmax, ymin, ymax. The far edges are rounded from the sum: x 10.5 and width
    // 20 give 210 and 610 twips.
    const SRECT stage{twips(x), twips(x + width), twips(y), twips(y + height)};
    return window.stageMatrix().transformRect(stage);
}

}  // namespace

void ViewDisplayContext::drawStageOverlayOn(BitmapSurface& surface, const StageOverlay& overlay, const SRECT& place,
                                            double scale, const SRECT& clip) {
    if (!surface.lock(&clip)) return;
    // The overlay draws into the clip's pixels of the surface, which are its own from the clip's corner.
    const int32_t rowWords = surface.rowBytes() / 4;
    auto* corner =
        reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(clip.ymin) * surface.rowBytes() +
                                    static_cast<ptrdiff_t>(clip.xmin) * 4);
    // The offset tells the overlay which part of itself to draw: a place starting at 100 clipped
    // at 130 passes 30.
    overlay.drawOverlay(corner, clip.xmax - clip.xmin, clip.ymax - clip.ymin, rowWords, clip.xmin - place.xmin,
                        clip.ymin - place.ymin, place.xmax - place.xmin, place.ymax - place.ymin, scale);
    surface.unlock();
}

void View::placeStageOverlays() {
    std::vector<SRECT> places;
    for (const StageOverlay* overlay : player_.stageOverlays()) {
        places.push_back(stageOverlayPlace(*overlay, displayList_));
    }
    // The change flag is asked first, so it is taken even when the places differ too.
    if (!player_.takeStageOverlaysChanged() && places == stageOverlayPlaces_) return;
    // The old places are invalidated as well, so that the stage is redrawn where an overlay moved
    // away or was hidden.
    for (const SRECT& place : stageOverlayPlaces_) {
        if (!place.isEmpty()) displayList_.invalidateRect(place);
    }
    for (const SRECT& place : places) {
        if (!place.isEmpty()) displayList_.invalidateRect(place);
    }
    stageOverlayPlaces_ = std::move(places);
}

bool View::pressStageOverlay(int32_t x, int32_t y) {
    const std::vector<StageOverlay*>& overlays = player_.stageOverlays();
    // Drawing runs front to back through the list, so the last overlay lies on top and is tried
    // first.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        const SRECT place = toDevicePixels(stageOverlayPlace(**it, displayList_), displayList_.antialiasScale());
        if (place.isEmpty() || x < place.xmin || x >= place.xmax || y < place.ymin || y >= place.ymax) continue;
        // The topmost overlay hit decides alone; its false is not passed on to those beneath.
        return (*it)->overlayPressed();
    }
    return false;
}

void View::drawStageOverlays(const SRECT& area) {
    if (!displayContext_ || player_.stageOverlays().empty()) return;
    double scaleX = 1, scaleY = 1;
    displayList_.viewScaleOf(scaleX, scaleY);
    for (const StageOverlay* overlay : player_.stageOverlays()) {
        const SRECT place = toDevicePixels(stageOverlayPlace(*overlay, displayList_), displayList_.antialiasScale());
        if (place.isEmpty()) continue;
        const SRECT clip = intersectionOf(place, area);
        if (isValidRect(clip)) displayContext_->drawStageOverlay(*overlay, place, scaleY, clip);
    }
}

}  // namespace lumio
