/*
 * Shows a CPU-painted picture on a GL layer. The rasteriser writes into an aligned memory surface;
 * its commit hands the locked rows to uploadRows, which copies them into a power-of-two texture,
 * and present stretches the used part of that texture over the layer. Pixels travel in blue,
 * green, red, alpha order under an RGBA label until the blit program swaps them while drawing.
 * create must succeed before the rest is used, and resize runs the same set-up again with the
 * existing platform and programs.
 */
#include "render/gpu/gl/GLScreenContext.h"

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLTelemetrySpan.h"

#include <new>

namespace lumio {

namespace {

int32_t screenPowerOfTwo(int32_t value) {
    // Doubles from 1 until the value is reached: 800 gives 1024, 1024 stays, and 0 gives 1.
    int32_t raised = 1;
    while (raised < value) raised *= 2;
    return raised;
}

// The layer configuration of the screen: RGBA8, no depth, no anti-aliasing, not retained.
constexpr int32_t kScreenLayerConfig = 14;

}  // namespace

// The memory surface the CPU rasteriser paints; its pixels start on a 16-byte boundary and the last
// unlock of a screen surface uploads the locked rows.
class GLScreenSurface final : public BitmapSurface {
public:
    GLScreenSurface(GLScreenContext& context, int32_t width, int32_t height)
        : BitmapSurface(nullptr, width, height, static_cast<uint32_t>(SurfaceFormat::Argb32),
                        GLScreenContext::kScreenSurfaceFlags),
          context_(context) {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        const size_t bytes = rowBytes * static_cast<size_t>(height);
        // The 15 spare bytes leave room to move the start to a 16-byte boundary, and the trailing
        // parentheses zero the pixels. A failed allocation gives null instead of throwing, which
        // isValid reports and setUp turns into false.
        storage_.reset(new (std::nothrow) uint8_t[bytes + 15]());
        if (storage_ == nullptr) return;
        // Rounds the address up: 0x1008 becomes 0x1010, skipping 8 bytes. storage_ keeps the
        // original pointer, the one that must be freed.
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(storage_.get()) + 15) & ~uintptr_t{15};
        auto* pixels = reinterpret_cast<uint8_t*>(aligned);
        setBacking(pixels, static_cast<int32_t>(rowBytes), pixels + bytes);
    }
    [[nodiscard]] bool isValid() const override { return storage_ != nullptr; }

protected:
    void commit(uint32_t flags) override {
        // Uploads only when bit 0 of the commit flags is clear and the surface was created with
        // the upload flag.
        if ((flags & 1) != 0 || (this->flags() & kSurfaceFlagUploadOnCommit) == 0) return;
        const SRECT& rect = lockRect();
        context_.uploadRows(pixels(), rowBytes(), rect.ymin, rect.ymax);
    }

private:
    GLScreenContext& context_;
    std::unique_ptr<uint8_t[]> storage_;
};

GLScreenContext::GLScreenContext(GLLayerHost& host, GLTelemetrySink& telemetry) : host_(host), telemetry_(telemetry) {}

GLScreenContext::~GLScreenContext() {
    // The texture and the blit programs belong to the context, so they go while it is current, and
    // the platform goes last.
    if (!host_.makeCurrent()) return;
    if (texture_ != 0) gl().DeleteTextures(1, &texture_);
    programs_.reset();
    screenSurface_.reset();
    platform_.reset();
}

std::unique_ptr<GLScreenContext> GLScreenContext::create(GLLayerHost& host, GLTelemetrySink& telemetry, int32_t width,
                                                         int32_t height) {
    // The constructor is private, which rules out make_unique here. On a failed step below, the
    // destructor cleans up what was built so far.
    std::unique_ptr<GLScreenContext> context(new GLScreenContext(host, telemetry));
    context->platform_ = std::make_unique<LayerGPUContext>(host);
    SurfaceDescription description;
    if (!context->platform_->initialize(description)) return nullptr;
    context->programs_ = std::make_unique<GLBlitPrograms>(context->resources_);
    if (!context->setUp(width, height)) return nullptr;
    return context;
}

bool GLScreenContext::setUp(int32_t width, int32_t height) {
    // The layer: a colour renderbuffer of the host's size.
    if (!host_.makeCurrent()) return false;
    SurfaceDescription description;
    (void)platform_->refreshSurfaceDescription(description);
    if (!platform_->setDrawableProperties(0, kScreenLayerConfig) || !platform_->updateStorage()) return false;
    // Replaces the previous surface, so a pointer obtained from windowSurface before a resize is
    // dead afterwards and must be fetched again. The new surface starts zeroed.
    screenSurface_ = std::make_unique<GLScreenSurface>(*this, width, height);
    if (!screenSurface_->isValid()) return false;
    width_ = width;
    height_ = height;
    // The texture: powers of two at least the content's size.
    GLDispatch& api = gl();
    if (texture_ != 0) api.DeleteTextures(1, &texture_);
    textureWidth_ = screenPowerOfTwo(width);
    textureHeight_ = screenPowerOfTwo(height);
    api.GenTextures(1, &texture_);
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL keeps an error until it is queried, so one already pending before this function also
    // makes the result false.
    return api.GetError() == GL_NO_ERROR;
}

BitmapSurface* GLScreenContext::windowSurface() { return screenSurface_.get(); }

bool GLScreenContext::resize(int32_t width, int32_t height) { return setUp(width, height); }

std::array<float, 2> GLScreenContext::contentTexCoords() const {
    // Content of 800 x 600 sits in a 1024 x 1024 texture, giving 0.78125 and 0.5859375; beyond
    // that corner the texture holds no content.
    return {static_cast<float>(width_) / static_cast<float>(textureWidth_),
            static_cast<float>(height_) / static_cast<float>(textureHeight_)};
}

void GLScreenContext::uploadRows(const uint8_t* pixels, int32_t rowBytes, int32_t ymin, int32_t ymax) {
    if (ymax <= ymin || !host_.makeCurrent()) return;
    GLDispatch& api = gl();
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Whole rows are sent, width_ pixels each, even if the lock was narrower. GL reads them back
    // to back, so rowBytes has to equal width_ * 4. With width 800, rows 10 to 14 send 4 rows from
    // byte 32000.
    api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, ymin, width_, ymax - ymin, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels + static_cast<ptrdiff_t>(rowBytes) * ymin);
}

void GLScreenContext::present() {
    const GLTelemetrySpan span(telemetry_, ".rend.screen");
    if (!host_.makeCurrent()) return;
    GLDispatch& api = gl();
    int32_t layerWidth = 0;
    int32_t layerHeight = 0;
    if (!platform_->storageSize(layerWidth, layerHeight)) return;
    // Clear the layer, then draw the texture's content over all of it.
    api.BindFramebuffer(GL_FRAMEBUFFER, platform_->windowFramebuffer());
    api.Viewport(0, 0, layerWidth, layerHeight);
    // Clear obeys the scissor rectangle, so a test left on would leave part of the layer
    // uncleared.
    api.Disable(GL_SCISSOR_TEST);
    api.ClearColor(0, 0, 0, 1);
    api.Clear(GL_COLOR_BUFFER_BIT);
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, texture_);
    const auto [u, v] = contentTexCoords();
    const auto w = static_cast<float>(layerWidth);
    const auto h = static_cast<float>(layerHeight);
    // Texture row 0 holds the picture's top row, so v 0 goes with y 0, which the projection's
    // negative y scale puts at the top of the layer.
    const BlitQuad quad{{{0, 0, 0, 0}, {w, 0, u, 0}, {0, h, 0, v}, {w, h, u, v}}};
    // BGRA pixels in an RGBA texture: the program swaps red and blue back.
    programs_->drawQuad(BlitKind::SwapRedBlue, {2.0f / w, -2.0f / h, -1.0f, 1.0f}, quad, nullptr, 0, 0.0f);
    (void)platform_->present(0);
}

}  // namespace lumio
