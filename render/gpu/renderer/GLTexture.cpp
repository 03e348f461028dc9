#include "render/gpu/renderer/GLTexture.h"

#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/renderer/GLRenderInterface.h"

#include <vector>

namespace lumio {

namespace {

// A size in the allocated scale: v × allocated / logical in integers (a logical size of −1
// negates, 0 gives 0).
int32_t scaleToAllocated(int32_t v, int32_t allocated, int32_t logical) {
    if (logical == 0) return 0;
    return static_cast<int32_t>(int64_t{v} * allocated / logical);
}

// The largest of 8, 4, 2, 1 dividing both the address and the row bytes.
GLint unpackAlignmentFor(const void* data, int32_t rowBytes) {
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data) | static_cast<uint32_t>(rowBytes));
    constexpr GLint kByLowBits[8] = {8, 1, 2, 1, 4, 1, 2, 1};
    return kByLowBits[bits & 7];
}

// The driver hint passed with 0 before and 1 after allocating storage marked by prepareForLoss.
constexpr GLenum kAllocationHint = 0x84C1;

}  // namespace

uint32_t GLTexture::flags(const IGPURenderInterface& renderer) const {
    return renderer.formatNeedsSwap(formatIndex_) ? GPUTextureFlags::kSwapRedBlue : 0u;
}

GLTexture::~GLTexture() {
    if (renderer_ == nullptr) return;
    renderer_->unregisterResource(*this);
    release(false);
}

void GLTexture::dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) {
    if (!mayIssueGLCalls) {
        release(true);
    } else if (renderer != nullptr) {
        contextLost();
    } else {
        release(false);
    }
    if (renderer == nullptr) renderer_ = nullptr;
}

void GLTexture::contextLost() {
    if (renderer_ != nullptr && renderer_->playerKeepsGPUResources()) {
        lost_ = true;
    } else {
        release(false);
    }
}

void GLTexture::prepareForLoss() {
    if (renderer_ != nullptr && renderer_->playerKeepsGPUResources()) hintFlag_ = true;
    release(false);
}

bool GLTexture::allocate(int32_t width, int32_t height, int32_t formatIndex) {
    if (renderer_ == nullptr) return false;
    renderer_->makeCurrent();
    if (width < 1 || height < 1 || formatIndex < 0 || formatIndex > 15) {
        release(false);
        return false;
    }
    const GLPixelFormatRow& storage =
        renderer_->formats()[renderer_->formats()[static_cast<size_t>(formatIndex)].storage];
    const uint32_t storageIndex = renderer_->formats()[static_cast<size_t>(formatIndex)].storage;
    GLDispatch& api = gl();
    if (name_ != 0) {
        const uint32_t current =
            renderer_->formats()[static_cast<size_t>(formatIndex_ <= 15 ? formatIndex_ : 15)].storage;
        if (current == storageIndex && width == width_ && height == height_) {
            // Storage the player kept through a context loss serves again as it is.
            lost_ = false;
            return true;
        }
    } else {
        api.GenTextures(1, &name_);
        if (name_ == 0) return false;
    }
    formatIndex_ = formatIndex;
    width_ = allocWidth_ = width;
    height_ = allocHeight_ = height;
    renderer_->clampTextureSize(allocWidth_, allocHeight_);
    api.BindTexture(GL_TEXTURE_2D, name_);
    // Storage made again after a context loss the player kept its resources through is hinted to
    // the driver around the allocation, once. No conforming driver accepts the hint with these
    // modes, so each hint call fails: its error is drained at once, and only the allocation's own
    // error answers false.
    const bool hinted = hintFlag_;
    hintFlag_ = false;
    if (hinted) {
        api.Hint(kAllocationHint, 0);
        (void)renderer_->drainGLErrors();
    }
    api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage.internalFormat), allocWidth_, allocHeight_, 0,
                   storage.format, storage.type, nullptr);
    const bool allocated = !hinted || renderer_->drainGLErrors() == GL_NO_ERROR;
    if (hinted) {
        api.Hint(kAllocationHint, 1);
        (void)renderer_->drainGLErrors();
    }
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.BindTexture(GL_TEXTURE_2D, 0);
    if (!allocated) {
        release(false);
        return false;
    }
    lost_ = false;
    return true;
}

bool GLTexture::upload(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* pixels, int32_t rowBytes,
                       int32_t sourceFormat, const uint32_t* palette) {
    if (renderer_ == nullptr || pixels == nullptr || name_ == 0 || sourceFormat < 0 || sourceFormat > 15) return false;
    renderer_->makeCurrent();
    const GLPixelFormatTable& table = renderer_->formats();
    const uint32_t storageIndex = table[static_cast<size_t>(formatIndex_)].storage;
    const GLPixelFormatRow& storage = table[storageIndex];
    // Positions in the allocated scale when the texture was clamped.
    const bool scaled = allocWidth_ != width_ || allocHeight_ != height_;
    const int32_t sx = scaleToAllocated(x, allocWidth_, width_);
    const int32_t sy = scaleToAllocated(y, allocHeight_, height_);
    const int32_t sw = scaleToAllocated(w, allocWidth_, width_);
    const int32_t sh = scaleToAllocated(h, allocHeight_, height_);
    const int64_t bitsPerRow = int64_t{storage.bitsPerPixel} * sw;
    const bool tight = int64_t{rowBytes} * 8 == int64_t{table[static_cast<size_t>(sourceFormat)].bitsPerPixel} * w;
    const bool convert =
        static_cast<uint32_t>(sourceFormat) != storageIndex || scaled || (!tight && !renderer_->unpackRowLength());
    convertedLastUpload_ = convert;
    std::vector<uint8_t> converted;
    const uint8_t* data = pixels;
    int32_t dataRowBytes = rowBytes;
    GLDispatch& api = gl();
    bool rowLengthSet = false;
    if (convert) {
        dataRowBytes = static_cast<int32_t>(bitsPerRow / 8);
        converted.resize(static_cast<size_t>(dataRowBytes) * static_cast<size_t>(sh));
        convertPixelRows(sourceFormat, {const_cast<uint8_t*>(pixels), rowBytes, palette}, w, h,
                         static_cast<int32_t>(storageIndex), {converted.data(), dataRowBytes, nullptr}, sw, sh);
        data = converted.data();
    } else if (!tight) {
        api.PixelStorei(GL_UNPACK_ROW_LENGTH, rowBytes * 8 / storage.bitsPerPixel);
        rowLengthSet = true;
    }
    api.PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(data, dataRowBytes));
    api.BindTexture(GL_TEXTURE_2D, name_);
    if (sx != 0 || sy != 0 || sw != allocWidth_ || sh != allocHeight_) {
        api.TexSubImage2D(GL_TEXTURE_2D, 0, sx, sy, sw, sh, storage.format, storage.type, data);
    } else {
        api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage.internalFormat), sw, sh, 0, storage.format,
                       storage.type, data);
    }
    const bool ok = renderer_->drainGLErrors() == GL_NO_ERROR;
    if (rowLengthSet) api.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    api.BindTexture(GL_TEXTURE_2D, 0);
    return ok;
}

bool GLTexture::fill(const SRECT& rect, uint32_t argb) {
    if (renderer_ == nullptr || !isValid() || rect.isEmpty()) return false;
    // Storage that holds red where the format's words hold blue takes the colour the same way.
    if (renderer_->formatNeedsSwap(formatIndex_)) {
        argb = (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
    }
    GLRenderInterface& r = *renderer_;
    return r.drawIntoTexture(name_, allocWidth_, allocHeight_, [&] { r.clearRect(texelRowsInTarget(rect), argb); });
}

bool GLTexture::copyFrom(GPUTextureSource& source, const SRECT& dest, const SRECT& sourceRect) {
    if (renderer_ == nullptr || !isValid() || dest.isEmpty() || sourceRect.isEmpty()) return false;
    GLRenderInterface& r = *renderer_;
    // The copy moves texels as stored: storage that orders red and blue otherwise than the
    // source's would read back with them exchanged, so such a copy is refused.
    const bool sourceSwapped = (source.flags(r) & GPUTextureFlags::kSwapRedBlue) != 0;
    if (sourceSwapped != r.formatNeedsSwap(formatIndex_)) return false;
    // The source's texel rows as the upside-down drawing numbers them, like the destination's.
    SRECT from = sourceRect;
    if (r.isUpsideDown()) from = SRECT{from.xmin, from.xmax, source.height() - from.ymax, source.height() - from.ymin};
    bool drawn = false;
    const bool entered = r.drawIntoTexture(name_, allocWidth_, allocHeight_, [&] {
        r.pushClipRect(SRECT{0, allocWidth_, 0, allocHeight_});
        drawn = r.drawTexture(source, texelRowsInTarget(dest), from, nullptr, 0) && r.drawUnitQuad();
        r.popClip();
    });
    return entered && drawn;
}

SRECT GLTexture::texelRowsInTarget(const SRECT& rect) const {
    // Uploaded row 0 is the texture's first row; a target drawn upside down numbers rows from the
    // other end.
    if (renderer_ == nullptr || !renderer_->isUpsideDown()) return rect;
    return SRECT{rect.xmin, rect.xmax, allocHeight_ - rect.ymax, allocHeight_ - rect.ymin};
}

void GLTexture::release(bool keep) {
    if (name_ != 0 && !keep && renderer_ != nullptr) {
        renderer_->makeCurrent();
        gl().DeleteTextures(1, &name_);
    }
    name_ = 0;
    formatIndex_ = 16;
    allocWidth_ = allocHeight_ = width_ = height_ = 0;
    filter_ = GL_NEAREST;
}

bool GLTexture::bind(IGPURenderInterface&, int32_t unit, int32_t, int32_t filter) {
    // A lost texture's name still holds the contents from before the loss.
    if (renderer_ == nullptr || !isValid()) return false;
    renderer_->makeCurrent();
    bindTexture2DFiltered(name_, unit, filter, filter_);
    return true;
}

void GLTexture::unbind(IGPURenderInterface&, int32_t unit) {
    gl().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl().BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace lumio
