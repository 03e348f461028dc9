/*
 * Holds decoded frames in CPU plane buffers and mirrors them in one texture per plane. copyYUV or
 * copyRGB fills the buffers and marks an upload pending; bindPlanes calls prepareForDraw, which
 * sends the bytes to the textures, then binds them for drawing. Buffers and textures have separate
 * lives: planeCount_ tells whether the buffers exist, texturesCreated_ whether the textures do.
 * After a context loss only the textures go, and create rebuilds them from the kept bytes. A
 * surface starts in YUV and needs useRGB before copyRGB accepts a frame.
 */
#include "render/gpu/gl/GLVideoTextureSurface.h"

#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/gl/GLPlatformContext.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lumio {

namespace {

// Plane buffers start filled with mid-grey bytes, so an undecoded frame shows as grey.
constexpr uint8_t kVideoFillByte = 127;
// The largest plane the surface accepts, in bytes.
constexpr int64_t kMaxVideoPlaneBytes = int64_t{1} << 30;

int32_t roundUpToPowerOfTwo(int32_t v) {
    int32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

// 720 + 31 = 751 is cut to 736; multiples of 32 stay as they are.
int32_t roundUpTo32(int32_t v) { return (v + 31) & ~31; }

}  // namespace

GLVideoTextureSurface::GLVideoTextureSurface(OpenGLDisplayContext& context, int32_t width, int32_t height,
                                             uint32_t flags)
    : GPUResourceLink(context.resources()), context_(context), width_(width), height_(height), flags_(flags) {}

GLVideoTextureSurface::~GLVideoTextureSurface() { releasePlanes(false); }

BlitKind GLVideoTextureSurface::blitKind() const {
    if (format_ == kFormatRGB) return BlitKind::SwapRedBlue;
    if (format_ == kFormatYUV) return hasThreePlanes() ? BlitKind::YuvThreePlane : BlitKind::YuvTwoPlane;
    return BlitKind::CopyAlternate;
}

// Does nothing once planeCount_ is set, so create and both copy methods can call it first.
// planeCount_ is set only after the needed buffers exist, and a failure on the way frees the
// planes already made, so a half-allocated set is never taken for a complete one.
bool GLVideoTextureSurface::allocatePlanes() {
    if (planeCount_ != 0) return true;
    if (width_ < 1 || height_ < 1) return false;
    int32_t bytesPerPixel = 0;
    GLenum glFormat = 0;
    int32_t count = 0;
    if (format_ == kFormatRGB) {
        count = 1;
        bytesPerPixel = 4;
        glFormat = GL_RGBA;
    } else if (format_ == kFormatYUV) {
        count = hasThreePlanes() ? 3 : 2;
        bytesPerPixel = hasAlphaPlane() ? 2 : 1;
        glFormat = hasAlphaPlane() ? GL_LUMINANCE_ALPHA : GL_LUMINANCE;
    } else {
        return false;
    }
    // Texture size: powers of two where the device needs them, then multiples of 32.
    int32_t tw = width_;
    int32_t th = height_;
    const GLPlatformContext* platform = context_.platformContext();
    if (platform != nullptr && platform->caps().powerOfTwoTextures) {
        tw = roundUpToPowerOfTwo(tw);
        th = roundUpToPowerOfTwo(th);
    }
    tw = roundUpTo32(tw);
    th = roundUpTo32(th);
    // Chroma: pairs in one plane, or one component in each of two planes.
    const int32_t chromaBytes = count == 3 ? 1 : 2;
    const GLenum chromaFormat = count == 3 ? GL_LUMINANCE : GL_LUMINANCE_ALPHA;
    // A 720 x 480 frame without the power-of-two rule gives a 736 x 480 luma plane and a chroma
    // size of 368 x 240. The halves are exact because both sides are multiples of 32.
    const std::array<int32_t, kMaxPlanes> widths{tw, tw / 2, tw / 2};
    const std::array<int32_t, kMaxPlanes> heights{th, th / 2, th / 2};
    const std::array<int32_t, kMaxPlanes> bytes{bytesPerPixel, chromaBytes, chromaBytes};
    const std::array<GLenum, kMaxPlanes> formats{glFormat, chromaFormat, chromaFormat};
    for (int32_t i = 0; i < count; ++i) {
        Plane& p = planes_[static_cast<size_t>(i)];
        p.width = widths[static_cast<size_t>(i)];
        p.height = heights[static_cast<size_t>(i)];
        p.glFormat = formats[static_cast<size_t>(i)];
        p.rowBytes = p.width * bytes[static_cast<size_t>(i)];
        // Aligning data skips up to 31 bytes, which the extra 34 cover. The 64-bit sum is checked
        // against the limit before it is cast to size_t.
        const int64_t size = int64_t{p.rowBytes} * p.height + 34;
        if (size > kMaxVideoPlaneBytes) {
            releasePlanes(false);
            return false;
        }
        p.buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
        if (!p.buffer) {
            releasePlanes(false);
            return false;
        }
        std::memset(p.buffer.get(), kVideoFillByte, static_cast<size_t>(size));
        const auto address = reinterpret_cast<uintptr_t>(p.buffer.get());
        // An address 5 past a boundary gives 32 - 5 = 27 bytes to skip; the outer mask turns 32
        // into 0 for an address already aligned.
        p.data = p.buffer.get() + ((32 - (address & 31)) & 31);
    }
    planeCount_ = count;
    textureWidth_ = tw;
    textureHeight_ = th;
    inverseWidth_ = 1.0f / static_cast<float>(tw);
    inverseHeight_ = 1.0f / static_cast<float>(th);
    return true;
}

// Works on the active texture unit and leaves no 2D texture bound there on success. A failure can
// leave some planes with a texture; create then calls releasePlanes, which deletes them.
// texturesCreated_ turns true only when each plane in use has one.
bool GLVideoTextureSurface::createTextures() {
    GLDispatch& api = gl();
    for (int32_t i = 0; i < planeCount_; ++i) {
        Plane& p = planes_[static_cast<size_t>(i)];
        api.GenTextures(1, &p.texture);
        if (p.texture == 0) return false;
        api.BindTexture(GL_TEXTURE_2D, p.texture);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The plane's current bytes (grey until a frame arrives).
        api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(p.glFormat), p.width, p.height, 0, p.glFormat,
                       GL_UNSIGNED_BYTE, p.data);
        if (context_.drainGLErrors() != GL_NO_ERROR) {
            api.BindTexture(GL_TEXTURE_2D, 0);
            return false;
        }
    }
    api.BindTexture(GL_TEXTURE_2D, 0);
    texturesCreated_ = true;
    return true;
}

bool GLVideoTextureSurface::create() {
    if (!allocatePlanes()) return false;
    if (texturesCreated_) return true;
    if (!createTextures()) {
        releasePlanes(false);
        return false;
    }
    return true;
}

void GLVideoTextureSurface::deleteTextures() {
    for (Plane& p : planes_) {
        if (p.texture != 0) gl().DeleteTextures(1, &p.texture);
        p.texture = 0;
    }
    texturesCreated_ = false;
}

void GLVideoTextureSurface::forgetTextures() {
    for (Plane& p : planes_) p.texture = 0;
    texturesCreated_ = false;
}

// Textures have to be dealt with first, because resetting a Plane also wipes its texture name.
// With keepTextures the names are merely dropped, with no GL call. format_ stays, so the next
// allocatePlanes builds the same layout.
void GLVideoTextureSurface::releasePlanes(bool keepTextures) {
    if (keepTextures) {
        forgetTextures();
    } else {
        deleteTextures();
    }
    for (Plane& p : planes_) p = Plane{};
    planeCount_ = 0;
    frameAvailable_ = false;
    uploadPending_ = false;
}

// Each source pointer addresses the band's first row, not row 0 of the frame. Rows past the
// frame's end are cut: with a height of 480, firstRow 464 and rowCount 32 copy 16 rows. An empty
// band, a negative argument or a start past the end returns true without marking a frame.
bool GLVideoTextureSurface::copyYUV(const std::array<const uint8_t*, 4>& planes, int32_t firstRow, int32_t rowCount,
                                    int32_t lumaStride, int32_t chromaStride) {
    if (format_ != kFormatYUV || !allocatePlanes()) return false;
    if (firstRow < 0 || rowCount < 0 || firstRow >= height_) return true;
    const int32_t rows = std::min(rowCount, height_ - firstRow);
    if (rows == 0) return true;
    const bool withAlpha = hasAlphaPlane();
    const bool endsOddFrame = (height_ & 1) != 0 && firstRow + rows == height_;
    // Luma (interleaved with alpha), each row followed by a copy of its last pixel.
    Plane& luma = planes_[0];
    const int32_t bpp = withAlpha ? 2 : 1;
    const bool roomRight = width_ < luma.width;
    // Equal strides make the band one block in both buffers, so one copy does. Alpha rules this
    // out, since luma and alpha come from separate planes and must be interleaved.
    if ((width_ & 1) == 0 && lumaStride == luma.rowBytes && !withAlpha) {
        std::memcpy(luma.data + static_cast<size_t>(firstRow) * luma.rowBytes, planes[0],
                    static_cast<size_t>(rows) * luma.rowBytes);
    } else {
        for (int32_t r = 0; r < rows; ++r) {
            uint8_t* out = luma.data + static_cast<size_t>(firstRow + r) * luma.rowBytes;
            const uint8_t* y = planes[0] + static_cast<size_t>(r) * lumaStride;
            if (withAlpha) {
                const uint8_t* a = planes[3] + static_cast<size_t>(r) * lumaStride;
                for (int32_t x = 0; x < width_; ++x) {
                    out[2 * x] = y[x];
                    out[2 * x + 1] = a[x];
                }
            } else {
                std::memcpy(out, y, static_cast<size_t>(width_));
            }
            // For a width of 5 with alpha, bytes 8 and 9 are repeated at 10 and 11. Without the
            // room check the copy could run past the row.
            if (roomRight) std::memcpy(out + width_ * bpp, out + (width_ - 1) * bpp, static_cast<size_t>(bpp));
        }
    }
    if (endsOddFrame && height_ < luma.height) {
        uint8_t* last = luma.data + static_cast<size_t>(height_ - 1) * luma.rowBytes;
        std::memcpy(last + luma.rowBytes, last, static_cast<size_t>(luma.rowBytes));
    }
    // Chroma: pairs (first, second component) in one plane, or each component in its own.
    if (hasThreePlanes()) {
        copyChromaRows(planes_[1], {planes[1], nullptr}, firstRow, rows, chromaStride, endsOddFrame);
        copyChromaRows(planes_[2], {planes[2], nullptr}, firstRow, rows, chromaStride, endsOddFrame);
    } else {
        copyChromaRows(planes_[1], {planes[1], planes[2]}, firstRow, rows, chromaStride, endsOddFrame);
    }
    markFrame();
    return true;
}

// Bands that do not end an odd frame need to start on an even row and hold an even number of rows,
// because both halves round down: 3 rows from row 0 bring 1 chroma row.
void GLVideoTextureSurface::copyChromaRows(Plane& plane, const std::array<const uint8_t*, 2>& sources,
                                           int32_t firstRow, int32_t rows, int32_t stride, bool endsOddFrame) {
    const int32_t components = sources[1] != nullptr ? 2 : 1;
    const int32_t texels = (width_ + 1) / 2;
    const int32_t chromaFirst = firstRow / 2;
    // Half the rows copied, never the rows asked for past the frame's end: the chroma planes hold
    // no more rows than the frame. The call that ends an odd frame also copies the chroma row its
    // last luma row alone uses.
    const int32_t halfRows = endsOddFrame ? (rows + 1) / 2 : rows / 2;
    const int32_t chromaRows = std::min(halfRows, plane.height - chromaFirst);
    for (int32_t r = 0; r < chromaRows; ++r) {
        uint8_t* out = plane.data + static_cast<size_t>(chromaFirst + r) * plane.rowBytes;
        const size_t offset = static_cast<size_t>(r) * stride;
        if (components == 1) {
            std::memcpy(out, sources[0] + offset, static_cast<size_t>(texels));
        } else {
            for (int32_t x = 0; x < texels; ++x) {
                out[2 * x] = sources[0][offset + x];
                out[2 * x + 1] = sources[1][offset + x];
            }
        }
        // Each row ends with a copy of its last texel.
        if (texels < plane.width) {
            std::memcpy(out + components * texels, out + components * (texels - 1), static_cast<size_t>(components));
        }
    }
    const int32_t chromaEnd = chromaFirst + std::max(chromaRows, 0);
    // A height of 5 ends at chroma row 2, repeated as row 3. A height of 31 in a 32-row texture
    // fills its 16 chroma rows, so there is no row left to repeat into.
    if (endsOddFrame && chromaRows > 0 && chromaEnd < plane.height) {
        uint8_t* last = plane.data + static_cast<size_t>(chromaEnd - 1) * plane.rowBytes;
        std::memcpy(last + plane.rowBytes, last, static_cast<size_t>(plane.rowBytes));
    }
}

// Takes frames only after useRGB. convert copies pixel x = 2 from bytes 6 to 8 into bytes 8 to 10
// and sets byte 11 to 255. The component order is kept here; the blit kind for RGB swaps red and
// blue.
bool GLVideoTextureSurface::copyRGB(const uint8_t* source, int32_t stride, bool convert) {
    if (format_ != kFormatRGB || source == nullptr || !allocatePlanes()) return false;
    Plane& p = planes_[0];
    for (int32_t r = 0; r < height_; ++r) {
        uint8_t* out = p.data + static_cast<size_t>(r) * p.rowBytes;
        const uint8_t* in = source + static_cast<size_t>(r) * stride;
        if (!convert) {
            std::memcpy(out, in, static_cast<size_t>(width_) * 4);
            continue;
        }
        for (int32_t x = 0; x < width_; ++x) {
            out[4 * x] = in[3 * x];
            out[4 * x + 1] = in[3 * x + 1];
            out[4 * x + 2] = in[3 * x + 2];
            out[4 * x + 3] = 255;
        }
    }
    markFrame();
    return true;
}

// The old planes have to go before create, because allocatePlanes keeps existing ones whatever
// format_ says. The frame flags are cleared too, so prepareForDraw does nothing until copyRGB
// delivers a frame.
bool GLVideoTextureSurface::useRGB() {
    if (format_ == kFormatRGB) return true;
    // The YUV textures are deleted, not just forgotten: each switch would leak them otherwise.
    releasePlanes(false);
    format_ = kFormatRGB;
    return create();
}

void GLVideoTextureSurface::prepareForDraw() {
    if (!frameAvailable_ || planeCount_ == 0) return;
    // After a context loss, create sends the kept bytes itself, so a frame with no pending upload
    // needs nothing more.
    if (!texturesCreated_ && !create()) return;
    if (!uploadPending_) return;
    GLDispatch& api = gl();
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int32_t i = 0; i < planeCount_; ++i) {
        const Plane& p = planes_[static_cast<size_t>(i)];
        api.BindTexture(GL_TEXTURE_2D, p.texture);
        api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width, p.height, p.glFormat, GL_UNSIGNED_BYTE, p.data);
        if (context_.drainGLErrors() != GL_NO_ERROR) break;
    }
    api.BindTexture(GL_TEXTURE_2D, 0);
    uploadPending_ = false;
}

// The upload runs before the binding loop because it leaves the active unit without a texture and
// could undo a binding made there. filter_ is kept for textures created later and for the overload
// without arguments.
void GLVideoTextureSurface::bindPlanes(int32_t unit, int32_t filter) {
    prepareForDraw();
    filter_ = filter == 2 ? GL_LINEAR : GL_NEAREST;
    GLDispatch& api = gl();
    for (int32_t i = 0; i < planeCount_; ++i) {
        api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit + i));
        api.BindTexture(GL_TEXTURE_2D, planes_[static_cast<size_t>(i)].texture);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
    }
    api.ActiveTexture(GL_TEXTURE0);
}

// Counting down ends with unit 0 active, as bindPlanes leaves it. The units start at 0, matching
// the overload without arguments.
void GLVideoTextureSurface::unbindPlanes() {
    GLDispatch& api = gl();
    for (int32_t i = planeCount_ - 1; i >= 0; --i) {
        api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        api.BindTexture(GL_TEXTURE_2D, 0);
    }
}

}  // namespace lumio
