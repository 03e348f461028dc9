#pragma once

#include "base/geom/SRECT.h"

#include <array>
#include <cstdint>

namespace lumio {

class GLBlitPrograms;

// What a plane asks of the view that holds it: where the planes' area lies, whether the view is
// full screen, the stage rectangle the player keeps for full-screen display, and whether the
// display list renders on the GPU.
class IVideoPlaneView {
public:
    struct PlaneArea {
        int32_t offsetX;
        int32_t offsetY;
        SRECT bounds;
    };

    virtual ~IVideoPlaneView() = default;
    // The view client's report of the plane area: an offset and the bounds.
    [[nodiscard]] virtual PlaneArea planeArea() const = 0;
    // The view client's second bounds report, used when the view is not full screen.
    [[nodiscard]] virtual SRECT windowedBounds() const = 0;
    [[nodiscard]] virtual bool isFullScreen() const = 0;
    // Empty (xmin the empty marker) when the player keeps none.
    [[nodiscard]] virtual SRECT fullScreenStageRect() const = 0;
    [[nodiscard]] virtual bool rendersOnGpu() const = 0;
};

// A rectangle of the screen drawn by a device surface of its own: a Stage3D back buffer or a video.
// It keeps the requested rectangle in stage pixels, its content's size, zoom, pan and colour space,
// and computes where on the screen it is drawn and which part of its content shows there.
class IVideoPlane {
public:
    // Placement flags a derived class reports.
    enum PlacementFlag : uint32_t {
        KeepViewOffset = 0x01,       // no full-screen normalisation of the view offset
        ClipAndCrop = 0x02,          // clip to the bounds and crop the source to match
        FlipVertically = 0x04,       // flip within the bounds
        MapSizeOnly = 0x10,          // the full-screen fit maps the size, not the position
    };

    virtual ~IVideoPlane() = default;

    // The device side: whether the plane shows, whether it presents by itself, or how it draws.
    [[nodiscard]] virtual bool isActive() = 0;
    [[nodiscard]] virtual bool presentsDirectly() const = 0;
    // Draws the plane's current frame with the device's blit programs; false when nothing drew.
    virtual bool drawFrame(GLBlitPrograms& /*programs*/, const std::array<float, 4>& /*projection*/) { return false; }

    // The content's insets: left, top, right, bottom.
    [[nodiscard]] virtual std::array<int32_t, 4> insets() const { return {0, 0, 0, 0}; }
    [[nodiscard]] virtual IVideoPlaneView* view() const { return nullptr; }
    // The placement flags of the derived plane; none unless it says so.
    [[nodiscard]] virtual uint32_t placementFlags() const { return 0; }
    // Takes up the rectangles just stored by update(); planes that place themselves ignore them.
    virtual void applyRectangles() {}

    // Colour space: the info record (32 bytes and one int) as the video pipeline hands it over.
    void setColorSpace(const std::array<uint8_t, 32>* info, int32_t infoExtra, int32_t index, float blackLevel);
    // The colour-space code and whether the range is full (black level 0). Always true.
    bool colorSpace(int32_t& code, bool& fullRange) const;
    // The code at a list position 0 to 7: 0, 16, 1, 17, 2, 18, 3, 19; false at other positions.
    static bool colorSpaceCode(int32_t& code, int32_t position);

    void setZoomAndPan(double zoomX, double zoomY, double panX, double panY);
    void setRequestedRect(const SRECT& rect) { requestedRect_ = rect; }
    void setSourceRect(const SRECT& rect) { sourceRect_ = rect; }
    // Where the plane is drawn (screen) and which part of its content shows (source); false when it
    // is detached, has no view, an empty source or lies wholly outside the bounds.
    bool computeRectangles(SRECT& screen, SRECT& source, bool mapBothCorners);
    // Recomputes and, when forced or anything changed, stores the result and applies it.
    void update(bool force, bool mapBothCorners);
    // The full-screen fit of the player's stage rectangle into `bounds`, relative to its origin.
    bool fitToStage(const SRECT& bounds, SRECT& fitted) const;

    [[nodiscard]] const SRECT& screenRect() const { return screenRect_; }
    [[nodiscard]] const SRECT& sourceRect() const { return sourceRect_; }
    [[nodiscard]] const SRECT& requestedRect() const { return requestedRect_; }
    [[nodiscard]] const SRECT& bounds() const { return bounds_; }
    [[nodiscard]] bool lastResult() const { return lastResult_; }
    void setGeneration(int32_t generation) { generation_ = generation; }
    void detach() { generation_ = -1; }
    void setStage3DFlag(bool flag) { stage3DFlag_ = flag; }
    [[nodiscard]] bool stage3DFlag() const { return stage3DFlag_; }

    // The device's own placement of the plane in surface pixels, y down: xmin, xmax, ymin, ymax.
    [[nodiscard]] const SRECT& planeRect() const { return planeRect_; }
    [[nodiscard]] const SRECT& contentRect() const { return contentRect_; }
    // Places the plane at (x, y) in surface pixels with its current size.
    void setPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
        placePlane();
    }
    virtual void setSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
        placePlane();
    }

protected:
    void setContentRect(const SRECT& rect) { contentRect_ = rect; }
    void setContentSize(int32_t width, int32_t height) { content_ = {width, height}; }

private:
    void placePlane() { planeRect_ = SRECT{x_, x_ + width_, y_, y_ + height_}; }

    std::array<int32_t, 2> content_{0, 0};
    bool lastResult_ = false;
    SRECT sourceRect_{0, 0, 0, 0};
    SRECT screenRect_{0, 0, 0, 0};
    std::array<uint8_t, 32> colorInfo_{};
    int32_t colorInfoExtra_ = 0;
    int32_t colorSpace_ = -1;
    float blackLevel_ = 0.0f;
    SRECT requestedRect_{0, 0, 0, 0};
    SRECT bounds_{0, 0, 0, 0};
    std::array<float, 2> zoom_{1.0f, 1.0f};
    std::array<float, 2> pan_{0.0f, 0.0f};
    int32_t generation_ = 0;
    int32_t appliedGeneration_ = -1;
    bool stage3DFlag_ = false;

    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    SRECT planeRect_{0, 0, 0, 0};
    SRECT contentRect_{0, 0, 0, 0};
};

}  // namespace lumio
