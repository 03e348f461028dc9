#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/software/Rasterizer.h"
#include "render/window/DirtyRectList.h"

namespace lumio {

class BitmapSurface;
class DisplayList;
class RasterHost;
class WindowPlayer;

// The drawing state of one surface: the main target of a stage window, or the cache target of a
// bitmap-cached display object. It embeds the rasteriser that paints into the surface (whose
// factor is the target's) and keeps the rectangles to repaint next frame, in supersampled pixels.
class RenderTarget {
public:
    // The bounds of a target without a usable surface, in pixels.
    static constexpr int32_t kNoSurfaceSize = 2000;
    // The format code of a target whose surface is not known.
    static constexpr uint32_t kUnknownSurfaceKind = 3;

    RenderTarget(DisplayList* window, WindowPlayer* player, RasterHost* host);
    virtual ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    [[nodiscard]] DisplayList* window() const { return window_; }
    [[nodiscard]] WindowPlayer* player() const { return player_; }
    void setPlayer(WindowPlayer* player) { player_ = player; }
    [[nodiscard]] Rasterizer& raster() { return raster_; }
    [[nodiscard]] int32_t factor() const { return raster_.factor(); }
    // Sets the rasteriser's factor (1, 2, 4, 8 or 16; other values are ignored).
    void setFactor(int32_t factor);

    [[nodiscard]] BitmapSurface* surface() const { return surface_; }
    // Uses a surface the target does not own: takes its format, becomes active, resets the bounds
    // and invalidates them whole.
    void setSurface(BitmapSurface* surface);
    // The same with a surface the target owns from now on.
    void adoptSurface(std::unique_ptr<BitmapSurface> surface);
    // Forgets the surface, releasing it when owned.
    void releaseSurface();
    [[nodiscard]] uint32_t surfaceKind() const { return surfaceKind_; }
    void setSurfaceKind(uint32_t kind) { surfaceKind_ = kind; }

    // {0, width, 0, height} × factor from the surface's size (2000 × 2000 without a usable one).
    void resetBounds();
    [[nodiscard]] const SRECT& bounds() const { return bounds_; }
    void setBounds(const SRECT& bounds) { bounds_ = bounds; }

    // Adds a dirty rectangle: only on an active target with invalidation not suspended; with
    // inflate the rectangle grows by 2 × factor on every side; it must touch the bounds (inclusive)
    // and is clipped to them.
    void invalidateRect(const SRECT& rect, bool inflate);
    // Empties the dirty list and invalidates the whole bounds, inflated.
    void invalidateAll();
    [[nodiscard]] DirtyRectList& dirty() { return dirty_; }
    [[nodiscard]] const DirtyRectList& dirty() const { return dirty_; }

    bool active = false;
    bool surfaceNotOwned = false;
    bool suspendInvalidation = false;

private:
    DisplayList* window_;
    WindowPlayer* player_;
    Rasterizer raster_;
    BitmapSurface* surface_ = nullptr;
    std::unique_ptr<BitmapSurface> ownedSurface_;
    uint32_t surfaceKind_ = kUnknownSurfaceKind;
    SRECT bounds_;
    DirtyRectList dirty_;
};

}  // namespace lumio
