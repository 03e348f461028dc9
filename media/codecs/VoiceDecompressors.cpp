/*
 * Turns Nellymoser and G.711 packets into 16-bit samples on a pull model: the caller asks for
 * frames and gets fewer when the data runs out. Both classes read the attached sound through
 * sound_, and prepare makes its data readable from the start while samples or bytes left from
 * before stay queued ahead of it. The G.711 side also passes its output through a loss concealer,
 * whose held tail releaseHeld hands out.
 */
#include "media/codecs/VoiceDecompressors.h"

#include <algorithm>
#include <cstring>

#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

NellyDecompressor::NellyDecompressor(NellyNoiseSign noise) { (void)NellyDecoderCreate(&decoder_, noise); }

NellyDecompressor::~NellyDecompressor() { (void)NellyDecoderDestroy(&decoder_); }

// Leaves outputPos_ alone, so the rest of a block already decoded is served before the new data.
void NellyDecompressor::prepare(SoundDefinition* /*sound*/, bool /*reset*/, bool /*count*/) { codedOffset_ = 0; }

int32_t NellyDecompressor::decompress(int16_t* destination, int32_t frames) {
    if (frames <= 0 || sound_ == nullptr || decoder_ == nullptr) return 0;
    int32_t served = 0;
    while (served < frames) {
        // An outputPos_ of 256 means that output_ is used up, which is also its starting state.
        if (outputPos_ == kNellySamplesPerBlock) {
            // The next block, whole, or the pull ends here.
            if (sound_->data == nullptr || codedOffset_ + kNellyBytesPerBlock > sound_->dataLength) break;
            // A null destination skips samples. Blocks skipped whole are not decoded, but the last
            // one is, since later pulls may read its rest: skipping 600 passes over two blocks,
            // decodes the third and leaves 168 samples.
            if (destination != nullptr || frames - served <= kNellySamplesPerBlock) {
                std::array<uint8_t, kNellyBytesPerBlock> block{};
                std::memcpy(block.data(), sound_->data + codedOffset_, kNellyBytesPerBlock);
                output_.fill(0);
                NellyBlockIO io;
                io.pcm = output_.data();
                io.coded = block.data();
                io.codedSize = kNellyBytesPerBlock;
                (void)NellyDecode(decoder_, &io);
            }
            codedOffset_ += kNellyBytesPerBlock;
            outputPos_ = 0;
        }
        const int32_t count = std::min(kNellySamplesPerBlock - outputPos_, frames - served);
        if (destination != nullptr) {
            std::memcpy(destination + served, output_.data() + outputPos_, static_cast<size_t>(count) * 2);
        }
        outputPos_ += count;
        served += count;
    }
    return served;
}

void G711Decompressor::prepare(SoundDefinition* /*sound*/, bool /*reset*/, bool /*count*/) { dataTaken_ = false; }

void G711Decompressor::takeData() {
    dataTaken_ = true;
    if (sound_ == nullptr || sound_->data == nullptr || sound_->dataLength <= 0) return;
    const int32_t count = std::min(sound_->dataLength, kRingBytes - waiting_);
    for (int32_t i = 0; i < count; ++i) {
        ring_[static_cast<size_t>((readPos_ + waiting_ + i) % kRingBytes)] = sound_->data[i];
    }
    waiting_ += count;
}

int32_t G711Decompressor::decompress(int16_t* destination, int32_t frames) {
    // Runs before the frames check, so even a pull of 0 frames moves the packet into an empty
    // ring.
    if (waiting_ == 0 && !dataTaken_) takeData();
    if (frames <= 0) return 0;
    int32_t decoded = 0;
    while (decoded < frames) {
        if (waiting_ == 0) {
            if (dataTaken_) break;
            takeData();
            continue;
        }
        // Stops at the ring's end so that the run is contiguous: 160 bytes waiting at 1200 come
        // out as 80, then 80 from position 0.
        const int32_t count = std::min({waiting_, kRingBytes - readPos_, frames - decoded});
        const bool alaw = sound_ != nullptr && sound_->formatCode() == SoundDefinition::kAlaw;
        if (destination != nullptr) {
            for (int32_t i = 0; i < count; ++i) {
                const uint8_t code = ring_[static_cast<size_t>(readPos_ + i)];
                destination[decoded + i] = alaw ? alawToLinear(code) : ulawToLinear(code);
            }
        }
        readPos_ = (readPos_ + count) % kRingBytes;
        waiting_ -= count;
        decoded += count;
    }
    if (decoded == 0) return 0;
    // More than the concealer can hold cannot pass through it.
    if (decoded > LossConcealer::kMaxFrame) return 0;
    // The concealer works on one frame size, so a pull that decodes a different count restarts it.
    if (decoded != concealer_.frameSize()) concealer_.reset(decoded);
    if (destination != nullptr) {
        concealer_.addToHistory(destination);
        holding_ = true;
    }
    return decoded;
}

int32_t G711Decompressor::releaseHeld(int16_t* destination, int32_t frames) {
    if (!holding_ || destination == nullptr || frames < LossConcealer::kDelay) return 0;
    holding_ = false;
    concealer_.releaseDelayed(destination);
    return LossConcealer::kDelay;
}

int32_t G711Decompressor::decompressLost(int16_t* destination, int32_t frames) {
    // Real data wins; concealment starts only when nothing was decoded.
    const int32_t decoded = decompress(destination, frames);
    if (decoded != 0 || destination == nullptr) return decoded;
    concealer_.conceal(lost_.data());
    // The concealed frame is built in lost_ because the destination may have less room than
    // frameSize().
    const int32_t count = std::clamp(frames, 0, concealer_.frameSize());
    std::memcpy(destination, lost_.data(), static_cast<size_t>(count) * 2);
    holding_ = true;
    return count;
}

}  // namespace lumio::media
