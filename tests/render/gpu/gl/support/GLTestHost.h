#pragma once

// A headless host for the GL device's tests: one EGL display for the process, a current OpenGL ES
// context that a test may replace (context loss), a layer description the test sets, and the frames
// presented to it. Also a view whose stage look and dirty rectangles the test sets.
#include <gtest/gtest.h>

#include "platform/gl/EGLLibrary.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GLDisplayView.h"
#include "render/gpu/gl/GLLayerHost.h"
#include "platform/host/EglContext.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumio::test {

class GLTestHost : public GLLayerHost {
public:
    GLTestHost(int32_t width, int32_t height) {
        description.width = width;
        description.height = height;
        description.hasWindowSurface = true;
        description.redBits = description.greenBits = description.blueBits = description.alphaBits = 8;
        context_ = host::EglContext::createForEngine(display(), 3);
        gl().clearOverrides();
    }
    ~GLTestHost() override { gl().clearOverrides(); }

    [[nodiscard]] bool usable() const { return context_ != nullptr && context_->makeCurrent(); }
    [[nodiscard]] bool makeCurrent() override {
        return !refuseCurrent && context_ != nullptr && context_->makeCurrent();
    }
    [[nodiscard]] bool describeSurface(SurfaceDescription& out) override {
        if (refuseDescription) return false;
        out = description;
        return true;
    }
    void showFrame(int32_t width, int32_t height, std::span<const uint8_t> rgba) override {
        frameWidth = width;
        frameHeight = height;
        frame.assign(rgba.begin(), rgba.end());
        ++frames;
    }
    // Leaves the calling thread without a current context, as a host may between frames.
    void releaseCurrent() { host::EglContext::releaseCurrent(display()); }
    [[nodiscard]] bool currentOnCallingThread() const {
        return context_ != nullptr && egl().GetCurrentContext() == context_->handle();
    }
    // The context is lost: a new one takes its place (nothing of the old one survives).
    bool replaceContext() {
        context_ = host::EglContext::createForEngine(display(), 3);
        return makeCurrent();
    }
    // RGBA of a presented pixel (y down from the top row), as 0xAABBGGRR read little-endian.
    [[nodiscard]] uint32_t pixel(int32_t x, int32_t y) const {
        const size_t row = static_cast<size_t>(frameHeight - 1 - y);
        const size_t at = (row * static_cast<size_t>(frameWidth) + static_cast<size_t>(x)) * 4;
        return uint32_t{frame[at]} | uint32_t{frame[at + 1]} << 8 | uint32_t{frame[at + 2]} << 16 |
               uint32_t{frame[at + 3]} << 24;
    }

    SurfaceDescription description;
    bool refuseDescription = false;
    // The context cannot be made current (as when a host loses it while in the background).
    bool refuseCurrent = false;
    std::vector<uint8_t> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t frames = 0;

private:
    static host::EglDisplay& display() {
        static std::unique_ptr<host::EglDisplay> opened = host::EglDisplay::openHeadless().display;
        return *opened;
    }
    std::unique_ptr<host::EglContext> context_;
};

class GLTestView : public GLDisplayView {
public:
    GLTestView(int32_t width, int32_t height) : content{0, width, 0, height}, shown{0, width, 0, height} {}

    [[nodiscard]] std::optional<uint32_t> backgroundColour() const override { return background; }
    [[nodiscard]] int32_t renderMode() const override { return mode; }
    [[nodiscard]] int32_t antialiasFactor() const override { return factor; }
    [[nodiscard]] SRECT contentRect() const override { return content; }
    [[nodiscard]] SRECT viewRect() const override { return shown; }
    [[nodiscard]] std::span<const SRECT> dirtyRects() const override { return dirty; }
    void reportGPUOutOfMemory() override { ++outOfMemoryReports; }
    void gpuResourcesRestored() override { ++restores; }
    [[nodiscard]] bool telemetryActive() const override { return telemetry; }
    void writeMetric(const char* name, const char* value) override { metrics[name] = value; }
    void beginTelemetrySpan(const char* key) override { spans.push_back(std::string("+") + key); }
    void endTelemetrySpan(const char* key) override { spans.push_back(std::string("-") + key); }

    std::optional<uint32_t> background = 0x204080;
    int32_t mode = 0;
    int32_t factor = 1;
    SRECT content;
    SRECT shown;
    std::vector<SRECT> dirty;
    int32_t outOfMemoryReports = 0;
    int32_t restores = 0;
    bool telemetry = false;
    std::map<std::string, std::string> metrics;
    std::vector<std::string> spans;
};

// Skips a test when the machine has no usable headless GL.
#define LUMIO_REQUIRE_GL(host)                                         \
    do {                                                               \
        if (!(host).usable()) GTEST_SKIP() << "no headless OpenGL ES"; \
    } while (false)

}  // namespace lumio::test
