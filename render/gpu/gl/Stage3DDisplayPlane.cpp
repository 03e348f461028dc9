/*
 * Lets a Stage3D context put its frames in the window that the display context also draws to.
 * beginFrame stores the context and paints what lies beneath, preparePresent refreshes the
 * surroundings, present lays the stage over the frame and shows it, and endFrame drops the
 * context. presentStraight is the short route, handing a framebuffer to the platform without
 * drawing it into the window. The present and read paths refuse to run once the plane is lost, and
 * several methods switch the flag that says whether Stage3D owns the frame.
 */
#include "render/gpu/gl/Stage3DDisplayPlane.h"

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/GLTextureSurface.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <cstring>
#include <vector>

namespace lumio {

Stage3DDisplayPlane::Stage3DDisplayPlane(OpenGLDisplayContext& displayContext, int32_t secondary)
    : displayContext_(&displayContext), secondary_(secondary) {
    // Only a plane with secondary 0 registers itself, and the destructor repeats this test so that
    // attach and detach stay paired.
    if (secondary_ == 0) displayContext_->attachStage3DPlane(this);
}

Stage3DDisplayPlane::~Stage3DDisplayPlane() {
    // After detachFromDisplayContext there is nothing left to hand back, so the rest is skipped.
    if (displayContext_ == nullptr) return;
    displayContext_->setStage3DOwnsFrame(false);
    if (secondary_ == 0) displayContext_->detachStage3DPlane(this);
    // A texture name can be deleted only with its GL context current, so nothing is deleted when
    // makeCurrent fails.
    if (texture_ != 0 && displayContext_->makeCurrent()) gl().DeleteTextures(1, &texture_);
}

void Stage3DDisplayPlane::setSize(int32_t width, int32_t height) {
    IVideoPlane::setSize(width, height);
    // SRECT takes xmin, xmax, ymin, ymax. This content rectangle lasts until a present replaces it
    // with the back buffer's size.
    setContentRect(SRECT{0, width, 0, height});
}

// More than a query: a visible plane also claims the frame when its rectangle has an area and
// gives it up when the rectangle is empty. A hidden plane returns first and leaves the ownership
// as it was. The result depends on visibility alone, so an empty visible plane still counts as
// active.
bool Stage3DDisplayPlane::isActive() {
    if (!visible_) return false;
    const SRECT& r = planeRect();
    if (displayContext_ != nullptr) displayContext_->setStage3DOwnsFrame(r.xmax > r.xmin && r.ymax > r.ymin);
    return true;
}

void Stage3DDisplayPlane::beginFrame(IStage3DContext& context) {
    if (displayContext_ == nullptr) return;
    DisplayGPULock::Scope scope(displayContext_->lock(), this, GPULockReason::Present);
    displayContext_->resetGLState();
    displayContext_->drawUnderlay();
    // A borrowed pointer, never deleted here. It must outlive its use by the plane, which ends at
    // endFrame or disposeContext.
    context_ = &context;
}

void Stage3DDisplayPlane::endFrame() {
    if (displayContext_ != nullptr) displayContext_->setStage3DOwnsFrame(false);
    context_ = nullptr;
}

// Ownership follows the view's answer for this value, so configuring can take the frame as well as
// give it up.
void Stage3DDisplayPlane::configure(int32_t backBufferValue) {
    backBufferValue_ = backBufferValue;
    if (displayContext_ != nullptr) {
        displayContext_->setStage3DOwnsFrame(displayContext_->view().presentationValueMatches(backBufferValue));
    }
}

void Stage3DDisplayPlane::bindWindowTarget() {
    if (displayContext_ == nullptr) return;
    displayContext_->forceFramebufferRebind();
    (void)displayContext_->bindDefaultTarget(false, nullptr, false, true);
}

void Stage3DDisplayPlane::setAntialias(int32_t level) {
    if (displayContext_ == nullptr) return;
    displayContext_->setStage3DAntialias(level > 0);
    // The level is an exponent capped at 4 samples: level 1 asks for 2, level 2 for 4, and level 3
    // would give 8 but is cut to 4. Zero and negative levels are passed on unchanged.
    const int32_t samples = level < 1 ? level : std::min(1 << level, 4);
    displayContext_->platformContext()->requestSamples(samples);
}

// The stage surface's size wins over the display context's when there is one. Needs a non-null
// displayContext_, as does surfaceHeight.
int32_t Stage3DDisplayPlane::surfaceWidth() const {
    BitmapSurface* stage = displayContext_->stageSurface();
    return stage != nullptr ? stage->width() : displayContext_->width();
}

int32_t Stage3DDisplayPlane::surfaceHeight() const {
    BitmapSurface* stage = displayContext_->stageSurface();
    return stage != nullptr ? stage->height() : displayContext_->height();
}

// Paints the background around the plane, one scissored clear per band. On an 800 x 600 surface
// with the plane at x 0 to 800 and y 75 to 525, the top band is {0, 525, 800, 75} and the bottom
// one {0, 0, 800, 75}. The side bands have no width and are skipped. They span only the plane's
// height, so no pixel is cleared twice.
void Stage3DDisplayPlane::clearLetterboxBands() {
    GLDispatch& api = gl();
    const SRECT& r = planeRect();
    const int32_t w = surfaceWidth();
    const int32_t h = surfaceHeight();
    // Top, bottom, left and right of the plane, in GL's bottom-up rows.
    const std::array<std::array<int32_t, 4>, 4> bands{{{0, h - r.ymin, w, r.ymin},
                                                       {0, 0, w, h - r.ymax},
                                                       {0, h - r.ymax, r.xmin, r.ymax - r.ymin},
                                                       {r.xmax, h - r.ymax, w - r.xmax, r.ymax - r.ymin}}};
    for (const auto& band : bands) {
        if (band[2] <= 0 || band[3] <= 0) continue;
        api.Enable(GL_SCISSOR_TEST);
        api.Scissor(band[0], band[1], band[2], band[3]);
        displayContext_->clearBackground();
    }
    // The scissor test is left off, whatever it was before the call.
    api.Disable(GL_SCISSOR_TEST);
}

bool Stage3DDisplayPlane::preparePresent(bool fullRedraw) {
    if (lost_ || context_ == nullptr || displayContext_ == nullptr) return false;
    if (fullRedraw) displayContext_->markAllDirty();
    // The flag is set by a successful present, so the surroundings are repainted once per
    // presented frame and further calls before the next present only return true.
    if (!presentPending_) return true;
    presentPending_ = false;
    const bool otherPlanes = displayContext_->videoPlaneCount() > 0;
    // With no video planes and no Stage3D plane of the view's own, only the bands around this
    // plane need paint; otherwise the whole underlay is drawn again.
    if (!otherPlanes && !displayContext_->view().hasOwnStage3DPlane()) {
        clearLetterboxBands();
    } else {
        displayContext_->drawUnderlay();
    }
    return true;
}

// Expects the 3D frame to be in the window target already: the stage texture goes over it before
// the platform presents. The platform's own result is dropped, so true means that these steps ran.
bool Stage3DDisplayPlane::present() {
    if (lost_ || context_ == nullptr || displayContext_ == nullptr) return false;
    setContentRect(SRECT{0, context_->backBufferWidth(), 0, context_->backBufferHeight()});
    DisplayGPULock::Scope scope(displayContext_->lock(), this, GPULockReason::Present);
    displayContext_->resetGLState();
    displayContext_->drawStageTexture();
    (void)displayContext_->platformContext()->present(0);
    presentPending_ = true;
    return true;
}

bool Stage3DDisplayPlane::presentStraight(IStage3DContext& context, GLuint framebuffer, int32_t width, int32_t height) {
    if (lost_ || displayContext_ == nullptr || framebuffer == 0) return false;
    const SRECT& r = planeRect();
    // Plane, surface and back buffer must agree exactly. An 800 x 600 back buffer on a 1024 x 768
    // surface fails here and has to be drawn instead.
    const bool wholeSurface = r.xmin == 0 && r.ymin == 0 && r.xmax == width && r.ymax == height &&
                              surfaceWidth() == width && surfaceHeight() == height;
    if (!wholeSurface || !displayContext_->showsPlaneAlone()) return false;
    DisplayGPULock::Scope scope(displayContext_->lock(), this, GPULockReason::Present);
    if (!displayContext_->platformContext()->presentFramebuffer(framebuffer, width, height)) return false;
    // State changes only after the platform has accepted the framebuffer, so a false return leaves
    // the caller free to take the drawing route. Storing the context here means that no earlier
    // beginFrame is needed.
    context_ = &context;
    setContentRect(SRECT{0, context.backBufferWidth(), 0, context.backBufferHeight()});
    presentPending_ = true;
    return true;
}

bool Stage3DDisplayPlane::drawBackBufferTexture(GLuint texture, float coveredWidth, float coveredHeight) {
    if (lost_ || context_ == nullptr || displayContext_ == nullptr || texture == 0) return false;
    const SRECT& r = planeRect();
    if (r.xmax <= r.xmin || r.ymax <= r.ymin) return false;
    bindWindowTarget();
    const int32_t w = surfaceWidth();
    const int32_t h = surfaceHeight();
    displayContext_->setViewport(SRECT{0, w, 0, h}, 1.0f);
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, texture);
    // One texel to one pixel: nearest sampling keeps the frame exact.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Maps top-down surface pixels to clip space. For 800 x 600, x 0 and 800 become -1 and 1,
    // while y 0 and 600 become 1 and -1. The negative y scale puts the plane's ymin edge, with
    // texture row 0, at the top.
    const GLProjection projection{2.0f / static_cast<float>(w), -2.0f / static_cast<float>(h), -1.0f, 1.0f};
    const auto f = [](int32_t v) { return static_cast<float>(v); };
    // Corners run top left, top right, bottom left, bottom right. An 800-wide frame stored in a
    // 1024-wide texture has coveredWidth 0.78125, which keeps the unused texels out.
    const BlitQuad quad{{{f(r.xmin), f(r.ymin), 0.0f, 0.0f},
                         {f(r.xmax), f(r.ymin), coveredWidth, 0.0f},
                         {f(r.xmin), f(r.ymax), 0.0f, coveredHeight},
                         {f(r.xmax), f(r.ymax), coveredWidth, coveredHeight}}};
    displayContext_->blitPrograms().drawQuad(BlitKind::Copy, projection, quad, nullptr, 0, 0.0f);
    api.BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool Stage3DDisplayPlane::drawToBitmap(BitmapSurface& surface) {
    if (lost_ || context_ == nullptr) return false;
    // The read below writes four bytes per pixel, so other surface formats are turned away before
    // anything is locked.
    const uint32_t format = surface.format();
    if (format != static_cast<uint32_t>(SurfaceFormat::Xrgb32) && format != static_cast<uint32_t>(SurfaceFormat::Argb32)) {
        return false;
    }
    if (!context_->beginReadScope()) return false;
    if (!surface.lock()) return false;
    const int32_t w = surface.width();
    const int32_t h = surface.height();
    const int32_t rowBytes = surface.rowBytes();
    uint8_t* pixels = surface.lockedBits();
    const bool read = context_->readBackBuffer(pixels, w, h, rowBytes, true);
    // GL hands rows bottom-up; the surface keeps them top-down.
    if (read && surface.isFlipped() != presentsDirectly()) {
        std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
        for (int32_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = pixels + static_cast<ptrdiff_t>(rowBytes) * top;
            uint8_t* b = pixels + static_cast<ptrdiff_t>(rowBytes) * bottom;
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
    }
    // Reached after a failed read too, so the lock taken above is always released.
    surface.unlock();
    return read;
}

bool Stage3DDisplayPlane::requiresPowerOfTwo() const {
    return !lost_ && displayContext_ != nullptr && displayContext_->platformContext()->caps().powerOfTwoTextures;
}

bool Stage3DDisplayPlane::hasExtension(const char* name) const {
    if (lost_ || displayContext_ == nullptr) return false;
    return extensionListed(displayContext_->platformContext()->caps().extensions.c_str(), name);
}

// Factors that turn a content pixel position into a texture coordinate. They divide by the
// texture's dimension, which can differ from the content's where power-of-two sizes are required.
std::array<float, 2> Stage3DDisplayPlane::textureCoordinateScale() const {
    const bool powerOfTwo = requiresPowerOfTwo();
    const SRECT& content = contentRect();
    return {1.0f / static_cast<float>(glTextureDimension(content.xmax - content.xmin, powerOfTwo)),
            1.0f / static_cast<float>(glTextureDimension(content.ymax - content.ymin, powerOfTwo))};
}

int32_t Stage3DDisplayPlane::viewportX() const { return planeRect().xmin; }
// GL counts rows from the bottom: with a surface 600 high and ymax 525, the viewport starts at row
// 75.
int32_t Stage3DDisplayPlane::viewportY() const { return surfaceHeight() - planeRect().ymax; }
int32_t Stage3DDisplayPlane::viewportWidth() const { return planeRect().xmax - planeRect().xmin; }
int32_t Stage3DDisplayPlane::viewportHeight() const { return planeRect().ymax - planeRect().ymin; }
DisplayGPULock& Stage3DDisplayPlane::lock() const { return displayContext_->lock(); }
int32_t Stage3DDisplayPlane::apiMajor() const { return displayContext_->platformContext()->caps().apiMajor; }

void Stage3DDisplayPlane::disposeContext() {
    if (context_ != nullptr) context_->dispose(true);
    // Cleared after the disposal, so present and drawToBitmap return false until a new context is
    // given.
    context_ = nullptr;
}

}  // namespace lumio
