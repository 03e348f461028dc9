/*
 * Lets the CPU rasteriser paint into a surface and copies the locked rectangle into a GL texture
 * when the lock ends. create settles which memory is painted, either pixels the base class already
 * keeps or a staging buffer owned here, and lockBits and commit branch on that same choice through
 * staging_. The uploads are also scanned for blank rows, so that inked_ stays a cautious bound of
 * what the texture may show.
 */
#include "render/gpu/gl/GLWritableTextureSurface.h"

#include <cstring>

#include "base/geom/RectOps.h"
#include "render/gpu/gl/GLTelemetrySpan.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

namespace lumio {

GLWritableTextureSurface::GLWritableTextureSurface(OpenGLDisplayContext& owner, int32_t width, int32_t height,
                                                   int32_t flags)
    : GLTextureSurface(owner, width, height, static_cast<uint32_t>(SurfaceFormat::Argb32), flags),
      inked_{0, width, 0, height} {}

bool GLWritableTextureSurface::create() {
    if (!GLTextureSurface::create()) return false;
    // A new texture holds whatever its storage held.
    inked_ = SRECT{0, width(), 0, height()};
    if (cpuPixels() != nullptr) {
        // A texture made again after a context loss shows the pixels the surface kept.
        if (textureName() != 0) {
            const SRECT whole{0, width(), 0, height()};
            uploadRect(whole, cpuPixels());
            noteUploaded(whole, cpuPixels(), static_cast<size_t>(width()) * 4);
        }
        return true;
    }
    // Without CPU pixels of its own the surface paints into a full-size staging buffer.
    const size_t bytes = static_cast<size_t>(width()) * 4 * static_cast<size_t>(height());
    // Zeroed and nothrow: a failed allocation makes create return false instead of throwing. Until
    // lockBits runs, only the end of the buffer is set as backing, with no pixel address.
    staging_.reset(new (std::nothrow) uint8_t[bytes]());
    if (staging_ == nullptr) return false;
    setBacking(nullptr, 0, staging_.get() + bytes);
    return true;
}

bool GLWritableTextureSurface::lockBits() {
    const GLTelemetrySpan span(displayContext().view(), ".rend.gl.lock");
    if (staging_ != nullptr) {
        const SRECT& rect = lockRect();
        const int32_t rowBytes = (rect.xmax - rect.xmin) * 4;
        // The origin is shifted back so that surface coordinates index the staging buffer, whose
        // rows are packed at the locked width. For x 10 to 20 and y 5 to 8, rowBytes is 40 and the
        // origin is staging - 40 - 200, so pixel (10, 5) lands on byte 0. Integers are used
        // because the shifted address may lie before the buffer, where pointer arithmetic is
        // undefined.
        const uintptr_t origin = reinterpret_cast<uintptr_t>(staging_.get()) -
                                 static_cast<uintptr_t>(4 * rect.xmin) -
                                 static_cast<uintptr_t>(rect.ymin) * static_cast<uintptr_t>(rowBytes);
        setBacking(reinterpret_cast<uint8_t*>(origin), rowBytes, pixelEnd());
    }
    return pixels() != nullptr;
}

void GLWritableTextureSurface::commit(uint32_t flags) {
    const GLTelemetrySpan span(displayContext().view(), ".rend.gl.unlock");
    if (textureName() == 0 || (flags & 1) != 0 || !displayContext().makeCurrent()) return;
    const SRECT& rect = lockRect();
    if (staging_ != nullptr) {
        uploadRect(rect, staging_.get());
        noteUploaded(rect, staging_.get(), static_cast<size_t>(rect.xmax - rect.xmin) * 4);
        setBacking(nullptr, 0, pixelEnd());
    } else if (pixels() != nullptr) {
        // Whole rows of the locked rectangle, from the surface's own pixels.
        const SRECT rows{0, width(), rect.ymin, rect.ymax};
        const uint8_t* first = pixels() + static_cast<ptrdiff_t>(rowBytes()) * rect.ymin;
        uploadRect(rows, first);
        noteUploaded(rows, first, static_cast<size_t>(rowBytes()));
    }
    uploadedRows_ += static_cast<uint64_t>(rect.ymax - rect.ymin);
}

void GLWritableTextureSurface::noteUploaded(const SRECT& rect, const uint8_t* first, size_t rowBytes) {
    // Past this test rowLength is at least 4, so start[0] exists and rowLength - 1 cannot wrap.
    if (rect.isEmpty() || rect.xmax <= rect.xmin || rect.ymax <= rect.ymin) return;
    const size_t rowLength = static_cast<size_t>(rect.xmax - rect.xmin) * 4;
    bool blank = true;
    // A row is blank when its first byte is 0 and every byte equals the one before it.
    for (int32_t row = rect.ymin; row < rect.ymax && blank; ++row) {
        const uint8_t* start = first + rowBytes * static_cast<size_t>(row - rect.ymin);
        blank = start[0] == 0 && std::memcmp(start, start + 1, rowLength - 1) == 0;
    }
    // One rectangle cannot have a hole, so a blank upload over part of inked_ leaves it whole:
    // with ink in columns 0 to 100, clearing 0 to 50 changes nothing.
    if (!blank) {
        inked_ = rectUnion(inked_, rect);
    } else if (rectContainsRect(rect, inked_)) {
        inked_.setEmpty();
    }
}

}  // namespace lumio
