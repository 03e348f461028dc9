#pragma once

#include <cstdint>
#include <string>

#include "base/geom/ContentQueries.h"
#include "base/geom/SRECT.h"

namespace lumio {

class BitmapCache;
class RasterHost;

// What a stage window asks of the player that owns it. The defaults answer as a player of current
// content without options would; the player core overrides what it keeps.
class WindowPlayer : public ContentVersionQuery {
public:
    // Render modes of the application descriptor.
    static constexpr int32_t kRenderModeAuto = 0;
    static constexpr int32_t kRenderModeCpu = 1;
    static constexpr int32_t kRenderModeGpu = 2;
    static constexpr int32_t kRenderModeDirect = 3;

    [[nodiscard]] virtual int32_t contentVersion() const { return 50; }
    [[nodiscard]] bool isLmv8OrLater() const override { return contentVersion() >= 8; }
    [[nodiscard]] virtual bool forcedSoftware() const { return false; }
    // Set while the player aborts or shuts down.
    [[nodiscard]] virtual bool aborting() const { return false; }
    // The quality byte copied into the rasteriser (the linear-light switch).
    [[nodiscard]] virtual uint8_t qualityByte() const { return 0; }
    // A forced stage rectangle; empty when unset.
    [[nodiscard]] virtual SRECT forcedStageRect() const { return SRECT{}; }
    // Set whenever a node gets a cache target.
    [[nodiscard]] virtual bool hasCachedContent() const { return hasCachedContent_; }
    virtual void noteCachedContent() { hasCachedContent_ = true; }
    [[nodiscard]] virtual int32_t renderMode() const { return kRenderModeAuto; }
    [[nodiscard]] virtual bool redrawRegionOption() const { return false; }
    [[nodiscard]] virtual uint32_t redrawRegionColor() const { return 0xffff0000u; }
    // The rasteriser host (allocators, workers) of the player; null serves the standalone host.
    [[nodiscard]] virtual RasterHost* rasterHost() { return nullptr; }
    // The surface budget (a bitmap cache) the window's cache and filter surfaces join; null when the
    // player keeps none. Named apart from the decode host's cache, which a player may serve as well.
    [[nodiscard]] virtual BitmapCache* surfaceBudget() { return nullptr; }
    // A warning for the debugger connection, when one is connected.
    virtual void sendDebuggerWarning(int32_t /*code*/, const std::string& /*text1*/, const std::string& /*text2*/) {}

    // The render-depth counter, raised around nested drawing so that display objects can tell
    // drawing from script execution.
    void enterRender() { ++renderDepth_; }
    void leaveRender() { --renderDepth_; }
    [[nodiscard]] int32_t renderDepth() const { return renderDepth_; }

    // The bitmap size limits of the content version.
    [[nodiscard]] bool isValidBitmapSize(int32_t width, int32_t height) const;

private:
    int32_t renderDepth_ = 0;
    bool hasCachedContent_ = false;
};

}  // namespace lumio
