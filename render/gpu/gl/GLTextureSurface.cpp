/*
 * Moves pixels between CPU memory and one GL texture. create sets up the optional CPU buffer and
 * the texture, lockBits points the surface's backing at a staging buffer, and commit uploads that
 * buffer and points the backing back. A texture name of 0 means there is no texture, and
 * bindTexture and commit then skip their GL work. destroy and forget clear the name and sizes but
 * keep the CPU buffer, so a later create reuses it.
 */
#include "render/gpu/gl/GLTextureSurface.h"

#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <cstring>

namespace lumio {

// With powerOfTwo, 130 becomes 256; without it, 130 + 31 = 161 is cut to 160. Raising to a power
// of two first is enough, because powers below 32 end up as 32 and larger ones are multiples of 32
// already.
int32_t glTextureDimension(int32_t size, bool powerOfTwo) {
    int32_t raised = size;
    if (powerOfTwo) {
        raised = 1;
        while (raised < size) raised *= 2;
    }
    return (raised + 31) & ~31;
}

GLTextureSurface::GLTextureSurface(OpenGLDisplayContext& owner, int32_t width, int32_t height, uint32_t format,
                                   int32_t flags)
    : BitmapSurface(nullptr, width, height, format, flags), GPUResourceLink(owner.resources()), owner_(owner) {}

GLTextureSurface::~GLTextureSurface() {
    if (texture_ != 0 && owner_.makeCurrent()) gl().DeleteTextures(1, &texture_);
}

// A surface with an empty side succeeds without a texture, so true does not imply isValid.
bool GLTextureSurface::create() {
    if (width() == 0 || height() == 0) return true;
    GLPlatformContext* platform = owner_.platformContext();
    if (platform == nullptr) return false;
    const GLCapabilities& caps = platform->caps();
    // CPU pixels, uploaded as BGRA when the implementation takes that order directly.
    if ((flags() & kGLSurfaceFlagNoCpuPixels) == 0) {
        const bool cpuRenders = owner_.displayListRenderMode() == OpenGLDisplayContext::DisplayListRenderMode::Cpu;
        if (cpuRenders && extensionListed(caps.extensions.c_str(), "GL_APPLE_texture_format_BGRA8888")) {
            textureFormat_ = kGLBgraExt;
        }
        // The buffer survives destroy and forget, so it is allocated only when missing; its bytes
        // start at zero.
        if (cpuPixels_ == nullptr) {
            const size_t rowBytes = static_cast<size_t>(width()) * 4;
            cpuPixels_.reset(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(height())]());
            if (cpuPixels_ == nullptr) return false;
            setBacking(cpuPixels_.get(), static_cast<int32_t>(rowBytes),
                       cpuPixels_.get() + rowBytes * static_cast<size_t>(height()));
        }
    }
    // The texture, padded as the implementation needs.
    if (width() > caps.maxTextureSize || height() > caps.maxTextureSize) return false;
    textureWidth_ = glTextureDimension(width(), caps.powerOfTwoTextures);
    textureHeight_ = glTextureDimension(height(), caps.powerOfTwoTextures);
    if (!owner_.makeCurrent()) return false;
    GLDispatch& api = gl();
    if (texture_ == 0) api.GenTextures(1, &texture_);
    if (texture_ == 0) return false;
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLenum type = (flags() & kGLSurfaceFlag4444) != 0 ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_BYTE;
    api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(textureFormat_), textureWidth_, textureHeight_, 0,
                   textureFormat_, type, nullptr);
    if (owner_.drainGLErrors() != GL_NO_ERROR) {
        api.DeleteTextures(1, &texture_);
        texture_ = 0;
        return false;
    }
    // The new texture must get the filter held in filter_, since bindTexture skips the GL calls
    // while the requested filter equals it. The explicit minifying filter also matters: GL's
    // default expects mipmaps, which this texture lacks.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GLTextureSurface::destroy() {
    if (texture_ != 0 && owner_.makeCurrent()) gl().DeleteTextures(1, &texture_);
    forget();
}

void GLTextureSurface::forget() {
    texture_ = 0;
    textureWidth_ = 0;
    textureHeight_ = 0;
}

int32_t GLTextureSurface::sizeFlags() const {
    return textureWidth_ == width() && textureHeight_ == height() ? kTextureSizeExact : kTextureSizePadded;
}

bool GLTextureSurface::bindTexture(int32_t unit, int32_t filter) {
    if (texture_ == 0) return false;
    bindTexture2DFiltered(texture_, unit, filter, filter_);
    return true;
}

void GLTextureSurface::unbindTexture(int32_t unit) {
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    api.BindTexture(GL_TEXTURE_2D, 0);
}

bool GLTextureSurface::lockBits() {
    // A staging buffer of the locked rectangle, addressed in surface coordinates.
    const SRECT& rect = lockRect();
    const int32_t rowBytes = (rect.xmax - rect.xmin) * 4;
    const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(rect.ymax - rect.ymin);
    staging_.reset(new (std::nothrow) uint8_t[bytes]);
    if (staging_ == nullptr) return false;
    // Shifts the base back so that surface coordinates land in the buffer. For xmin 10, ymin 5 and
    // xmax 30, rowBytes is 80 and origin is 440 bytes before the buffer; pixel (10, 5) is at 5 *
    // 80 + 10 * 4 = 440, the buffer's first byte.
    const uintptr_t origin = reinterpret_cast<uintptr_t>(staging_.get()) - static_cast<uintptr_t>(4 * rect.xmin) -
                             static_cast<uintptr_t>(rowBytes) * static_cast<uintptr_t>(rect.ymin);
    setBacking(reinterpret_cast<uint8_t*>(origin), rowBytes, staging_.get() + bytes);
    return true;
}

void GLTextureSurface::uploadRect(const SRECT& rect, const uint8_t* first) {
    GLDispatch& api = gl();
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    api.TexSubImage2D(GL_TEXTURE_2D, 0, rect.xmin, rect.ymin, rect.xmax - rect.xmin, rect.ymax - rect.ymin,
                      textureFormat_, GL_UNSIGNED_BYTE, first);
}

// Bit 0 of flags drops the staged pixels instead of uploading them. The upload has to precede the
// reset that frees them, and the backing is then replaced so that it no longer points into freed
// memory.
void GLTextureSurface::commit(uint32_t flags) {
    if (staging_ != nullptr && (flags & 1) == 0 && texture_ != 0) uploadRect(lockRect(), staging_.get());
    staging_.reset();
    if (cpuPixels_ != nullptr) {
        const size_t rowBytes = static_cast<size_t>(width()) * 4;
        setBacking(cpuPixels_.get(), static_cast<int32_t>(rowBytes),
                   cpuPixels_.get() + rowBytes * static_cast<size_t>(height()));
    } else {
        setBacking(nullptr, 0, nullptr);
    }
}

}  // namespace lumio
