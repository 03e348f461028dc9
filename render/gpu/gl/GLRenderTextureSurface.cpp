/*
 * Implements a texture surface that can be drawn into, sampled, filled, read back and updated from
 * CPU rows. Rows committed by the CPU are not always uploaded at once: they may wait in keptRows_
 * until the surface is next rendered, sampled or locked, and are then drawn through a red-blue
 * swapping program. Rendering borrows a framebuffer from the display context in bindFramebuffer,
 * and endRender resolves it into the texture and gives it back. Surface rectangles count rows from
 * the top while GL counts from the bottom, so several methods flip y.
 */
#include "render/gpu/gl/GLRenderTextureSurface.h"

#include "render/bitmap/BitmapFormat.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/GLFramebuffer.h"
#include "render/gpu/gl/GLTextureRef.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/gl/OpenGLGPUDisplayContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace lumio {

GLRenderTextureSurface::GLRenderTextureSurface(OpenGLDisplayContext& owner, int32_t width, int32_t height,
                                               int32_t flags)
    : GLTextureSurface(owner, width, height, static_cast<uint32_t>(SurfaceFormat::Argb32), flags) {}

GLRenderTextureSurface::~GLRenderTextureSurface() {
    // destroy() deletes GL names, so it may run only with this surface's context current;
    // otherwise the deletes would reach whatever context is.
    if (displayContext().makeCurrent()) destroy();
}

bool GLRenderTextureSurface::create() {
    // An empty surface counts as created although it has no texture, so other methods test
    // textureName() before they use it.
    if (width() == 0 || height() == 0) return true;
    // Makes the next describePixels with a bitmap upload its rows. It is cleared only once they
    // have been drawn.
    pendingUpload_ = true;
    if (!GLTextureSurface::create()) return false;
    inverseSize_ = {1.0f / static_cast<float>(textureWidth()), 1.0f / static_cast<float>(textureHeight())};
    // A render target that samples itself while drawing reads a second texture.
    if ((flags() & kGLSurfaceFlagRenderTarget) != 0) {
        // Surfaces without CPU pixels and screen surfaces get no second texture, and a repeated
        // create() keeps the one already there.
        if ((flags() & (kGLSurfaceFlagNoCpuPixels | kGLSurfaceFlagScreen)) != 0 || secondTexture_ != 0) return true;
        GLDispatch& api = gl();
        api.GenTextures(1, &secondTexture_);
        api.BindTexture(GL_TEXTURE_2D, secondTexture_);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth(), textureHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        // GL's default minifying filter expects mipmaps, and without them the texture would be
        // incomplete and sample as black. There is just level 0 here, so the filter has to be set.
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        ownsSecondTexture_ = true;
        // An error here undoes the whole surface, including the texture the base class made, so
        // create() leaves nothing half built.
        if (displayContext().drainGLErrors() != GL_NO_ERROR) {
            destroy();
            return false;
        }
    } else if ((flags() & kGLSurfaceFlagSampleSelf) != 0) {
        // Here the second name is only an alias of the surface's own texture. It is marked as not
        // owned so that destroy() does not delete the same name twice.
        secondTexture_ = textureName();
        ownsSecondTexture_ = false;
    }
    return true;
}

void GLRenderTextureSurface::destroy() {
    keptRows_.reset();
    if (framebuffer_ != nullptr) {
        // The texture is detached before the framebuffer goes back to the context, so its next
        // user does not find this surface's texture attached.
        framebuffer_->detachTexture();
        displayContext().returnFramebuffer(std::move(framebuffer_));
    }
    if (ownsSecondTexture_ && secondTexture_ != 0) gl().DeleteTextures(1, &secondTexture_);
    secondTexture_ = 0;
    ownsSecondTexture_ = false;
    GLTextureSurface::destroy();
}

// Counterpart of destroy() for names that must not be deleted: the framebuffer is dropped instead
// of being returned to the context, and no texture is deleted here.
void GLRenderTextureSurface::forget() {
    keptRows_.reset();
    if (framebuffer_ != nullptr) {
        framebuffer_->forget();
        framebuffer_.reset();
    }
    secondTexture_ = 0;
    ownsSecondTexture_ = false;
    GLTextureSurface::forget();
}

bool GLRenderTextureSurface::describePixels(SurfacePixelView& view) {
    if (view.pixels == nullptr) return GLTextureSurface::describePixels(view);
    // Only 32-bit rows as long as the surface's can be taken: shorter ones would be read past.
    const size_t rowBytes = static_cast<size_t>(width()) * 4;
    // A negative rowBytes describes a bitmap stored bottom up, so its magnitude is compared: at
    // width 100, -400 is accepted and 396 refused. Widening to 64 bits first keeps abs defined for
    // the smallest int32.
    if (static_cast<uint32_t>(view.formatCode) != formatCode(SBitmapFormat::Argb32) ||
        static_cast<size_t>(std::abs(static_cast<int64_t>(view.rowBytes))) < rowBytes) {
        return false;
    }
    if (!pendingUpload_) return true;
    // The bitmap's rows go up as kept rows of the whole surface, which the swap program draws.
    const SRECT whole{0, width(), 0, height()};
    keptRows_.reset(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(height())]);
    if (keptRows_ == nullptr) return false;
    // Copies row by row because the bitmap may have padding or run upwards, while the kept rows
    // must be tightly packed, top row first.
    for (int32_t y = 0; y < height(); ++y) {
        std::memcpy(keptRows_.get() + rowBytes * static_cast<size_t>(y),
                    view.pixels + static_cast<ptrdiff_t>(view.rowBytes) * y, rowBytes);
    }
    keptRect_ = whole;
    // On failure pendingUpload_ stays set, so a later call with the bitmap tries again.
    if (!drawKeptRows(whole, false)) return false;
    pendingUpload_ = false;
    return true;
}

bool GLRenderTextureSurface::beginRender(const SRECT* rect, bool cpuRender) {
    // Waiting rows are older than the drawing about to start, so they go in first; drawn later,
    // they would cover it.
    if (keptRows_ != nullptr) (void)drawKeptRows(keptRect_, false);
    return bindFramebuffer(rect, cpuRender);
}

bool GLRenderTextureSurface::bindFramebuffer(const SRECT* rect, bool cpuRender) {
    OpenGLDisplayContext& context = displayContext();
    if ((flags() & kGLSurfaceFlagScreen) != 0) return context.bindDefaultTarget(true, rect, true, false);
    if ((flags() & kGLSurfaceFlagRenderTarget) == 0) return false;
    // A framebuffer is kept as long as cpuRender stays the same. A change of that flag trades it
    // for one of the other kind.
    if (framebuffer_ == nullptr || framebufferCpuRender_ != cpuRender) {
        context.returnFramebuffer(std::move(framebuffer_));
        framebuffer_ = context.acquireFramebuffer(cpuRender, textureWidth(), textureHeight());
        framebufferCpuRender_ = cpuRender;
    }
    framebuffer_->attachTexture(textureName(), textureWidth(), textureHeight(), false);
    // Without a rectangle the area is the surface's size, not the texture's, since the two are
    // tracked separately.
    const SRECT whole{0, width(), 0, height()};
    return framebuffer_->bind(rect != nullptr ? rect : &whole, true);
}

// Resolving has to come before the release, which detaches the texture that receives the result.
// Screen surfaces hold no framebuffer of their own, so for them this does nothing.
void GLRenderTextureSurface::endRender(const SRECT* rect) {
    if (framebuffer_ == nullptr) return;
    (void)framebuffer_->resolve(rect);
    releaseFramebuffer();
}

void GLRenderTextureSurface::releaseFramebuffer() {
    framebuffer_->detachTexture();
    displayContext().returnFramebuffer(std::move(framebuffer_));
}

IGPURenderInterface* GLRenderTextureSurface::setRenderTarget(bool cpuRender, const SRECT* rect, bool& begun) {
    OpenGLDisplayContext& context = displayContext();
    // With a GPU renderer nothing is bound here: the renderer is returned and begun is simply
    // true. In the other cases the result is null and begun tells whether binding worked.
    if (IGPURenderInterface* renderer = context.gpuRenderer()) {
        begun = true;
        return renderer;
    }
    if (rect == nullptr) {
        passProjection_ = context.projection();
        begun = beginRender(nullptr, cpuRender);
        return nullptr;
    }
    // An empty rectangle is refused before the divisions below, which would otherwise divide by
    // zero.
    if (rect->xmax <= rect->xmin || rect->ymax <= rect->ymin) {
        begun = false;
        return nullptr;
    }
    // Maps the rectangle onto GL's -1 to 1 range with its top edge at 1. For x from 100 to 300 the
    // scale is 0.01 and the offset -2, so 100 gives -1 and 300 gives 1.
    const float sx = 2.0f / static_cast<float>(rect->xmax - rect->xmin);
    const float sy = -2.0f / static_cast<float>(rect->ymax - rect->ymin);
    passProjection_ = {sx, sy, -1.0f - sx * static_cast<float>(rect->xmin),
                       -1.0f - sy * static_cast<float>(rect->ymax)};
    // GL rows run bottom up.
    const SRECT viewport{rect->xmin, rect->xmax, height() - rect->ymax, height() - rect->ymin};
    begun = beginRender(&viewport, cpuRender);
    return nullptr;
}

// Moves the picture within the region from the origin to (dx, dy) by (x, y), through a copy in the
// context's scratch texture. A shift that leaves nothing to draw counts as success.
bool GLRenderTextureSurface::drawSelfShifted(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    auto* context = dynamic_cast<OpenGLGPUDisplayContext*>(&displayContext());
    IGPURenderInterface* renderer = context != nullptr ? context->gpuRenderer() : nullptr;
    if (renderer == nullptr || textureName() == 0) return false;
    // The region and, within it, where the moved picture lands (wide: any int32 shift).
    const int64_t rx0 = std::max<int64_t>(std::min<int64_t>(0, dx), 0);
    const int64_t rx1 = std::min<int64_t>(std::max<int64_t>(0, dx), width());
    const int64_t ry0 = std::max<int64_t>(std::min<int64_t>(0, dy), 0);
    const int64_t ry1 = std::min<int64_t>(std::max<int64_t>(0, dy), height());
    // The destination is the region intersected with itself moved by the shift. For a region 0 to
    // 100, a shift of 30 leaves 30 to 100 and a shift of -30 leaves 0 to 70.
    const int64_t x0 = std::max(rx0, rx0 + x), x1 = std::min(rx1, rx1 + x);
    const int64_t y0 = std::max(ry0, ry0 + y), y1 = std::min(ry1, ry1 + y);
    if ((x == 0 && y == 0) || x0 >= x1 || y0 >= y1) return true;
    const SRECT dest{static_cast<int32_t>(x0), static_cast<int32_t>(x1), static_cast<int32_t>(y0),
                     static_cast<int32_t>(y1)};
    // The pass samples a copy: the surface cannot be read while it is drawn into.
    if (!copyFromFramebuffer(SRECT{0, width(), 0, height()})) return false;
    // copyFromFramebuffer leaves its framebuffer bound. It is resolved and returned here, before
    // beginTarget starts a new pass on the same surface.
    endRender(nullptr);
    // The display context's copy texture, sampled nearest.
    GLTextureRef copy(context->scratchTexture(), context->scratchWidth(), context->scratchHeight(),
                      GPUTextureFlags::kTranslucent);
    // Copy texels are framebuffer rows, bottom up; the drawing's rows run down when it is upside down.
    const auto s = static_cast<float>(renderer->renderScale());
    const auto shiftX = static_cast<float>(x);
    const auto shiftY = static_cast<float>(y);
    GPUBitmapParams fill;
    fill.textureSource = &copy;
    fill.translucent = 0;
    if (renderer->isUpsideDown()) {
        // The matrix takes copy texels to drawing units. With height 200, y shift 10 and scale 20,
        // the top edge at texel row 200 lands at -4000 + 4200 = 200, which is row 10 in drawing
        // units.
        fill.setFloatMatrix({s, 0.0f, 0.0f, -s, shiftX * s, (static_cast<float>(height()) + shiftY) * s});
    } else {
        fill.setFloatMatrix({s, 0.0f, 0.0f, s, shiftX * s, -shiftY * s});
    }
    // The destination in the drawing's coordinates.
    const SRECT area =
        renderer->isUpsideDown() ? dest : SRECT{dest.xmin, dest.xmax, height() - dest.ymax, height() - dest.ymin};
    if (!renderer->beginTarget(renderTarget_, area, true)) return false;
    const GPURenderRecord identity;
    if (renderer->setupFill(identity, nullptr, 0, fill, nullptr, 0, nullptr)) {
        (void)renderer->drawQuad(static_cast<float>(area.xmin) * s, static_cast<float>(area.ymin) * s,
                                 static_cast<float>(area.xmax) * s, static_cast<float>(area.ymax) * s);
    }
    // Runs even when setupFill fails, because a target that was begun has to be ended.
    renderer->endTarget();
    return true;
}

int32_t GLSurfaceRenderTarget::width() const { return surface_.width(); }
int32_t GLSurfaceRenderTarget::height() const { return surface_.height(); }
// Passes cpuRender as false, whereas fill, readPixels and copyFromFramebuffer pass true, so a
// framebuffer still held from one of those is exchanged in bindFramebuffer.
bool GLSurfaceRenderTarget::begin(bool /*keep*/) { return surface_.beginRender(nullptr, false); }
void GLSurfaceRenderTarget::end() { surface_.endRender(nullptr); }

// The coordinates go to GL unchanged, so y counts rows from the bottom. The framebuffer stays
// bound afterwards, as no endRender is called here.
bool GLRenderTextureSurface::readPixels(uint8_t* destination, int32_t stride, int32_t x, int32_t y, int32_t w,
                                        int32_t h) {
    if (w <= 0 || h <= 0 || !beginRender(nullptr, true)) return false;
    GLDispatch& api = gl();
    // Four bytes a pixel make each row a multiple of the pack alignment, so the rows arrive
    // without padding and can be indexed by w * 4.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    api.PixelStorei(GL_PACK_ALIGNMENT, 4);
    api.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's last row is the picture's top row; red and blue change places.
    for (int32_t row = 0; row < h; ++row) {
        // For h = 3, output rows 0, 1 and 2 come from read rows 2, 1 and 0. The signed offset in
        // the next line also permits a negative stride.
        const uint8_t* in = rows.data() + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4;
        uint8_t* out = destination + static_cast<ptrdiff_t>(stride) * row;
        for (int32_t at = 0; at < w; ++at) {
            out[at * 4 + 0] = in[at * 4 + 2];
            out[at * 4 + 1] = in[at * 4 + 1];
            out[at * 4 + 2] = in[at * 4 + 0];
            out[at * 4 + 3] = in[at * 4 + 3];
        }
    }
    return true;
}

// Copies part of the surface into the context's scratch texture at the same position, in GL's
// rows. The framebuffer stays bound, so the caller has to end the render. A rectangle outside the
// surface copies nothing and still succeeds.
bool GLRenderTextureSurface::copyFromFramebuffer(const SRECT& rect) {
    if (!beginRender(nullptr, true)) return false;
    const GLuint scratch = displayContext().scratchTextureFor(width(), height());
    if (scratch == 0) return false;
    const int32_t x0 = std::max(rect.xmin, 0);
    const int32_t y0 = std::max(rect.ymin, 0);
    const int32_t w = std::min(width(), rect.xmax) - x0;
    const int32_t h = std::min(height(), rect.ymax) - y0;
    if (w <= 0 || h <= 0) return true;
    GLDispatch& api = gl();
    api.BindTexture(GL_TEXTURE_2D, scratch);
    api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x0, y0, w, h);
    return true;
}

void GLRenderTextureSurface::bindForSampling() {
    // Has to come before the bind below: drawing the kept rows binds a temporary texture to the
    // same unit and then deletes it.
    if (keptRows_ != nullptr) (void)drawKeptRows(keptRect_, false);
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, secondTexture_ != 0 ? secondTexture_ : textureName());
}

// Also makes the context current as a side effect, but only when there is a texture to work on.
bool GLRenderTextureSurface::hasGpuContext() { return textureName() != 0 && displayContext().makeCurrent(); }

bool GLRenderTextureSurface::fill(const SRECT& rect, uint32_t color) {
    if (!hasGpuContext() || !beginRender(nullptr, true)) return false;
    OpenGLDisplayContext& context = displayContext();
    // The scissor is in GL's rows, which run bottom up.
    const SRECT rows{rect.xmin, rect.xmax, height() - rect.ymax, height() - rect.ymin};
    // Set after beginRender, since drawing waiting rows there switches the scissor off. With a
    // height of 100, rows 10 to 30 from the top become 70 to 90.
    context.setScissor(&rows);
    context.clear(color, false, 0.0f, false, 0);
    // The scissor is shared context state; left on, it would clip later drawing to this rectangle.
    context.setScissor(nullptr);
    endRender(&rect);
    return true;
}

// Returns 0 also when the changed rectangle misses the kept rows or none are waiting, and the kept
// rows are gone afterwards either way.
int32_t GLRenderTextureSurface::upload(const SRECT& changed, bool merged) {
    return drawKeptRows(changed, merged) ? 1 : 0;
}

bool GLRenderTextureSurface::lockBits() {
    // The next commit may replace keptRows_, so rows still waiting are drawn before new ones can
    // be written.
    if (keptRows_ != nullptr) (void)drawKeptRows(keptRect_, false);
    return GLTextureSurface::lockBits();
}

void GLRenderTextureSurface::commit(uint32_t flags) {
    // A screen surface keeps its rows too: they are drawn onto the screen, not into the texture.
    const bool keeps = accelerated() != nullptr || (this->flags() & kGLSurfaceFlagScreen) != 0;
    // Moving staging_ leaves it null for the base class's commit below. lockRect() is recorded
    // with the rows because they cover just that area. Bit 0 of the flags prevents the keeping.
    if (keeps && staging_ != nullptr && (flags & 1) == 0 && textureName() != 0) {
        keptRows_ = std::move(staging_);
        keptRect_ = lockRect();
    }
    GLTextureSurface::commit(flags);
}

// The rows are freed whether or not drawing worked, and those outside rect are lost with them, so
// a caller must pass the whole area it wants.
bool GLRenderTextureSurface::drawKeptRows(const SRECT& rect, bool merged) {
    const bool drawn = drawKeptParts(std::span<const SRECT>(&rect, 1), merged);
    keptRows_.reset();
    return drawn;
}

// Takes several rectangles in one call because the rows are freed at the end: a second call would
// find nothing left to draw.
void GLRenderTextureSurface::drawKeptRowsIn(std::span<const SRECT> rects) {
    (void)drawKeptParts(rects, false);
    keptRows_.reset();
}

bool GLRenderTextureSurface::drawKeptParts(std::span<const SRECT> rects, bool merged) {
    const uint8_t* rows = keptRows_.get();
    const SRECT& kept = keptRect_;
    std::vector<SRECT> parts;
    parts.reserve(rects.size());
    for (const SRECT& rect : rects) {
        // Clipping to the kept area keeps the texture coordinates computed below within 0 to 1.
        // Parts that become empty are dropped.
        const SRECT part{std::max(rect.xmin, kept.xmin), std::min(rect.xmax, kept.xmax),
                         std::max(rect.ymin, kept.ymin), std::min(rect.ymax, kept.ymax)};
        if (part.xmin < part.xmax && part.ymin < part.ymax) parts.push_back(part);
    }
    // Calls bindFramebuffer instead of beginRender, which would see keptRows_ still set and come
    // back here without end.
    if (rows == nullptr || parts.empty() || !hasGpuContext() || !bindFramebuffer(nullptr, true)) return false;
    // Rows drawn onto the screen are part of the frame: its drawing must not clear them away.
    if ((flags() & kGLSurfaceFlagScreen) != 0) displayContext().noteDrawingOfFrame();
    GLDispatch& api = gl();
    GLuint texture = 0;
    api.GenTextures(1, &texture);
    if (texture == 0) return false;
    // The kept rows, top row first, in blue-green-red-alpha bytes, go up once and are drawn inside
    // each part by the program that swaps red and blue, with a projection that puts the surface's
    // top row at GL's last.
    const int32_t keptWidth = kept.xmax - kept.xmin, keptHeight = kept.ymax - kept.ymin;
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, texture);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, keptWidth, keptHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    // Texture coordinates are relative to the kept area, not the surface: with kept columns 40 to
    // 140, x = 65 gives 0.25.
    const auto u = [&](int32_t x) { return static_cast<float>(x - kept.xmin) / static_cast<float>(keptWidth); };
    const auto v = [&](int32_t y) { return static_cast<float>(y - kept.ymin) / static_cast<float>(keptHeight); };
    const auto at = [](int32_t value) { return static_cast<float>(value); };
    OpenGLDisplayContext& context = displayContext();
    // A scissor left from earlier drawing would cut off parts of the rows, which are freed after
    // this and could not be drawn again.
    context.setScissor(nullptr);
    // Takes surface rows to GL's range: at height 200, row 0 gives 1, row 50 gives 0.5 and row 200
    // gives -1.
    const std::array<float, 4> projection{2.0f / at(width()), -2.0f / at(height()), -1.0f, 1.0f};
    for (const SRECT& part : parts) {
        const BlitQuad quad{{{at(part.xmin), at(part.ymin), u(part.xmin), v(part.ymin)},
                             {at(part.xmax), at(part.ymin), u(part.xmax), v(part.ymin)},
                             {at(part.xmin), at(part.ymax), u(part.xmin), v(part.ymax)},
                             {at(part.xmax), at(part.ymax), u(part.xmax), v(part.ymax)}}};
        context.blitPrograms().drawQuad(BlitKind::SwapRedBlue, projection, quad, nullptr, merged ? 1 : 0, 0.0f);
    }
    api.DeleteTextures(1, &texture);
    // Only the drawn parts reach the texture: what lies between them keeps its pixels. A screen
    // surface draws straight onto the window, without a framebuffer of its own.
    if (framebuffer_ != nullptr) {
        for (const SRECT& part : parts) (void)framebuffer_->resolve(&part);
        releaseFramebuffer();
    }
    return true;
}

}  // namespace lumio
