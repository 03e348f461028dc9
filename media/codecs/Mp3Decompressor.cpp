#include "media/codecs/Mp3Decompressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/codecs/MpegFrameProbe.h"
#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

namespace {

// Frames of 1152 samples left to real decoding before a start position.
constexpr int32_t kWarmUpSamples = 9 * 1152;

int16_t roundedSample(float value) {
    return static_cast<int16_t>(std::clamp<long>(std::lround(value), -32768, 32767));
}

}  // namespace

Mp3Decompressor::Mp3Decompressor() : decoder_(std::make_unique<Mp3Decoder>()) {}

void Mp3Decompressor::attach(SoundDefinition* sound, bool reset, bool count) {
    if (sound == nullptr) return;
    sound_ = sound;
    pendingSkip_ = sound->seekSamples;
    if (decoder_ != nullptr) {
        // A decoder that goes on into the data follows a block that moved since the last pull.
        if (!reset && sound->dataMayMove && sound->data != lastData_) decoder_->rebase(lastData_, lastDataLength_, sound->data);
        lastData_ = sound->data;
        lastDataLength_ = sound->dataLength;
        frameOffset_ = 0;
        if (reset) {
            decoder_->reset();
            pcmBytes_ = 0;
        }
    }
    if (sound->dataLength <= 4 || sound->data == nullptr) {
        if (decoder_ != nullptr && reset) resetHistory();
        return;
    }
    // The decoded rate and channels, and when counting the total, from the frame headers.
    decodedRate_ = -1.0;
    double total = 0;
    if (sound->samplesPerBlock != 0) {
        decodedRate_ = sound->rate();
        decodedChannels_ = sound->channels();
        total = sound->sampleCount;
    } else {
        MpegFrameInfo info;
        int32_t offset = 0;
        while (offset + 4 <= sound->dataLength) {
            if (!probeMpegFrame(sound->data + offset, info)) {
                ++offset;
                continue;
            }
            if (decodedRate_ < 0) {
                decodedRate_ = info.sampleRate;
                decodedChannels_ = info.channels;
            } else if (info.sampleRate != decodedRate_) {
                break;
            }
            total += info.samplesPerFrame;
            if (!count) break;
            offset += info.frameBits / 8;
        }
    }
    if (decoder_ != nullptr && reset) resetHistory();
    if (count && decodedRate_ > 0) sound->sampleCount = static_cast<uint32_t>(std::lround(total * sound->rate() / decodedRate_));
    status_ = 0;
}

int32_t Mp3Decompressor::decompress(int16_t* destination, int32_t frames) {
    if (sound_ == nullptr) return 0;
    frames = std::max(frames, 0);
    if (destination == nullptr) {
        pendingSkip_ += frames;
        return frames;
    }
    if (pendingSkip_ >= 1) {
        pendingSkip_ -= decodeInto(nullptr, pendingSkip_);
        if (pendingSkip_ > 0) return 0;
    }
    const int32_t produced = decodeInto(destination, frames);
    pendingSkip_ = 0;
    return produced;
}

int32_t Mp3Decompressor::skipFramesByHeader(int32_t limitFrames, bool searchOn, bool convertRate, int32_t bytesPerFrame) {
    const uint8_t* data = sound_->data;
    const int32_t length = sound_->dataLength;
    const int32_t seek = sound_->seekSamples;
    int32_t skippedBytes = 0;
    MpegFrameInfo info;
    while (length - frameOffset_ >= 4) {
        if (!probeMpegFrame(data + frameOffset_, info)) {
            if (!searchOn) break;
            // Search on for the next place a frame header stands.
            int32_t next = frameOffset_ + 1;
            while (length - next >= 4 && !(data[next] == 0xFF && probeMpegFrame(data + next, info))) ++next;
            if (length - next < 4) return -1;
            frameOffset_ = next;
        }
        const int32_t frameBytes = info.frameBits / 8;
        if (info.samplesPerFrame + seek >= limitFrames || frameOffset_ + frameBytes > length) break;
        frameOffset_ += frameBytes;
        const int32_t samples = convertRate
            ? static_cast<int32_t>(std::lround(double(info.samplesPerFrame) * sound_->rate() / decodedRate_))
            : info.samplesPerFrame;
        skippedBytes += samples * bytesPerFrame;
        limitFrames -= info.samplesPerFrame;
    }
    return skippedBytes;
}

int32_t Mp3Decompressor::decodeInto(int16_t* destination, int32_t frames) {
    if (frames < 1 || decoder_ == nullptr) {
        status_ = 3;
        return 0;
    }
    // Follow a data block that moved since the last pull.
    if (sound_->dataMayMove && sound_->data != lastData_) decoder_->rebase(lastData_, lastDataLength_, sound_->data);
    lastData_ = sound_->data;
    if (lastData_ == nullptr) return 0;
    lastDataLength_ = sound_->dataLength;
    const int32_t bytesPerFrame = sound_->bytesPerFrame();
    int32_t budget = frames * bytesPerFrame;
    int32_t done = 0;
    auto deliver = [&](int32_t bytes) {
        budget -= bytes;
        done += bytes;
        if (destination != nullptr) destination += bytes / 2;
    };

    if (destination == nullptr) {
        // Fast skip by frame headers, leaving the last frames before the target to real decoding.
        if (sound_->dataLength - frameOffset_ >= 4 && decodedRate_ > 0) {
            const int32_t limit = static_cast<int32_t>(std::lround(decodedRate_ * frames / sound_->rate())) - kWarmUpSamples;
            const int32_t skipped = skipFramesByHeader(limit, true, true, bytesPerFrame);
            if (skipped < 0) return 0;
            deliver(std::min(skipped, budget));
        }
        pcmBytes_ = 0;
        decoder_->reset();
    }

    // What the last decode left over comes first.
    deliver(convertOut(destination, budget));
    while (budget > 0) {
        int32_t produced = 0;
        int32_t rate = 0;
        int32_t channels = 0;
        const Mp3Status status = decoder_->decode(pcmBuffer_.data() + pcmBytes_ / 2, kPcmBufferBytes - pcmBytes_,
                                                  produced, rate, channels);
        status_ = static_cast<int32_t>(status);
        if (rate != 0) decodedRate_ = rate;
        if (channels != 0) decodedChannels_ = channels;
        pcmBytes_ += produced;
        // A frame that failed for good is passed over like junk between frames: the sound goes on.
        if (status == Mp3Status::frameDone) {
            deliver(convertOut(destination, budget));
            continue;
        }
        if (status == Mp3Status::needsInput) {
            const int32_t remaining = sound_->dataLength - frameOffset_;
            // Skipping: whole frames go by their headers, but the last nine before the target are
            // decoded, so that the bit reservoir is filled when output begins.
            if (destination == nullptr && budget >= bytesPerFrame && remaining >= 4) {
                deliver(std::min(skipFramesByHeader(budget / bytesPerFrame - kWarmUpSamples, false, false, bytesPerFrame), budget));
            }
            if (sound_->dataLength > frameOffset_) {
                frameOffset_ += decoder_->feed(sound_->dataLength - frameOffset_, sound_->data + frameOffset_);
                continue;
            }
            // All the data is in: the frame still in the carry gets its guard bytes and plays too.
            if (sound_->complete && decoder_->finishInput()) continue;
            break;
        }
        // Junk or damage where a frame should stand: the search goes on within this pull, so a
        // damaged place never reads as the end of the sound.
        if (status == Mp3Status::lostSync) continue;
        if (status == Mp3Status::noSamples) {
            if (destination != nullptr) std::memset(destination, 0, static_cast<size_t>(budget));
            break;
        }
        // Fatal: the sound is silent from now on.
        decoder_ = nullptr;
        break;
    }
    return done / bytesPerFrame;
}

int32_t Mp3Decompressor::convertOut(int16_t* destination, int32_t budget) {
    const int32_t outRate = sound_->rate();
    const int32_t outChannels = sound_->channels();
    if (decodedRate_ == outRate && decodedChannels_ == outChannels) {
        const int32_t bytes = std::min(pcmBytes_, budget) & ~1;
        if (destination != nullptr) std::memcpy(destination, pcmBuffer_.data(), static_cast<size_t>(bytes));
        std::memmove(pcmBuffer_.data(), pcmBuffer_.data() + bytes / 2, static_cast<size_t>(pcmBytes_ - bytes));
        pcmBytes_ -= bytes;
        return bytes;
    }
    const int32_t outFrameBytes = 2 * outChannels;
    int32_t wanted = budget / outFrameBytes;
    const int32_t inFrames = pcmBytes_ / (2 * decodedChannels_);
    int32_t read = 0;
    while (wanted >= 1 && read < inFrames) {
        // Take input until the next output frame is due.
        while (phase_ >= 0 && read < inFrames) {
            phase_ -= outRate;
            const int16_t* frame = pcmBuffer_.data() + read * decodedChannels_;
            history_[historyCount_ % 32] = {float(frame[0]), float(frame[decodedChannels_ == 2 ? 1 : 0])};
            ++historyCount_;
            ++read;
        }
        if (phase_ >= 0) break;
        // Same rate: the newest frame; else the earliest of the 32 kept (output trails by 32 frames).
        const auto& pair = decodedRate_ == outRate ? history_[(historyCount_ - 1) % 32] : history_[historyCount_ % 32];
        if (destination != nullptr) {
            *destination++ = roundedSample(pair[0]);
            if (outChannels == 2) *destination++ = roundedSample(pair[1]);
        }
        --wanted;
        phase_ += decodedRate_;
    }
    const int32_t usedBytes = read * 2 * decodedChannels_;
    std::memmove(pcmBuffer_.data(), pcmBuffer_.data() + usedBytes / 2, static_cast<size_t>(pcmBytes_ - usedBytes));
    pcmBytes_ -= usedBytes;
    return budget - wanted * outFrameBytes;
}

}  // namespace lumio::media
