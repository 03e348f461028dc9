#pragma once

#include "render/bitmap/YuvToRgb.h"

#include <cstdint>
#include <memory>

namespace lumio {

class BackgroundThreadManager;
class SBitmapCore;

// What a software video surface needs from the plane that owns it. The plane's lock is held around
// every surface operation.
class SoftwareVideoPlaneOwner {
public:
    virtual ~SoftwareVideoPlaneOwner() = default;
    // Whether the plane is presenting this store; such a store is handed over instead of released.
    [[nodiscard]] virtual bool presents(const SBitmapCore& store) const = 0;
    virtual void takePresentedStore(std::unique_ptr<SBitmapCore> store) = 0;
    // The pool the row bands run on; null for none.
    [[nodiscard]] virtual BackgroundThreadManager* conversionWorkers() = 0;
    // The collector's account of memory outside its heap: bytes added (positive) or returned.
    virtual void accountExternalMemory(int64_t bytes) = 0;
    // The diagnostic markers of software planes ("DisableHWVideoPlanes").
    [[nodiscard]] virtual bool hardwarePlanesDisabled() const = 0;
    // The coefficients of the plane's colour matrix and range, which frames are converted with.
    [[nodiscard]] virtual const YuvCoefficients& coefficients() const = 0;
};

// One pixel store of a software video plane: 32-bit pixels kept locked while the surface lives and
// counted as external memory, into which decoded frames are converted (or copied) and from which the
// plane presents.
class SoftwareVideoSurface {
public:
    explicit SoftwareVideoSurface(SoftwareVideoPlaneOwner& owner);
    // The store goes with the surface, unless the plane presents it (the plane then owns it).
    ~SoftwareVideoSurface();
    SoftwareVideoSurface(const SoftwareVideoSurface&) = delete;
    SoftwareVideoSurface& operator=(const SoftwareVideoSurface&) = delete;

    // A new store when the size changes (none for an empty size); a presented store goes to the plane.
    void resize(int32_t width, int32_t height);
    // A new frame was written at this time: its rows may be converted.
    void setFrameTime(int32_t time);
    // Converts rows [firstRow, firstRow + rowCount) of a decoded frame of the surface's size, in bands
    // on the plane's workers, with the plane's coefficients.
    void convertRows(const YuvPlanes& frame, int32_t firstRow, int32_t rowCount);
    // The first pixel of the rectangle at (x, y) for writing and the row bytes; null without a store.
    uint8_t* lockForWriting(int32_t x, int32_t y, int32_t& rowBytes);
    // Rows were written through lockForWriting: the next presentation tells the store of its new pixels.
    void markWritten() { needsFinish_ = store_ != nullptr; }
    // Copies the surface's rows from 32-bit pixels, or widens 24-bit pixels: each pixel takes its three
    // bytes and, but for the row's last pixel, the next source byte as the fourth.
    void copyRows(const uint8_t* source, int32_t sourceRowBytes, bool twentyFourBit);
    // With hardware planes disabled: two 4 x 4 blocks near the top corners, bytes ff 00 00 ff.
    void drawMarkers();
    // The store to show, told of its new pixels when a conversion left it unfinished.
    [[nodiscard]] SBitmapCore* storeForPresentation();

    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] bool frameReady() const { return frameReady_; }
    [[nodiscard]] bool needsFinish() const { return needsFinish_; }
    [[nodiscard]] bool markersDrawn() const { return markersDrawn_; }
    [[nodiscard]] int32_t frameTime() const { return frameTime_; }

private:
    void releaseStore();

    SoftwareVideoPlaneOwner& owner_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t frameTime_ = 0;
    bool frameReady_ = false;
    bool markersDrawn_ = false;
    bool needsFinish_ = false;
    std::unique_ptr<SBitmapCore> store_;
};

}  // namespace lumio
