#pragma once

#include "display/geom/SRECT.h"

#include <array>
#include <cstdint>

namespace lumio {

class GLBlitPrograms;

// A picture plane shown with the stage: a video or a Stage3D back buffer. The least a display
// context needs of it: where it lies, whether it shows, whether it wants redrawing, and either that
// it presents by itself or how it draws its frame.
class IVideoPlane {
public:
    virtual ~IVideoPlane() = default;

    [[nodiscard]] virtual bool isActive() = 0;
    [[nodiscard]] virtual bool presentsDirectly() const = 0;
    // Draws the plane's current frame with the device's blit programs; false when nothing drew.
    virtual bool drawFrame(GLBlitPrograms& /*programs*/, const std::array<float, 4>& /*projection*/) {
        return false;
    }

    // The plane in surface pixels, y down: xmin, xmax, ymin, ymax.
    [[nodiscard]] const SRECT& planeRect() const { return planeRect_; }
    [[nodiscard]] const SRECT& contentRect() const { return contentRect_; }
    [[nodiscard]] bool needsRedraw() const { return redraw_; }
    void setNeedsRedraw(bool redraw) { redraw_ = redraw; }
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

private:
    void placePlane() { planeRect_ = SRECT{x_, x_ + width_, y_, y_ + height_}; }

    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    SRECT planeRect_{0, 0, 0, 0};
    SRECT contentRect_{0, 0, 0, 0};
    bool redraw_ = false;
};

}  // namespace lumio
