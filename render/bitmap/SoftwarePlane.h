#pragma once

#include "render/bitmap/SoftwareVideoSurface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace lumio {

class BackgroundThreadManager;
class SBitmapCore;

// A video plane drawn by the display like a bitmap, for displays without hardware planes: its
// pictures live in software video surfaces, written by the plane's users (by surface index) or by the
// decoder through the frame sink, and the plane hands out the store presented last. One lock guards
// the surfaces, their stores and the presented stores, so the render thread can take a presented
// store while the decoder writes the next frame.
class SoftwarePlane final : private SoftwareVideoPlaneOwner {
public:
    static constexpr int32_t kSurfaceCount = 24;
    static constexpr int32_t kFrameCount = 4;
    static constexpr int32_t kDescriptorBytes = 16;
    using Descriptor = std::array<uint8_t, kDescriptorBytes>;

    SoftwarePlane(BackgroundThreadManager* workers, bool hardwarePlanesDisabled);
    ~SoftwarePlane() override;
    SoftwarePlane(const SoftwarePlane&) = delete;
    SoftwarePlane& operator=(const SoftwarePlane&) = delete;

    // The colour settings frames are converted with: the Cb-to-blue coefficient of the matrix and the
    // black level (0 for full range, 16 otherwise).
    void setConversion(double blueCoefficient, bool fullRange);
    // The coefficients made from those settings when they were set.
    [[nodiscard]] const YuvCoefficients& coefficients() const override { return coefficients_; }

    // Plane interface: surfaces by index (0 to 23), the current one, and its presentation.
    SoftwareVideoSurface* createSurface(int32_t index, int32_t width, int32_t height);
    void releaseSurface(int32_t index);
    SoftwareVideoSurface* surfaceFor(int32_t index, int32_t width, int32_t height);
    bool selectSurface(const SoftwareVideoSurface* surface);
    [[nodiscard]] int32_t currentSurface() const { return currentSurface_; }
    void presentCurrentSurface();
    [[nodiscard]] SBitmapCore* presentedSurface();

    // Frame sink: frames of the sink's size written by the decoder, with the records it hands in.
    void setFrameSize(int32_t width, int32_t height);
    uint8_t* lockFrameBuffer(int32_t x, int32_t y, int32_t& rowBytes);
    void markFrame();
    void setDescriptors(int32_t count, const Descriptor* first, const Descriptor* second);
    [[nodiscard]] int32_t descriptors(const Descriptor** first, const Descriptor** second) const;
    void releaseFrames();
    SBitmapCore* presentFrame();
    [[nodiscard]] SoftwareVideoSurface* frame() const { return frames_[static_cast<size_t>(currentFrame_)].get(); }

    // Bytes of the plane's stores the collector is told of.
    [[nodiscard]] int64_t externalMemory() const { return externalMemory_; }

private:
    // A store the plane presents, owned by it once its surface is gone.
    struct Presented {
        SBitmapCore* store = nullptr;
        std::unique_ptr<SBitmapCore> owned;
        void clear();
    };

    // The plane as its surfaces see it.
    SoftwareVideoPlaneOwner& surfaceOwner() { return *this; }
    [[nodiscard]] bool presents(const SBitmapCore& store) const override;
    void takePresentedStore(std::unique_ptr<SBitmapCore> store) override;
    BackgroundThreadManager* conversionWorkers() override { return workers_; }
    void accountExternalMemory(int64_t bytes) override { externalMemory_ += bytes; }
    [[nodiscard]] bool hardwarePlanesDisabled() const override { return hardwarePlanesDisabled_; }

    BackgroundThreadManager* workers_;
    bool hardwarePlanesDisabled_;
    // Limited-range BT.601 until set.
    YuvCoefficients coefficients_ = yuvCoefficients(yuvDecodingMatrix(YuvMatrix::kBt601, false));
    int64_t externalMemory_ = 0;
    int32_t currentSurface_ = -1;
    std::array<std::unique_ptr<SoftwareVideoSurface>, kSurfaceCount> surfaces_;
    std::array<std::unique_ptr<SoftwareVideoSurface>, kFrameCount> frames_;
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
    std::array<Descriptor, kFrameCount> descriptorsA_{};
    std::array<Descriptor, kFrameCount> descriptorsB_{};
    int32_t descriptorCount_ = 0;
    int32_t currentFrame_ = 0;
    mutable std::recursive_mutex lock_;
    Presented presentedSurface_;
    Presented presentedFrame_;
};

}  // namespace lumio
