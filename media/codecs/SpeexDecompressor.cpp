/*
 * Turns attached packets into samples through a one-frame buffer. Attaching only marks the packet;
 * the next pull loads its bits, then decodes a frame whenever output_ is used up. The decoder
 * itself lives as long as the object, so its state runs on from packet to packet.
 */
#include "media/codecs/SpeexDecompressor.h"

#include <speex/speex.h>

#include <algorithm>
#include <cstring>

#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

namespace {

// Fewer bits than this hold no further frame.
constexpr int32_t kMinFrameBits = 20;
// Bits left over past this are junk: the buffer starts over.
constexpr int32_t kMaxLeftoverBits = 10000;

}  // namespace

SpeexDecompressor::SpeexDecompressor() {
    decoder_ = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
    if (decoder_ != nullptr) {
        int enhance = 1;
        speex_decoder_ctl(decoder_, SPEEX_SET_ENH, &enhance);
    }
    speex_bits_init(&bits_);
}

SpeexDecompressor::~SpeexDecompressor() {
    if (decoder_ != nullptr) speex_decoder_destroy(decoder_);
    speex_bits_destroy(&bits_);
}

void SpeexDecompressor::prepare(SoundDefinition* /*sound*/, bool /*reset*/, bool /*count*/) { packetPending_ = true; }

int32_t SpeexDecompressor::decompress(int16_t* destination, int32_t frames) {
    if (decoder_ == nullptr) return 0;
    if (packetPending_ && sound_ != nullptr && sound_->data != nullptr && sound_->dataLength > 0) {
        // Replaces whatever bits the previous packet left unread. The packet's bytes must stay
        // valid until this pull, as prepare copies nothing.
        speex_bits_read_from(&bits_, reinterpret_cast<const char*>(sound_->data), sound_->dataLength);
    }
    packetPending_ = false;
    int32_t served = 0;
    while (served < frames) {
        // outputPos_ at kFrameSamples means the buffer is empty. A pull of 500 takes 320 and then
        // 180, leaving 140 samples for the next pull.
        if (outputPos_ == kFrameSamples) {
            if (speex_bits_remaining(&bits_) < kMinFrameBits) break;
            output_.fill(0);
            // On failure outputPos_ stays at the end, so nothing of the failed frame is served.
            if (speex_decode_int(decoder_, &bits_, output_.data()) < 0) break;
            outputPos_ = 0;
        }
        const int32_t count = std::min(kFrameSamples - outputPos_, frames - served);
        if (destination != nullptr)
            std::memcpy(destination + served, output_.data() + outputPos_, static_cast<size_t>(count) * 2);
        outputPos_ += count;
        served += count;
    }
    if (speex_bits_remaining(&bits_) > kMaxLeftoverBits) speex_bits_reset(&bits_);
    return served;
}

int32_t SpeexDecompressor::decompressLost(int16_t* destination, int32_t frames) {
    if (decoder_ == nullptr || destination == nullptr) return 0;
    (void)speex_decode_int(decoder_, nullptr, output_.data());
    const int32_t count = std::clamp(frames, 0, kFrameSamples);
    std::memcpy(destination, output_.data(), static_cast<size_t>(count) * 2);
    // The concealment frame's unserved rest goes to the next decompress: after 200 samples, 120
    // remain.
    outputPos_ = count;
    return count;
}

int32_t SpeexDecompressor::activity() const {
    if (decoder_ == nullptr) return 0;
    int value = 0;
    speex_decoder_ctl(decoder_, SPEEX_GET_ACTIVITY, &value);
    return value;
}

}  // namespace lumio::media
