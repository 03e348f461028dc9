/*
 * Splits each VP6 packet into its colour frame and, for alpha streams, its alpha frame, and runs
 * each through its own codec instance. The alpha frame is decoded first and attached to the colour
 * instance, whose finished picture is then handed to the base class. Instances are created at the
 * first sample that needs them and kept until the filter goes. The crop adjustment is read from
 * each packet before a key frame's header is probed, because the probe subtracts it.
 */
#include "media/video/filters/Vp6DecoderFilter.h"

#include <new>

#include "media/video/VideoCodecInstance.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/vp6/Vp6Codec.h"

namespace lumio {

namespace {

constexpr char kDescription[] = "Software,VP6,On2,,";
// The tag header byte and the adjustment byte.
constexpr uint32_t kPacketHeaderBytes = 2;
// The alpha frame's offset after them.
constexpr uint32_t kAlphaOffsetBytes = 3;

// A frame whose first byte has bit 7 clear is a key frame.
bool startsKeyFrame(const uint8_t* frame) { return (frame[0] & 0x80) == 0; }

uint32_t readAlphaOffset(const uint8_t* bytes) {
    // Big-endian, unlike the marker payloads of MediaSample: 00 01 2C gives 300. The result is at
    // most 0xFFFFFF, so adding the header sizes to it cannot wrap.
    return uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
}

}  // namespace

Vp6DecoderFilter* Vp6DecoderFilter::create() { return new (std::nothrow) Vp6DecoderFilter(); }

// The instances are handed to the codec's own destroy call; one that was never created is skipped.
Vp6DecoderFilter::~Vp6DecoderFilter() {
    if (colour_ != nullptr) (void)Vp6Codec::destroy(std::move(colour_));
    if (alpha_ != nullptr) (void)Vp6Codec::destroy(std::move(alpha_));
}

bool Vp6DecoderFilter::isKeyFrame(int32_t videoCodec, const uint8_t* packet, uint32_t length) {
    // The packet here starts at the adjustment byte, so the frame is at 1, or at 4 with alpha;
    // decodeSample counts from the tag header byte and finds it at 2 or 5.
    const uint32_t frameAt = videoCodec == MediaFormat::kVp6WithAlpha ? 1 + kAlphaOffsetBytes : 1;
    return length > frameAt && startsKeyFrame(packet + frameAt);
}

bool Vp6DecoderFilter::describe(std::string& out) {
    out = kDescription;
    return true;
}

bool Vp6DecoderFilter::openCodec() {
    // Fixes the packet layout that decodeSample assumes for the samples that follow.
    withAlpha_ = format().videoCodec == MediaFormat::kVp6WithAlpha;
    return withAlpha_ || format().videoCodec == MediaFormat::kVp6;
}

// Takes bits 1 to 3 of the flags: 6 gives level 3, and bit 0 is ignored.
int32_t Vp6DecoderFilter::postProcessingLevel() const { return (format().deblocking >> 1) & 7; }

bool Vp6DecoderFilter::probeDisplaySize(VideoCodecInstance& instance, const uint8_t* frame, uint32_t length) {
    int32_t width = 0;
    int32_t height = 0;
    if (Vp6Codec::probeHeader(instance, frame, length, width, height) != VideoCodecStatus::kOk) return false;
    // With an adjustment byte of 0x08, a coded height of 368 becomes a display height of 360 and
    // the width stays as coded. A failed probe leaves the previous size in place.
    displayWidth_ = width - horizontalAdjustment_;
    displayHeight_ = height - verticalAdjustment_;
    return true;
}

// keyFrame comes from the colour frame's first byte, not from the alpha frame.
bool Vp6DecoderFilter::decodeAlpha(const uint8_t* payload, uint32_t length, uint32_t offset, bool keyFrame) {
    if (alpha_ == nullptr) alpha_ = Vp6Codec::create();
    if (alpha_ == nullptr) return false;
    (void)Vp6Codec::setPostProcessing(*alpha_, postProcessingLevel(), false);
    // The offset counts from the end of the offset field: with offset 300 the alpha frame starts
    // at 2 + 3 + 300 = 305, and a 505-byte payload leaves it 200 bytes. The caller has checked
    // that the offset fits, so the length below cannot wrap.
    const uint32_t alphaAt = kPacketHeaderBytes + kAlphaOffsetBytes + offset;
    const uint8_t* alphaFrame = payload + alphaAt;
    const uint32_t alphaLength = length - alphaAt;
    if (keyFrame && !probeDisplaySize(*alpha_, alphaFrame, alphaLength)) return false;
    if (Vp6Codec::decode(*alpha_, alphaFrame, alphaLength) != VideoCodecStatus::kOk) return false;
    // A failed finish leaves the colour picture without alpha; the colour finish reports a mismatch.
    (void)Vp6Codec::finishFrame(*alpha_, nullptr, displayWidth_, displayHeight_, nullptr, nullptr);
    return true;
}

bool Vp6DecoderFilter::decodeSample(const MediaSample& sample, VideoPicture& picture) {
    const uint8_t* payload = sample.data();
    const uint32_t length = sample.length();
    // At least one frame byte must follow the headers, since startsKeyFrame reads it unchecked.
    if (length <= kPacketHeaderBytes) return false;
    horizontalAdjustment_ = payload[1] >> 4;
    verticalAdjustment_ = payload[1] & 0x0F;
    const uint32_t n = length - kPacketHeaderBytes;

    uint32_t offset = 0;
    uint32_t extra = 0;
    if (withAlpha_) {
        if (n < kAlphaOffsetBytes) return false;
        offset = readAlphaOffset(payload + kPacketHeaderBytes);
        extra = kAlphaOffsetBytes;
        // The colour frame needs at least its first byte, and the alpha frame starts inside the packet.
        if (offset == 0 || n < offset + extra) return false;
        if (!decodeAlpha(payload, length, offset, startsKeyFrame(payload + kPacketHeaderBytes + extra))) return false;
    }
    const uint8_t* colourFrame = payload + kPacketHeaderBytes + extra;
    // With alpha, the offset is also the colour frame's length, as the alpha frame follows it
    // directly.
    const uint32_t colourLength = withAlpha_ ? offset : n - extra;

    if (colour_ == nullptr) {
        colour_ = Vp6Codec::create();
        if (colour_ == nullptr) return false;
    }
    (void)Vp6Codec::setPostProcessing(*colour_, postProcessingLevel(), false);
    // The colour frame's own header sizes the colour instance (an alpha frame has the same size).
    if (startsKeyFrame(colourFrame) && !probeDisplaySize(*colour_, colourFrame, colourLength)) return false;
    // Set again for each sample, before the colour decode; a stream without alpha passes null.
    if (Vp6Codec::setAlphaSource(*colour_, withAlpha_ ? alpha_.get() : nullptr) != VideoCodecStatus::kOk) return false;
    if (Vp6Codec::decode(*colour_, colourFrame, colourLength) != VideoCodecStatus::kOk) return false;
    if (Vp6Codec::finishFrame(*colour_, nullptr, displayWidth_, displayHeight_, nullptr, nullptr) !=
        VideoCodecStatus::kOk) {
        return false;
    }
    // Tested only after decoding, so that frames before the resume time still update the codec's
    // state. Returning false here just leaves the picture empty; pushSample ignores the result. A
    // size of 0 must not get through, because deliverPicture would take it as the instance's own
    // size.
    if (displayWidth_ <= 0 || displayHeight_ <= 0 || !isDue(sample)) return false;
    (void)deliverPicture(picture, *colour_, format().context, displayWidth_, displayHeight_);
    picture.displayWidth = displayWidth_;
    picture.displayHeight = displayHeight_;
    picture.timestamp = sample.timestamp();
    ++deliveredFrames_;
    return true;
}

}  // namespace lumio
