#include "media/video/filters/SorensonDecoderFilter.h"

#include <new>

#include "media/video/SorensonVideoDecoder.h"
#include "media/video/VideoCodecInstance.h"
#include "media/video/VideoPictureLimits.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/spark/SparkQuantTables.h"
#include "platform/gc/GCHeap.h"

namespace lumio {

namespace {

// A picture whose size changed is decoded again by a new instance at its size; a second change
// within the same sample means the header and the picture disagree.
constexpr int32_t kMostResizesPerSample = 1;

}  // namespace

SorensonDecoderFilter* SorensonDecoderFilter::create(pelgc::GCHeap* heap) {
    return new (std::nothrow) SorensonDecoderFilter(heap);
}

SorensonDecoderFilter::SorensonDecoderFilter(pelgc::GCHeap* heap) : heap_(heap) {
    if (heap_ != nullptr) heap_->addOOMListener(this);
    // Held for the filter's life so that re-made instances do not rebuild the shared table.
    holdsDequantTable_ = acquireDequantTable() != nullptr;
}

SorensonDecoderFilter::~SorensonDecoderFilter() {
    if (heap_ != nullptr) heap_->removeOOMListener(this);
    instance_.reset();
    if (holdsDequantTable_) releaseDequantTable();
}

bool SorensonDecoderFilter::describe(std::string& out) {
    out = kSorensonSoftwareDescription;
    return true;
}

bool SorensonDecoderFilter::openCodec() {
    if (format().videoCodec != MediaFormat::kSorensonSpark) return false;
    const bool sized = format().width != 0 && format().height != 0;
    // A filter without an instance accepts its format and fails every sample.
    instance_ = VideoCodecInstance::createSpark(sized ? format().width : kDefaultWidth,
                                                sized ? format().height : kDefaultHeight);
    return true;
}

bool SorensonDecoderFilter::decodeSample(const MediaSample& sample, VideoPicture& picture) {
    if (memoryAborted_.load(std::memory_order_acquire)) instance_.reset();
    const auto headerBytes = static_cast<uint32_t>(sample.headerBytes());
    if (sample.length() == 0 || sample.data()[0] < kFirstSorensonFrameHeader || instance_ == nullptr) return false;
    if (sample.headerBytes() < 0 || sample.length() < headerBytes) return false;
    const VideoCodecOption deblocking{VideoCodecOption::kPostFilterMode, deblockingLevel()};
    if (instance_->setOption(deblocking) != VideoCodecStatus::kOk) return false;

    const uint8_t* data = sample.data() + headerBytes;
    const uint32_t length = sample.length() - headerBytes;
    for (int32_t changes = 0;; ++changes) {
        int32_t type = 0;
        int32_t width = 0;
        int32_t height = 0;
        // The probe only sizes a changed picture; the decode reports a bad header itself.
        (void)instance_->probeHeader(data, length, type, width, height);
        const VideoCodecStatus status = instance_->decode(data, length, nullptr);
        if (status == VideoCodecStatus::kOk) break;
        if (status != VideoCodecStatus::kSizeChanged || changes == kMostResizesPerSample) return false;
        instance_.reset();
        if (width > kMaxVideoPictureSide || height > kMaxVideoPictureSide) return false;
        instance_ = VideoCodecInstance::createSpark(width, height);
        if (instance_ == nullptr || instance_->setOption(deblocking) != VideoCodecStatus::kOk) return false;
    }
    ++decodedFrames_;
    // Pictures before the resume time still decode, as references, but are not shown.
    if (!isDue(sample)) return true;
    (void)deliverPicture(picture, *instance_, format().context, 0, 0);
    picture.displayWidth = instance_->width;
    picture.displayHeight = instance_->height;
    picture.timestamp = sample.timestamp();
    return true;
}

void SorensonDecoderFilter::memoryStatusChanged(pelgc::MemoryStatus /*oldStatus*/, pelgc::MemoryStatus newStatus) {
    if (newStatus == pelgc::MemoryStatus::abort) memoryAborted_.store(true, std::memory_order_release);
}

}  // namespace lumio
