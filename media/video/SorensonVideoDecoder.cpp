#include "media/video/SorensonVideoDecoder.h"

#include "base/geom/SRECT.h"
#include "media/video/VideoCodecInstance.h"
#include "media/video/VideoCharacterPicture.h"
#include "media/video/VideoDisplayTarget.h"
#include "media/video/VideoImage.h"
#include "media/video/VideoPictureLimits.h"
#include "media/video/spark/SparkQuantTables.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

// A picture whose size changed is decoded again at its size; a second change within one picture
// means its header and data disagree.
constexpr int32_t kMostResizesPerPicture = 1;
constexpr int32_t kIntraPictureType = 0;

}  // namespace

SorensonVideoDecoder::SorensonVideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter)
    : VideoDecoder(activeMedia, parameter) {
    createCodec(kInitialWidth, kInitialHeight);
}

SorensonVideoDecoder::~SorensonVideoDecoder() { destroyCodec(); }

int32_t SorensonVideoDecoder::codecForVariant(int32_t variant) { return variant == 0 ? 2 : -1; }

void SorensonVideoDecoder::createCodec(int32_t width, int32_t height) {
    // The shared table is held while a codec lives, so that re-made codecs do not rebuild it.
    holdsDequantTable_ = acquireDequantTable() != nullptr;
    codec_ = VideoCodecInstance::createSpark(width, height);
    setColorSpace(0, false);
}

void SorensonVideoDecoder::destroyCodec() {
    codec_.reset();
    if (holdsDequantTable_) releaseDequantTable();
    holdsDequantTable_ = false;
}

bool SorensonVideoDecoder::decodeMessage(VideoDisplayTarget* display, const uint8_t* payload, uint32_t length,
                                         int32_t flags) {
    if (length == 0 || payload[0] < kFirstSorensonFrameHeader) return false;
    return decodeFrame(display, payload + 1, length - 1, flags);
}

bool SorensonVideoDecoder::decodeFrameData(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) {
    return decodeFrame(display, data, length, 0);
}

bool SorensonVideoDecoder::isKeyFrame(const uint8_t* data, uint32_t length) const {
    if (codec_ == nullptr) return true;
    int32_t type = -1;
    int32_t width = 0;
    int32_t height = 0;
    return codec_->probeHeader(data, length, type, width, height) == VideoCodecStatus::kOk && type == kIntraPictureType;
}

bool SorensonVideoDecoder::describe(std::string& out) const {
    out = kSorensonSoftwareDescription;
    return true;
}

bool SorensonVideoDecoder::applyDeblocking(VideoDisplayTarget* display) {
    if (codec_ == nullptr) return false;
    if (display == nullptr) return true;
    const int32_t mode = VideoCodecOption::postFilterModeOf(display->videoFlags());
    return codec_->setOption({VideoCodecOption::kPostFilterMode, mode}) == VideoCodecStatus::kOk;
}

bool SorensonVideoDecoder::decodeFrame(VideoDisplayTarget* display, const uint8_t* data, uint32_t length,
                                       int32_t flags) {
    if (!applyDeblocking(display)) return false;
    for (int32_t changes = 0;; ++changes) {
        const VideoCodecStatus status = codec_->decode(data, length, nullptr);
        if (status == VideoCodecStatus::kOk) break;
        if (status != VideoCodecStatus::kSizeChanged || changes == kMostResizesPerPicture) return false;
        int32_t type = 0;
        int32_t width = 0;
        int32_t height = 0;
        if (codec_->probeHeader(data, length, type, width, height) != VideoCodecStatus::kOk) return false;
        // A size no decoder is made for is refused before anything is allocated for it; the codec of
        // the pictures before stays, so the next picture of their size decodes.
        if (width <= 0 || height <= 0 || width > kMaxVideoPictureSide || height > kMaxVideoPictureSide) return false;
        destroyCodec();
        createCodec(width, height);
        if (!applyDeblocking(display)) return false;
    }
    ++framesDecoded_;
    // The picture decoded: only now is the output sized for it (and the picture before replaced).
    if (display == nullptr || (flags & kDecodeOnly) != 0) return true;
    NativeBitmapData* bitmap = display->prepareOutput(codec_->width, codec_->height);
    if (bitmap == nullptr || !bitmap->hasSurface()) return true;
    const VideoImage image = bitmapImageOf(*bitmap);
    if (codec_->convertToImage(&image) == VideoCodecStatus::kOk) {
        bitmap->invalidateRect(SRECT{0, image.width, 0, image.height}, true);
        display->pictureDrawn(image.width, image.height);
    }
    return true;
}

}  // namespace lumio
