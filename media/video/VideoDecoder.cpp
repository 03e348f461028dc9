/*
 * Carries decoded YCbCr frames to the display: drawFrame brings the colour matrix up to date,
 * prepareTarget settles on a GPU surface or the object's pixels, and convertYUVFrame writes the
 * rows there. The hardware decoder chosen by selectDecoder steers both the surface preference and
 * the surface flags, so a new choice takes effect with the next prepared frame. The matrix and the
 * coefficients derived from it change together in setColorSpace. renderStateChanged_ collects
 * changes until prepareTarget reports them.
 */
#include "media/video/VideoDecoder.h"

#include <cstdio>
#include <limits>
#include <new>

#include "render/bitmap/VideoPlaneRows.h"

namespace lumio {

VideoDecoder::VideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter)
    : activity_(activeMedia), parameter_(parameter) {
    // Fills coefficients_ along with the matrix, so the two agree before the first frame; there is
    // no surface to inform yet.
    setColorSpace(static_cast<int32_t>(YuvMatrix::kBt601), false);
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::release() {
    // The count starts at 1 for the creator. After the last release no member may be touched.
    if (--useCount_ == 0) delete this;
}

uint8_t* VideoDecoder::frameBuffer(int32_t capacity, int32_t n) {
    if (capacity < 0 || n < 0 || n >= kFrameBufferCount) return nullptr;
    FrameBuffer& buffer = buffers_[n];
    // Growing drops the old bytes without copying them, and pointers handed out earlier for this n
    // dangle. After a request for 100 bytes, one for 60 returns the same buffer and one for 150
    // replaces it.
    if (buffer.bytes == nullptr || buffer.capacity < capacity) {
        // A capacity of 0 still allocates one byte, so null is left to mean failure. A failed
        // allocation records capacity 0, and the next call tries again.
        buffer.bytes.reset(new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1]);
        buffer.capacity = buffer.bytes != nullptr ? capacity : 0;
        // The new bytes hold no frame; with the old id kept, isBufferCurrent could answer that the
        // frame is already there.
        buffer.frameId = -1;
        buffer.filled = 0;
    }
    return buffer.bytes.get();
}

int32_t VideoDecoder::frameBufferCapacity(int32_t n) const {
    return n >= 0 && n < kFrameBufferCount ? buffers_[n].capacity : 0;
}

bool VideoDecoder::isBufferCurrent(int32_t frameId, int32_t size, int32_t n) {
    if (n < 0 || n >= kFrameBufferCount) return true;
    FrameBuffer& buffer = buffers_[n];
    // The test for -1 matters because an empty buffer carries that id too: with size 0 it would
    // otherwise pass as filled. Frame 7 recorded with 500 bytes satisfies a request for 400, but
    // one for 600 has to be filled again.
    if (frameId != -1 && buffer.frameId == frameId && buffer.filled >= size) return false;
    buffer.frameId = frameId;
    buffer.filled = size;
    return true;
}

void VideoDecoder::setColorSpace(int32_t colorSpace, bool fullRange) {
    colorMatrix_ = videoColorMatrix(colorSpace, fullRange);
    // Must follow the new matrix, since conversion in software reads only the coefficients.
    coefficients_ = yuvCoefficients(colorMatrix_);
    if (surface_ != nullptr) surface_->setColorMatrix(colorMatrix_);
}

int32_t VideoDecoder::colorSpaceCode() const {
    const int32_t space = colorMatrix_.colorSpace;
    const bool named = space >= 0 && space <= static_cast<int32_t>(YuvMatrix::kFcc);
    return named ? space : static_cast<int32_t>(YuvMatrix::kBt601);
}

void VideoDecoder::convertYUVFrame(const YuvPlanes& frame, const ArgbRows& target,
                                   BackgroundThreadManager* workers) const {
    // Shorter frames are not worth the workers' start.
    (void)VideoPlaneRows::convert(workers, frame, coefficients_, target, 0, frame.height, kStripedConversionRows);
}

bool VideoDecoder::prefersSurface(int32_t width, int32_t height, bool hasStageVideoPlane, int64_t stagePixelCount) {
    // Widened before multiplying, so large sides cannot overflow 32 bits.
    const int64_t framePixels = static_cast<int64_t>(width) * height;
    // The stage's count and a tenth, saturated: a target that takes every frame never prefers a
    // surface by size.
    int64_t sizeLimit = 0;
    if (__builtin_add_overflow(stagePixelCount, stagePixelCount / 10, &sizeLimit)) {
        sizeLimit = stagePixelCount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    // A stage of 200000 pixels gives a limit of 220000: a 640 x 360 frame (230400) prefers a
    // surface, a 480 x 360 one (172800) does not, and exactly 220000 does not either.
    const bool bySize = framePixels > sizeLimit;
    if (hasStageVideoPlane) {
        surfacePreferred_ = true;
    } else if (hardwareDecoder_ == nullptr) {
        surfacePreferred_ = bySize;
    } else {
        switch (hardwareDecoder_->renderMode()) {
            case HardwareVideoDecoder::kBySize: surfacePreferred_ = bySize; break;
            case HardwareVideoDecoder::kPixels: surfacePreferred_ = false; break;
            case HardwareVideoDecoder::kSurface: surfacePreferred_ = true; break;
            // An unlisted mode keeps the previous answer.
            default: break;
        }
    }
    return surfacePreferred_;
}

namespace {

// The first decoder the source offers for the codec, preferred ones first; null without a source.
std::unique_ptr<HardwareVideoDecoder> offeredDecoder(HardwareDecoderSource* source, int32_t codecId) {
    if (source == nullptr) return nullptr;
    std::unique_ptr<HardwareVideoDecoder> decoder = source->offerDecoder(codecId, true);
    return decoder != nullptr ? std::move(decoder) : source->offerDecoder(codecId, false);
}

}  // namespace

bool VideoDecoder::selectDecoder(int32_t codecId, const VideoFrameTarget& target, const HardwareDecoderSources& sources,
                                 const std::function<void(std::string_view)>& log) {
    // The previous decoder is destroyed before any source is asked for the next one.
    hardwareDecoder_.reset();
    if (target.hasStageVideoPlane()) {
        std::unique_ptr<HardwareVideoDecoder> planeDecoder = offeredDecoder(sources.stageVideoPlanes, codecId);
        // A plane decoder's plane surface is attached to the stage-video plane and the decoder's own
        // GPU surface is released: the next frame's target is a new surface of the plane, asked with the
        // hardware flags. One without a plane surface is given back.
        if (planeDecoder != nullptr && planeDecoder->attachPlaneSurface()) {
            hardwareDecoder_ = std::move(planeDecoder);
            surface_.reset();
        }
    }
    if (hardwareDecoder_ == nullptr) hardwareDecoder_ = offeredDecoder(sources.planeFactory, codecId);
    if (hardwareDecoder_ == nullptr) hardwareDecoder_ = offeredDecoder(sources.renderer, codecId);
    renderStateChanged_ = true;
    const bool hardware = hardwareDecoder_ != nullptr;
    if (log) {
        char line[64];
        // Even an eleven-character id makes a line of only 48 characters, so nothing is cut and
        // length stays within the buffer.
        const int length = std::snprintf(line, sizeof line, "INFO: %s decoder(%d) has been enabled\r\n",
                                         hardware ? "HW" : "SW", codecId);
        log(std::string_view(line, static_cast<size_t>(length)));
    }
    return hardware;
}

VideoRenderStatus VideoDecoder::renderStatus() const {
    return hardwareDecoder_ != nullptr ? VideoRenderStatus::kAccelerated : VideoRenderStatus::kSoftware;
}

void VideoDecoder::targetChanged() {
    surface_.reset();
    // Forgets the old target's destination, so that it is not compared with the new one's.
    lastDestination_ = FrameDestination::kNone;
    renderStateChanged_ = true;
}

VideoDecoder::FrameDestination VideoDecoder::prepareTarget(VideoFrameTarget& target, int32_t width, int32_t height) {
    FrameDestination destination = FrameDestination::kNone;
    if (width > kLargestFrameSide || height > kLargestFrameSide) {
        target.releasePixels();
    } else if (width > 0 && height > 0) {
        if (prefersSurface(width, height, target.hasStageVideoPlane(), target.stagePixelCount())) {
            // A surface made for the other kind of decoder, or for another size, is made anew.
            const uint32_t flags = hardwareDecoder_ != nullptr ? VideoFrameTarget::kHardwareSurfaceFlags
                                                               : VideoFrameTarget::kSoftwareSurfaceFlags;
            if (surface_ == nullptr || surfaceFlags_ != flags || surface_->width() != width ||
                surface_->height() != height) {
                // The old surface lives until this assignment replaces it with the new one.
                surface_ = target.createSurface(width, height, flags);
                surfaceFlags_ = flags;
                // The frame's rows are written whole: a surface of another size is refused.
                if (surface_ != nullptr && (surface_->width() != width || surface_->height() != height)) {
                    surface_.reset();
                }
                // setColorSpace reaches only a surface that exists at the time, so a new one is
                // given the current matrix here.
                if (surface_ != nullptr) surface_->setColorMatrix(colorMatrix_);
            }
            if (surface_ != nullptr) destination = FrameDestination::kSurface;
        }
        // Without a surface the view makes, the frame goes to the object's pixels.
        if (destination == FrameDestination::kNone) {
            // Also drops a surface left from earlier frames; the next frame that prefers one asks
            // the view again.
            surface_.reset();
            destination = FrameDestination::kPixels;
        }
    }
    // Steady playback reports nothing. The status tells the kind of decoder, not the destination:
    // a hardware decoder whose frames go to pixels still reports as accelerated.
    if (renderStateChanged_ || destination != lastDestination_) {
        target.reportRenderState(
            destination == FrameDestination::kNone ? VideoRenderStatus::kUnavailable : renderStatus(),
            colorSpaceCode());
        renderStateChanged_ = false;
    }
    lastDestination_ = destination;
    return destination;
}

bool VideoDecoder::drawFrame(const YuvPlanes& frame, int32_t colorSpace, bool fullRange, VideoFrameTarget& target,
                             BackgroundThreadManager* workers) {
    // Done before prepareTarget, so that a surface made there gets the new matrix and the report
    // carries the new code.
    if (colorSpace != colorMatrix_.colorSpace || fullRange != colorMatrix_.fullRange) {
        setColorSpace(colorSpace, fullRange);
        renderStateChanged_ = true;
    }
    switch (prepareTarget(target, frame.width, frame.height)) {
        case FrameDestination::kSurface: {
            const ArgbRows rows = surface_->lockRows();
            if (rows.firstRow != nullptr) convertYUVFrame(frame, rows, workers);
            // Runs even when the lock gave no rows, keeping each lock paired with an unlock.
            surface_->unlockRows();
            return rows.firstRow != nullptr;
        }
        case FrameDestination::kPixels: {
            const ArgbRows rows = target.preparePixels(frame.width, frame.height);
            if (rows.firstRow == nullptr) return false;
            convertYUVFrame(frame, rows, workers);
            // Announced only once the conversion has returned, when the rows are complete.
            target.pixelsChanged(frame.width, frame.height);
            return true;
        }
        case FrameDestination::kNone: break;
    }
    return false;
}

}  // namespace lumio
