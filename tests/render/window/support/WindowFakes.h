#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "../../software/support/RasterTestSupport.h"
#include "render/bitmap/BitmapCache.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/WindowPlayer.h"
#include "render/window/WindowView.h"

namespace lumio::test {

// The largest channel difference between two pictures of ARGB words.
inline int32_t largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Comparison stops at the shorter picture, and an empty one gives 0. With sizes 4 and 3 the
    // fourth word is ignored, so a 0 does not prove that the sizes match.
    int32_t worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, channelDiff(a[i], b[i]));
    return worst;
}

// A player with settable answers.
class FakePlayer : public WindowPlayer {
public:
    [[nodiscard]] int32_t contentVersion() const override { return version; }
    [[nodiscard]] bool forcedSoftware() const override { return software; }
    [[nodiscard]] bool aborting() const override { return abortingNow; }
    [[nodiscard]] uint8_t qualityByte() const override { return quality; }
    [[nodiscard]] SRECT forcedStageRect() const override { return forcedRect; }
    [[nodiscard]] bool redrawRegionOption() const override { return redrawRegions; }
    [[nodiscard]] BitmapCache* surfaceBudget() override { return cache; }
    [[nodiscard]] int32_t renderMode() const override { return mode; }
    void sendDebuggerWarning(int32_t code, const std::string& width, const std::string& height) override {
        warnings.push_back({code, width, height});
    }

    struct Warning {
        int32_t code;
        std::string width, height;
    };
    int32_t version = 50;
    bool software = false;
    bool abortingNow = false;
    uint8_t quality = 0;
    SRECT forcedRect;
    bool redrawRegions = false;
    // Borrowed from the test, which keeps it alive; null means the player offers no cache.
    BitmapCache* cache = nullptr;
    int32_t mode = kRenderModeAuto;
    std::vector<Warning> warnings;
};

// A surface with no pixels behind it: every lock is refused.
class UnlockableSurface final : public BitmapSurface {
public:
    UnlockableSurface(int32_t width, int32_t height, uint32_t format) : BitmapSurface(nullptr, width, height, format, 0) {}
    // Claims validity although the base was given a null first argument, so code that tests
    // isValid alone goes on and meets the failure at the lock.
    [[nodiscard]] bool isValid() const override { return true; }
};

// A view of a given size that makes memory surfaces.
class FakeView : public WindowView {
public:
    explicit FakeView(SRECT rect = {0, 64, 0, 64}) : rect_(rect) {}
    [[nodiscard]] SRECT viewRect() const override { return rect_; }
    [[nodiscard]] bool isFullScreen() const override { return fullScreen; }
    // Each call raises exactly one counter: a full invalidation is not counted in invalidations as
    // well.
    void invalidate(bool full) override { full ? ++fullInvalidations : ++invalidations; }
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t /*flags*/) override {
        // Counted before the refusals below, so this is the number of requests, not of surfaces
        // handed out.
        ++surfacesCreated;
        // Tested before the countdown, so refusedSurfaces is not used up while this flag is set.
        if (refuseSurfaces) return nullptr;
        // With refusedSurfaces at 2, the first two requests return null and the third gets a
        // surface, leaving surfacesCreated at 3.
        if (refusedSurfaces > 0) {
            --refusedSurfaces;
            return nullptr;
        }
        if (unlockableSurfaces) return std::make_unique<UnlockableSurface>(width, height, format);
        return MemoryBitmapSurface::create(width, height, format);
    }
    [[nodiscard]] int32_t stageVideoPlaneCount() const override { return static_cast<int32_t>(planes.size()); }
    [[nodiscard]] StageVideoPlane stageVideoPlane(int32_t index) const override {
        // The index is not checked: it must be from 0 to stageVideoPlaneCount() - 1.
        return planes[static_cast<size_t>(index)];
    }
    [[nodiscard]] SRECT clientFullSurfaceRect() const override { return clientSurface; }
    void antialiasFactorChanged() override { ++factorChanges; }

    bool fullScreen = false;
    bool refuseSurfaces = false;
    int32_t refusedSurfaces = 0;  // the next this many surfaces asked for are refused
    bool unlockableSurfaces = false;
    SRECT clientSurface;
    std::vector<StageVideoPlane> planes;
    int32_t invalidations = 0, fullInvalidations = 0, factorChanges = 0, surfacesCreated = 0;

private:
    SRECT rect_;
};

// A render interface that draws nothing and records the calls.
class FakeGpuInterface : public GpuRenderInterface {
public:
    bool beginDrawing(BitmapSurface&, const SRECT* rects, int32_t count, uint32_t, int32_t) override {
        // Copies the rectangles behind those of earlier calls. Calls with 2 and then 3 rectangles
        // leave 5 here and drawCalls at 2, with no mark of where one call ended.
        drawnRects.insert(drawnRects.end(), rects, rects + count);
        ++drawCalls;
        return true;
    }
    void endDrawing(BitmapSurface&) override {}
    void endGlyphFrame() override { ++glyphFrames; }
    std::vector<SRECT> drawnRects;
    int32_t drawCalls = 0, glyphFrames = 0;
};

// A display context over one memory surface, which can refuse frames.
class FakeContext : public DisplayContext {
public:
    FakeContext(int32_t width, int32_t height, uint32_t format = 2)
        : surface_(MemoryBitmapSurface::create(width, height, format)) {}
    [[nodiscard]] BitmapSurface* windowSurface() override { return surface_.get(); }
    [[nodiscard]] GpuRenderInterface* renderInterface() override { return gpu; }
    [[nodiscard]] bool beginFrame(int32_t) override {
        // Refused frames count too, so a caller that ends just the frames it was granted leaves
        // ends below frames after a refusal.
        ++frames;
        // The flag is read but not cleared, so frames stay refused until the test resets it.
        return !refuseNext;
    }
    void endFrame() override { ++ends; }
    [[nodiscard]] BitmapSurface& surface() { return *surface_; }

    bool refuseNext = false;
    // Not owned; null until the test sets one.
    GpuRenderInterface* gpu = nullptr;
    int32_t frames = 0, ends = 0;

private:
    std::unique_ptr<MemoryBitmapSurface> surface_;
};

}  // namespace lumio::test
