/*
 * Holds video frames in numbered stores and draws the current one, either straight into the plane
 * rectangle with drawFrame or into an RGBA texture with renderCurrentFrame. A decoder locks a
 * store, copies its planes in and unlocks it, while the drawing side takes the same recursive lock
 * to read the size and state and to bind the planes. current_ picks the store, and an index
 * without one leaves the plane inactive.
 */
#include "render/gpu/gl/GPUVideoPlane.h"

#include "render/bitmap/YuvColorMatrix.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <algorithm>

namespace lumio {

GLVideoFrameTexture::GLVideoFrameTexture(OpenGLDisplayContext& context, int32_t width, int32_t height,
                                         uint32_t flags)
    : context_(context),
      width_(width),
      height_(height),
      flags_(flags),
      surface_(std::make_unique<GLVideoTextureSurface>(context, width, height, flags)) {}

// Returns with the lock held, so the same thread must call unlockFrame. The mutex is recursive,
// which lets that thread call setSize or width in between.
bool GLVideoFrameTexture::lockFrame(int32_t frameId) {
    lock_.lock();
    frameId_ = frameId;
    return true;
}

void GLVideoFrameTexture::unlockFrame() {
    // Cleared while the lock is still held, so it cannot wipe the id set by the next lockFrame.
    frameId_ = 0;
    lock_.unlock();
}

bool GLVideoFrameTexture::setSize(int32_t width, int32_t height) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    if (width == width_ && height == height_) return true;
    // Read before the surface is replaced, since the new one has to be told again to hold RGB.
    // Asking for the current size returns earlier and keeps the frame already copied.
    const bool rgb = surface_->format() == GLVideoTextureSurface::kFormatRGB;
    width_ = width;
    height_ = height;
    surface_ = std::make_unique<GLVideoTextureSurface>(context_, width, height, flags_);
    return !rgb || surface_->useRGB();
}

void GLVideoFrameTexture::ensureTextures() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    // The result of create is dropped here; callers of planeTexture learn of a missing texture
    // from a name of 0.
    if (surface_->planeTexture(0) == 0) (void)surface_->create();
    surface_->prepareForDraw();
}

bool GLVideoFrameTexture::hasPixels() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    return surface_->frameAvailable();
}

bool GLVideoFrameTexture::frameChanged() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    return surface_->uploadPending();
}

GLuint GLVideoFrameTexture::planeTexture(int32_t unit, size_t plane) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    ensureTextures();
    const GLuint name = surface_->planeTexture(plane);
    gl().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl().BindTexture(GL_TEXTURE_2D, name);
    gl().ActiveTexture(GL_TEXTURE0);
    // An error left pending by an earlier GL call also turns the result into 0.
    return context_.drainGLErrors() == GL_NO_ERROR ? name : 0;
}

void GLVideoFrameTexture::bindPlanes() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    surface_->bindPlanes();
}

void GLVideoFrameTexture::bindPlanes(int32_t unit, int32_t filter) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    surface_->bindPlanes(unit, filter);
}

GPUVideoPlane::~GPUVideoPlane() {
    context_.detachVideoPlane(this);
    release();
}

GLVideoFrameTexture* GPUVideoPlane::createFrameTexture(int32_t index, int32_t width, int32_t height,
                                                       uint32_t flags) {
    if (index < 0 || index >= kFrameStores) return nullptr;
    auto& slot = stores_[static_cast<size_t>(index)];
    // Replacing a store destroys the old one, so pointers to it end here. If index is the current
    // one, the new store is current at once.
    slot = std::make_unique<GLVideoFrameTexture>(context_, width, height, flags);
    return slot.get();
}

void GPUVideoPlane::deleteFrameTexture(int32_t index) {
    if (index < 0 || index >= kFrameStores) return;
    stores_[static_cast<size_t>(index)].reset();
}

void GPUVideoPlane::markChanged() {
    markDirty();
}

// index is not checked: one outside 0 to 23, such as -1, makes currentStore return null and so
// hides the plane.
void GPUVideoPlane::setCurrentIndex(int32_t index) {
    current_ = index;
    markChanged();
}

void GPUVideoPlane::setSize(int32_t width, int32_t height) {
    markChanged();
    IVideoPlane::setSize(width, height);
}

bool GPUVideoPlane::drawFrame(GLBlitPrograms& programs, const std::array<float, 4>& projection) {
    GLVideoFrameTexture* store = currentStore();
    const SRECT& r = planeRect();
    if (store == nullptr || r.xmax <= r.xmin || r.ymax <= r.ymin) return false;
    const auto scale = store->textureCoordinateScale();
    store->bindPlanes();
    // The scale turns frame pixels into texture coordinates: at 1/512, a frame 320 wide ends at u
    // 0.625.
    const float u1 = static_cast<float>(store->width()) * scale[0];
    const float v1 = static_cast<float>(store->height()) * scale[1];
    const auto x0 = static_cast<float>(r.xmin);
    const auto y0 = static_cast<float>(r.ymin);
    const auto x1 = static_cast<float>(r.xmax);
    const auto y1 = static_cast<float>(r.ymax);
    const BlitQuad quad{{{x0, y0, 0.0f, 0.0f}, {x1, y0, u1, 0.0f}, {x0, y1, 0.0f, v1}, {x1, y1, u1, v1}}};
    int32_t code = 0;
    bool fullRange = false;
    (void)colorSpace(code, fullRange);
    // Checked before the cast, so a code outside the enumeration falls back to BT.601.
    const bool named = code >= 0 && code <= static_cast<int32_t>(YuvMatrix::kFcc);
    const YuvMatrix kind = named ? static_cast<YuvMatrix>(code) : YuvMatrix::kBt601;
    const BlitColourMatrix matrix = blitColourMatrixFromYCbCr(yuvDecodingMatrix(kind, fullRange));
    programs.drawQuad(store->blitKind(), projection, quad, &matrix, 0, matrix.lumaOffset);
    store->unbindPlanes();
    return true;
}

GLVideoFrameTexture* GPUVideoPlane::currentStore() const {
    if (current_ < 0 || current_ >= kFrameStores) return nullptr;
    return stores_[static_cast<size_t>(current_)].get();
}

uint32_t GPUVideoPlane::videoFrameWidth() const {
    const GLVideoFrameTexture* store = currentStore();
    // Clamped before the cast, as -1 would turn into 4294967295.
    return store != nullptr ? static_cast<uint32_t>(std::max(store->width(), 0)) : 0;
}

uint32_t GPUVideoPlane::videoFrameHeight() const {
    const GLVideoFrameTexture* store = currentStore();
    return store != nullptr ? static_cast<uint32_t>(std::max(store->height(), 0)) : 0;
}

GLVideoFrameTexture* GPUVideoPlane::currentFrameWithPixels() const {
    GLVideoFrameTexture* store = currentStore();
    return store != nullptr && store->hasPixels() ? store : nullptr;
}

GLuint GPUVideoPlane::currentTexture(int32_t unit) {
    GLVideoFrameTexture* store = currentStore();
    if (store == nullptr) return 0;
    if (texture() != 0) return texture();
    return store->planeTexture(unit, 0);
}

bool GPUVideoPlane::renderCurrentFrame(const BlitColourMatrix* colourMatrix, bool& redrawn, float lumaOffset) {
    redrawn = false;
    GLVideoFrameTexture* store = currentStore();
    if (store == nullptr) return false;
    // An unchanged frame is still rendered while there is no texture, for instance after release.
    if (!store->frameChanged() && texture() != 0) return true;
    // Set before rendering, so it is true even if renderFrame then fails; the return value tells
    // that.
    redrawn = true;
    markDirty();
    const auto scale = store->textureCoordinateScale();
    return renderFrame(colourMatrix, store->width(), store->height(), *store, store->blitKind(), lumaOffset, scale[0],
                       scale[1]);
}

void GPUVideoPlane::release() {
    for (auto& store : stores_) {
        if (store) store->releaseTextures();
    }
    GLRenderToTextureHelper::release();
}

}  // namespace lumio
