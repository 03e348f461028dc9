/*
 * Turns script-written floats into 16-bit stereo frames in a ring and hands them to the mixer.
 * Writing sizes the ring by the largest write seen and stores what fits; decompressing takes
 * frames out and pads with silence. The position and the wish for more data are worked out from
 * the same counters, under the same lock.
 */
#include "media/sound/GeneratedSoundDecompressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumio::media {

namespace {

int16_t generatedSample(float value) {
    // 1.0 would become 32768, one too many for 16 bits, and is held at 32767.
    return static_cast<int16_t>(std::clamp<double>(std::round(double(value) * 32768.0), -32768.0, 32767.0));
}

}  // namespace

int32_t GeneratedSoundDecompressor::available() const {
    std::lock_guard hold(ringLock_);
    return available_;
}

double GeneratedSoundDecompressor::position() const {
    std::lock_guard hold(ringLock_);
    // Right after a reset the lag equals what waits: with 3000 frames, 0 + 3000 - 3000 reports 0.
    return double(consumed_ + available_ - std::max<int64_t>(lag_, 0));
}

bool GeneratedSoundDecompressor::wantsData() const {
    std::lock_guard hold(ringLock_);
    return !ended_ && available_ < ringSize_ - largestWrite_;
}

void GeneratedSoundDecompressor::write(std::span<const float> samples, int32_t mixerFrames) {
    std::lock_guard hold(ringLock_);
    const auto frames = static_cast<int32_t>(samples.size() / 2);
    largestWrite_ = std::max(largestWrite_, frames);
    // Room for the mixer's buffers and, for large writes, a margin that grows a little faster than
    // the writes do.
    const double margin = std::round(std::pow(double(std::max(largestWrite_ - 2048, 0)), 1.1727)) + 2.0 * largestWrite_;
    // Writes of 2048 frames give a margin of 4096, twice the write and no excess; the storage caps
    // the ring at 44100.
    const auto wanted = static_cast<int32_t>(std::min<double>(std::max<double>(mixerFrames, margin), kRingFrames));
    if (ringSize_ == kUnsizedRing || ringSize_ < wanted) {
        // Resizing keeps what waits: it is moved to the start of the ring first.
        std::vector<int16_t> waiting(static_cast<size_t>(available_) * 2);
        for (int32_t i = 0; i < available_; ++i) {
            // The read index wraps at the old size, so the frames must be gathered before
            // ringSize_ changes.
            const int32_t from = ringSize_ == kUnsizedRing ? i : (readIndex_ + i) % ringSize_;
            std::memcpy(&waiting[static_cast<size_t>(i) * 2], &ring_[static_cast<size_t>(from) * 2], 4);
        }
        std::copy(waiting.begin(), waiting.end(), ring_.begin());
        ringSize_ = wanted;
        readIndex_ = 0;
        writeIndex_ = available_ % ringSize_;
    }
    // Frames that find the ring full are dropped.
    for (int32_t i = 0; i < frames && available_ < ringSize_; ++i) {
        ring_[static_cast<size_t>(writeIndex_) * 2] = generatedSample(samples[static_cast<size_t>(i) * 2]);
        ring_[static_cast<size_t>(writeIndex_) * 2 + 1] = generatedSample(samples[static_cast<size_t>(i) * 2 + 1]);
        writeIndex_ = (writeIndex_ + 1) % ringSize_;
        ++available_;
        --lag_;
    }
}

void GeneratedSoundDecompressor::reset(bool clearEnded) {
    std::lock_guard hold(ringLock_);
    consumed_ = 0;
    lag_ = available_;
    if (clearEnded) ended_ = false;
}

int32_t GeneratedSoundDecompressor::decompress(int16_t* destination, int32_t frames) {
    std::lock_guard hold(ringLock_);
    // Zero tells the mixer that the sound is over, so it must wait until the ring has drained.
    if (ended_ && available_ == 0) return 0;
    frames = std::max(frames, 0);
    if (destination != nullptr) {
        const int32_t copied = std::min(frames, available_);
        for (int32_t i = 0; i < copied; ++i) {
            std::memcpy(destination + static_cast<size_t>(i) * 2, &ring_[static_cast<size_t>(readIndex_) * 2], 4);
            readIndex_ = (readIndex_ + 1) % ringSize_;
        }
        available_ -= copied;
        // An empty ring plays silence while the script catches up.
        std::memset(destination + static_cast<size_t>(copied) * 2, 0, static_cast<size_t>(frames - copied) * 4);
    }
    // Silence and frames skipped with a null destination count as consumed too.
    consumed_ += frames;
    return frames;
}

}  // namespace lumio::media
