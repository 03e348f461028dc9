#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/window/ContentsScale.h"

namespace lumio {

class Context3DCore;

// What a Stage3D needs of the view that hosts its plane: the view's render mode and GPU flag, the
// platform's context creation, and the plane's place on the screen. The view's frame step hands
// itself to the Stage3D through this.
class Stage3DViewPort {
public:
    virtual ~Stage3DViewPort() = default;

    // 0 auto, 1 cpu, 2 gpu, 3 direct.
    [[nodiscard]] virtual int32_t renderMode() const = 0;
    // Whether the platform lets the view draw on the GPU at all.
    [[nodiscard]] virtual bool gpuAvailable() const = 0;
    // A context core for the request, or null when none can be made; `deferred` asks to try again on
    // a later frame. An automatic profile (-1) is the richest the device serves among `profileMask`'s
    // (one bit per profile; 0 accepts any).
    [[nodiscard]] virtual std::unique_ptr<Context3DCore> createContext3D(int32_t renderMode, int32_t profile,
                                                                         uint32_t profileMask, int32_t planeIndex,
                                                                         bool& deferred) = 0;
    // The device rectangle of a rectangle in stage pixels (xmin, ymin, xmax, ymax): the corner mapped
    // through the stage-to-device matrix, the size kept.
    [[nodiscard]] virtual SRECT deviceRect(const std::array<double, 4>& stageBounds) const = 0;
    // The window's scale factors as the view's display list keeps them: contents scale (x), browser
    // zoom (y) and their product.
    [[nodiscard]] virtual ContentsScale contentsScale() const { return ContentsScale{}; }
    // The view's rectangle (device pixels).
    [[nodiscard]] virtual SRECT viewRect() const = 0;
    // The area must be drawn again (device pixels).
    virtual void invalidateDeviceRect(const SRECT& rect) = 0;
    // Puts the plane where the Stage3D lies (device pixels; empty hides it) and tells it the size of
    // the back buffer it shows.
    virtual void placePlane(int32_t planeIndex, const SRECT& rect, int32_t sourceWidth, int32_t sourceHeight) = 0;
};

// The player's versions a Stage3D request is checked against.
struct Stage3DPlayerVersions {
    // The highest LMV version the application may use: 78, lowered to the level of the application
    // descriptor's namespace.
    uint32_t lmvVersionCeiling = 78;
    // The root movie's content version.
    int32_t contentVersion = 33;
};

// View render modes as `Stage3DViewPort::renderMode` answers them.
namespace viewmode {
inline constexpr int32_t kAuto = 0;
inline constexpr int32_t kCpu = 1;
inline constexpr int32_t kGpu = 2;
inline constexpr int32_t kDirect = 3;
}  // namespace viewmode

}  // namespace lumio
