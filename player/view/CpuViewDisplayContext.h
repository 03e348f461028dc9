#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "player/view/ViewDisplayContext.h"
#include "render/window/WindowView.h"

namespace lumio {

class CorePlayer;
class MemoryBitmapSurface;

// The CPU display of a view: the stage window is rasterised into a 32-bit surface in memory, and each
// present hands the whole picture to the platform as RGBA bytes, bottom row first (as a GL layer takes
// them), as the span ".rend.screen" of the player's telemetry.
class CpuViewDisplayContext final : public ViewDisplayContext, private DisplayContext {
public:
    using FrameOutput = std::function<void(int32_t width, int32_t height, std::span<const uint8_t> rgba)>;

    // Null when the surface cannot be made at that size. The player is the one whose stage window this
    // shows; its telemetry, looked up at each present, hears the presents.
    [[nodiscard]] static std::unique_ptr<CpuViewDisplayContext> create(const CorePlayer& player, int32_t width,
                                                                       int32_t height, FrameOutput output);
    ~CpuViewDisplayContext() override;

    [[nodiscard]] DisplayContext& windowContext() override { return *this; }
    [[nodiscard]] bool isGpu() const override { return false; }
    [[nodiscard]] uint32_t drawMode() const override { return 1; }
    [[nodiscard]] bool surfaceValid() const override;
    [[nodiscard]] SRECT surfaceRect() const override;
    [[nodiscard]] bool needsResize(int32_t width, int32_t height) const override;
    [[nodiscard]] bool resize(int32_t width, int32_t height) override;
    void drawRect(DisplayList& window, const SRECT& rect) override;
    void drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale, const SRECT& clip) override;
    void drawVideoPlaneUnder(SBitmapCore& picture, const SRECT& place, const SRECT& clip) override;
    void present() override;
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t flags) override;

    [[nodiscard]] BitmapSurface& surface() const;

private:
    CpuViewDisplayContext(const CorePlayer& player, std::unique_ptr<MemoryBitmapSurface> surface, FrameOutput output);
    [[nodiscard]] BitmapSurface* windowSurface() override;

    const CorePlayer& player_;
    std::unique_ptr<MemoryBitmapSurface> surface_;
    FrameOutput output_;
    std::vector<uint8_t> frame_;
};

}  // namespace lumio
