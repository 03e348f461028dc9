#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/gpu/GuardedField.h"

namespace lumio {

// The view that created a surface; opaque to the painters.
class SurfaceOwner;
// The GPU companions a surface may answer; none of the surfaces here has one.
class GpuTextureView;
class DirectRenderer;
class AcceleratedSurface;

// An object a surface owns and releases when it is destroyed.
class SurfaceAttachment {
public:
    virtual ~SurfaceAttachment() = default;
};

// Pixel formats of surfaces.
enum class SurfaceFormat : uint32_t {
    Rgb565 = 0,  // 16 bits per pixel
    Xrgb32 = 1,  // 32 bits per pixel, alpha byte unused
    Argb32 = 2,  // 32 bits per pixel, premultiplied, bytes blue, green, red, alpha
};
[[nodiscard]] int32_t bitsPerPixel(uint32_t format);

// Where a bitmap store reads a surface's pixels: format code (4 for 16-bit, 5 for 32-bit), the
// first byte of the top row and the stride from one row to the next below it.
struct SurfacePixelView {
    int32_t formatCode = 0;
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
};

// An unlock flag: the locked pixels were only read, so the backing publishes nothing.
inline constexpr uint32_t kUnlockReadOnly = 1;

// Creation flags of surfaces.
inline constexpr int32_t kSurfaceFlagContextWrapped = 0x40;
inline constexpr int32_t kSurfaceFlagCpuMemory = 0x100;
inline constexpr int32_t kSurfaceFlagUploadOnCommit = 0x800;
// The surface's pixels live on the GPU; CPU-side changes are handed to its accelerated interface.
inline constexpr int32_t kSurfaceFlagGpuResident = 0x4000;

// The lockable pixel surface every painter writes into. Geometry and the pixel pointer are guarded
// fields; pixels may be touched only between lock and unlock, and the unlock that releases the
// last lock commits the locked rectangle to the backing. Lock counts change under one process-wide
// spin lock.
class BitmapSurface {
public:
    BitmapSurface(SurfaceOwner* owner, int32_t width, int32_t height, uint32_t format, int32_t flags);
    virtual ~BitmapSurface();
    BitmapSurface(const BitmapSurface&) = delete;
    BitmapSurface& operator=(const BitmapSurface&) = delete;

    [[nodiscard]] virtual size_t byteSize() const;
    [[nodiscard]] virtual bool isValid() const = 0;
    // Rows stored bottom-up; no surface of ours does so.
    [[nodiscard]] virtual bool isFlipped() const { return false; }
    // Whether the surface owns its storage rather than looking into another surface.
    [[nodiscard]] virtual bool ownsStorage() const { return true; }
    [[nodiscard]] virtual bool describePixels(SurfacePixelView& view);
    [[nodiscard]] virtual GpuTextureView* gpuTextureView() { return nullptr; }
    [[nodiscard]] virtual DirectRenderer* directRenderer() { return nullptr; }
    [[nodiscard]] virtual AcceleratedSurface* accelerated() { return nullptr; }

    // Locks the rectangle (clipped to the surface; the whole surface without one). A nested lock
    // only counts and records the flag. False for an empty rectangle or a refusing backing.
    [[nodiscard]] bool lock(const SRECT* rect = nullptr, uint8_t flag = 0);
    void unlock(uint32_t flags = 0);
    // The pixels while locked, else null.
    [[nodiscard]] uint8_t* lockedBits() const;
    [[nodiscard]] int32_t rowBytes() const { return rowBytes_.get(); }
    [[nodiscard]] uint8_t* pixelEnd() const { return pixelEnd_.get(); }
    // Zeroes the pixels of the rectangle (of the whole surface without one).
    void clearRect(const SRECT* rect = nullptr);

    [[nodiscard]] int32_t width() const { return width_.get(); }
    [[nodiscard]] int32_t height() const { return height_.get(); }
    [[nodiscard]] uint32_t format() const { return format_.get(); }
    [[nodiscard]] int32_t serial() const { return serial_; }
    [[nodiscard]] int32_t flags() const { return flags_; }
    [[nodiscard]] SurfaceOwner* owner() const { return owner_; }
    [[nodiscard]] const SRECT& lockRect() const { return lockRect_; }
    [[nodiscard]] int32_t lockCount() const { return lockCount_; }
    [[nodiscard]] uint8_t lockFlag() const { return lockFlag_; }
    void setAttachment(std::unique_ptr<SurfaceAttachment> attachment) { attachment_ = std::move(attachment); }

protected:
    // Makes the pixels of lockRect() reachable; the base answers whether a backing exists.
    [[nodiscard]] virtual bool lockBits();
    // Publishes the locked rectangle when the last lock goes.
    virtual void commit(uint32_t /*flags*/) {}

    void setBacking(uint8_t* pixels, int32_t rowBytes, uint8_t* pixelEnd);
    [[nodiscard]] uint8_t* pixels() const { return pixels_.get(); }

private:
    int32_t serial_;
    GuardedField<int32_t> height_;
    GuardedField<int32_t> width_;
    GuardedField<uint32_t> format_;
    SurfaceOwner* owner_;
    int32_t flags_;
    GuardedField<uint8_t*> pixels_;
    GuardedField<int32_t> rowBytes_;
    GuardedField<uint8_t*> pixelEnd_;
    SRECT lockRect_{0, 0, 0, 0};
    int32_t lockCount_ = 0;
    uint8_t lockFlag_ = 0;
    std::unique_ptr<SurfaceAttachment> attachment_;
};

// A surface over plain heap memory, rows top-down with no padding.
class MemoryBitmapSurface final : public BitmapSurface {
public:
    // Null when the size is not positive or the memory cannot be had.
    [[nodiscard]] static std::unique_ptr<MemoryBitmapSurface> create(int32_t width, int32_t height, uint32_t format,
                                                                     SurfaceOwner* owner = nullptr);
    [[nodiscard]] bool isValid() const override { return pixels() != nullptr; }

private:
    MemoryBitmapSurface(SurfaceOwner* owner, int32_t width, int32_t height, uint32_t format);
    struct FreeStorage {
        void operator()(uint8_t* bytes) const;
    };
    // Zeroed memory from calloc: fresh pages come zeroed from the system, so a large surface is not
    // zero-filled a second time before its first drawing (a surface is often overwritten at once).
    std::unique_ptr<uint8_t, FreeStorage> storage_;
};

// A window onto a rectangle of another surface, which stays locked while the window exists.
class BitmapSubSurface final : public BitmapSurface {
public:
    // Without a rectangle the window covers the whole parent.
    BitmapSubSurface(BitmapSurface& parent, const SRECT* rect = nullptr);
    ~BitmapSubSurface() override;

    [[nodiscard]] bool isValid() const override { return parent_.isValid(); }
    [[nodiscard]] bool ownsStorage() const override { return false; }
    [[nodiscard]] const SRECT& rect() const { return rect_; }

protected:
    [[nodiscard]] bool lockBits() override;

private:
    BitmapSubSurface(BitmapSurface& parent, const SRECT& rect);
    static SRECT wholeOf(const BitmapSurface& parent);

    BitmapSurface& parent_;
    SRECT rect_;
    bool parentLocked_ = false;
};

}  // namespace lumio
