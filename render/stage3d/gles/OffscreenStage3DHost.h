#pragma once

#include "render/stage3d/gles/Stage3DHost.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lumio {

// A Stage3D host without a view: the back buffer stays in the context's framebuffer object and
// each presented frame is read back into memory (32-bit BGRA, top row first). The GL context is
// whatever `makeCurrent` makes current: a headless EGL context, or the display's own.
class OffscreenStage3DHost final : public Stage3DHost {
public:
    OffscreenStage3DHost(std::function<bool()> makeCurrent, int32_t apiMajor)
        : makeCurrent_(std::move(makeCurrent)), apiMajor_(apiMajor) {}

    [[nodiscard]] bool applicationActive() const override { return active; }
    [[nodiscard]] bool hasContext() const override { return !lost; }
    [[nodiscard]] Stage3DGPULock& gpuLock() override { return lock_; }
    [[nodiscard]] bool makeCurrent(bool) override { return makeCurrent_ && makeCurrent_(); }
    [[nodiscard]] bool isContextLost() const override { return lost; }
    [[nodiscard]] int32_t apiMajor() const override { return apiMajor_; }
    [[nodiscard]] bool presentFrame(FramebufferGL& backBuffer, int32_t stage) override;
    [[nodiscard]] bool requiresPowerOfTwo() const override { return powerOfTwoTargets; }
    [[nodiscard]] BackgroundThreadManager* backgroundWorkers() const override { return workers; }

    // The last presented frame.
    [[nodiscard]] const std::vector<uint8_t>& frame() const { return frame_; }
    [[nodiscard]] int32_t frameWidth() const { return frameWidth_; }
    [[nodiscard]] int32_t frameHeight() const { return frameHeight_; }
    [[nodiscard]] int32_t framesPresented() const { return framesPresented_; }
    // Another user takes the GL context (as the display renderer does between Stage3D draws).
    void noteOtherUser(const void* user) {
        lock_.lastKind = 4;
        lock_.lastUser = user;
    }

    bool active = true;
    bool lost = false;
    // Stands for a GPU whose render targets must have power-of-two sides.
    bool powerOfTwoTargets = false;
    BackgroundThreadManager* workers = nullptr;

private:
    std::function<bool()> makeCurrent_;
    int32_t apiMajor_;
    Stage3DGPULock lock_;
    std::vector<uint8_t> frame_;
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
    int32_t framesPresented_ = 0;
};

}  // namespace lumio
