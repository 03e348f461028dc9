/*
 * Converts samples to and from the two logarithmic telephone codes, and hides lost frames behind
 * repeated pitch periods. Each frame, good or lost, passes through addToHistory or conceal in
 * playing order, and both end in saveFrame, which stores it and hands back the signal 30 samples
 * late. The first loss copies the history into a pitch buffer, from which later losses and the
 * next good frame go on reading. erasedCount_ links these steps: it picks the way a gap is filled,
 * and a good frame sets it back to zero.
 */
#include "media/codecs/G711.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumio::media {

namespace {

constexpr int32_t kAlawSegmentEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
constexpr int32_t kUlawSegmentEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
constexpr int32_t kUlawClip = 8159;
constexpr int32_t kUlawBias = 33;
// Windows of less energy than this score as if they had it, so that near silence never wins the
// pitch search by a division by almost nothing.
constexpr double kMinCorrelationEnergy = 250.0;
constexpr double kAttenuationPerFrame = 0.2;

// Answers 8 for a magnitude above the last end, which the encoders turn into the largest code.
int32_t segmentOf(int32_t magnitude, const int32_t (&ends)[8]) {
    int32_t segment = 0;
    while (segment < 8 && magnitude > ends[segment]) ++segment;
    return segment;
}

int16_t clampSample(double value) { return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)); }

// out = a fading out plus b fading in, over n samples (out may be either input).
void overlapAdd(const int16_t* a, const int16_t* b, int16_t* out, int32_t n) {
    // The weights reach exactly the second signal at the last sample: for n = 4, a counts 0.75,
    // 0.5, 0.25 and 0.
    const double step = 1.0 / n;
    double aWeight = 1.0 - step;
    double bWeight = step;
    for (int32_t i = 0; i < n; ++i) {
        out[i] = clampSample(aWeight * a[i] + bWeight * b[i]);
        aWeight -= step;
        bWeight += step;
    }
}

}  // namespace

uint8_t linearToAlaw(int16_t sample) {
    int32_t magnitude = sample >> 3;
    uint8_t mask = 0xD5;
    if (magnitude < 0) {
        mask = 0x55;
        // The complement maps -1 to 0 and -4096 to 4095, so even the lowest sample stays within
        // the last segment end; a negation would give 4096.
        magnitude = ~magnitude;
    }
    const int32_t segment = segmentOf(magnitude, kAlawSegmentEnds);
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    const int32_t bits = (segment < 2 ? magnitude >> 1 : magnitude >> segment) & 0x0F;
    return static_cast<uint8_t>(((segment << 4) | bits) ^ mask);
}

int16_t alawToLinear(uint8_t code) {
    // Undoes the bit inversion, then rebuilds the middle of the step. Sample 1000 is coded as
    // 0xFA, which gives 0xAF here: segment 2, low bits 15, so (240 + 264) << 1 = 1008.
    const int32_t value = code ^ 0x55;
    int32_t t = (value & 0x0F) << 4;
    const int32_t segment = (value >> 4) & 7;
    if (segment == 0) {
        t += 8;
    } else if (segment == 1) {
        t += 0x108;
    } else {
        t = (t + 0x108) << (segment - 1);
    }
    return static_cast<int16_t>((value & 0x80) != 0 ? t : -t);
}

uint8_t linearToUlaw(int16_t sample) {
    int32_t magnitude = sample >> 2;
    uint8_t mask = 0xFF;
    if (magnitude < 0) {
        mask = 0x7F;
        magnitude = -magnitude;
    }
    // The bias puts each segment's start on a power of two. A magnitude clipped to 8159 becomes
    // 8192, just past the last end, so the loudest samples take the segment 8 exit.
    magnitude = std::min(magnitude, kUlawClip) + kUlawBias;
    const int32_t segment = segmentOf(magnitude, kUlawSegmentEnds);
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    return static_cast<uint8_t>(((segment << 4) | ((magnitude >> (segment + 1)) & 0x0F)) ^ mask);
}

int16_t ulawToLinear(uint8_t code) {
    const int32_t value = static_cast<uint8_t>(~code);
    // 0x84 is the encoder's bias of 33 at 16-bit scale (33 * 4). Sample 1000 is coded as 0xCE,
    // inverted to 0x31: (8 + 132) << 3 = 1120, less 132 gives 988.
    const int32_t t = (((value & 0x0F) << 3) + 0x84) << ((value >> 4) & 7);
    return static_cast<int16_t>((value & 0x80) != 0 ? 0x84 - t : t - 0x84);
}

void LossConcealer::reset(int32_t frameSize) {
    erasedCount_ = overlapLen_ = pitchOffset_ = pitch_ = pitchBufLen_ = 0;
    pitchBuf_.fill(0);
    lastTail_.fill(0);
    history_.fill(0);
    frameSize_ = std::clamp(frameSize, 1, kMaxFrame);
    attenuationStep_ = kAttenuationPerFrame / (2.0 * frameSize_);
}

int32_t LossConcealer::findPitch() const {
    const int16_t* end = pitchBuf_.data() + kMaxFrame;
    // The newest 640 samples are compared with windows that start 60 - lag samples earlier, so
    // lags 0 to 40 stand for pitches of 60 down to 20 samples.
    const int16_t* reference = end - kCorrLen;
    // The score of the window at lag: its correlation with the reference, squared, over its energy.
    auto score = [&](int32_t lag, int32_t stride, double energy) {
        const int16_t* window = end - kCorrBufLen + lag;
        double correlation = 0;
        for (int32_t i = 0; i < kCorrLen; i += stride) correlation += double(window[i]) * reference[i];
        return correlation * correlation / std::max(energy, kMinCorrelationEnergy);
    };
    auto energyAt = [&](int32_t lag, int32_t stride) {
        const int16_t* window = end - kCorrBufLen + lag;
        double energy = 0;
        for (int32_t i = 0; i < kCorrLen; i += stride) energy += double(window[i]) * window[i];
        return energy;
    };
    // Coarse: every second sample of every second lag; a later lag wins a tie.
    double energy = energyAt(0, 2);
    double best = score(0, 2, energy);
    int32_t bestLag = 0;
    for (int32_t lag = 2; lag <= kPitchRange; lag += 2) {
        const int16_t* window = end - kCorrBufLen + lag - 2;
        // Slides the energy along by one stride, adding the sample that enters and removing the
        // one that leaves, instead of summing the window again.
        energy += double(window[kCorrLen]) * window[kCorrLen] - double(window[0]) * window[0];
        const double candidate = score(lag, 2, energy);
        if (candidate >= best) {
            best = candidate;
            bestLag = lag;
        }
    }
    // Fine: every sample around the coarse best; only a strictly better lag wins.
    const int32_t first = std::max(bestLag - 1, 0);
    const int32_t last = std::min(bestLag + 1, kPitchRange);
    energy = energyAt(first, 1);
    best = score(first, 1, energy);
    bestLag = first;
    for (int32_t lag = first + 1; lag <= last; ++lag) {
        const int16_t* window = end - kCorrBufLen + lag - 1;
        energy += double(window[kCorrLen]) * window[kCorrLen] - double(window[0]) * window[0];
        const double candidate = score(lag, 1, energy);
        if (candidate > best) {
            best = candidate;
            bestLag = lag;
        }
    }
    // In pure silence every score is 0: the coarse pass ends at lag 40, the fine pass keeps its
    // first candidate, 39, and the pitch is 21.
    return kPitchMax - bestLag;
}

void LossConcealer::readPitch(int16_t* out, int32_t n) {
    // The periods lie at the end of the buffer, so a longer pitchBufLen_ moves the start back. It
    // must be above zero, as the first conceal makes it, or the loop would never end.
    const int16_t* start = pitchBuf_.data() + kMaxFrame - pitchBufLen_;
    while (n > 0) {
        const int32_t count = std::min(pitchBufLen_ - pitchOffset_, n);
        std::memcpy(out, start + pitchOffset_, static_cast<size_t>(count) * 2);
        pitchOffset_ += count;
        if (pitchOffset_ == pitchBufLen_) pitchOffset_ = 0;
        out += count;
        n -= count;
    }
}

void LossConcealer::joinTail() {
    int16_t* end = pitchBuf_.data() + kMaxFrame;
    // Fades the real tail into the samples just before the first period, so that going round from
    // the end to the start makes no jump.
    overlapAdd(lastTail_.data(), end - pitchBufLen_ - overlapLen_, end - overlapLen_, overlapLen_);
}

void LossConcealer::scale(int16_t* frame) const {
    // erasedCount_ still excludes the present frame, so the second lost frame starts at 1.0, the
    // third at 0.8 and the sixth at 0.2.
    double gain = 1.0 - kAttenuationPerFrame * (erasedCount_ - 1);
    for (int32_t i = 0; i < frameSize_; ++i) {
        frame[i] = clampSample(frame[i] * gain);
        gain -= attenuationStep_;
    }
}

void LossConcealer::saveFrame(int16_t* frame) {
    const auto historyLength = static_cast<int32_t>(history_.size());
    std::memmove(history_.data(), history_.data() + frameSize_, static_cast<size_t>(historyLength - frameSize_) * 2);
    std::memcpy(history_.data() + historyLength - frameSize_, frame, static_cast<size_t>(frameSize_) * 2);
    // With 80-sample frames the new one fills places 940 to 1019 of the history and 910 to 989 are
    // played. The last 30 stay open to change by conceal.
    std::memcpy(frame, history_.data() + historyLength - frameSize_ - kDelay, static_cast<size_t>(frameSize_) * 2);
}

void LossConcealer::conceal(int16_t* frame) {
    if (erasedCount_ == 0) {
        // The loss begins: the last pitch period of the history, its end joined to its start.
        std::memcpy(pitchBuf_.data(), history_.data() + history_.size() - kMaxFrame, kMaxFrame * 2);
        pitch_ = findPitch();
        overlapLen_ = pitch_ / 4;
        // Saved before joinTail overwrites it, because later joins need the real tail again.
        std::memcpy(lastTail_.data(), pitchBuf_.data() + kMaxFrame - overlapLen_, static_cast<size_t>(overlapLen_) * 2);
        pitchOffset_ = 0;
        pitchBufLen_ = pitch_;
        joinTail();
        // The joined samples, at most 15, replace the history's end. They fall within the 30 not
        // yet played, so the fade is heard before the repetition starts.
        std::memcpy(history_.data() + history_.size() - overlapLen_, pitchBuf_.data() + kMaxFrame - overlapLen_,
                    static_cast<size_t>(overlapLen_) * 2);
        readPitch(frame, frameSize_);
    } else if (erasedCount_ <= 2) {
        // One period more in the repetition; the previous period's tail fades into the frame.
        std::array<int16_t, kDelay> tail{};
        const int32_t offset = pitchOffset_;
        readPitch(tail.data(), overlapLen_);
        // The look-ahead for the fade must not advance the position. The offset is then reduced to
        // the same phase in the oldest period before the buffer grows.
        pitchOffset_ = offset;
        while (pitchOffset_ > pitch_) pitchOffset_ -= pitch_;
        pitchBufLen_ += pitch_;
        joinTail();
        readPitch(frame, frameSize_);
        overlapAdd(tail.data(), frame, frame, std::min(overlapLen_, frameSize_));
        scale(frame);
    } else if (erasedCount_ < kMaxErased) {
        readPitch(frame, frameSize_);
        scale(frame);
    } else {
        std::fill(frame, frame + frameSize_, int16_t{0});
    }
    erasedCount_ = std::min(erasedCount_ + 1, kMaxErased);
    saveFrame(frame);
}

void LossConcealer::releaseDelayed(int16_t* out) {
    const auto historyLength = static_cast<int32_t>(history_.size());
    std::memcpy(out, history_.data() + historyLength - kDelay, kDelay * 2);
    std::memmove(history_.data(), history_.data() + kDelay, static_cast<size_t>(historyLength - kDelay) * 2);
    std::fill(history_.end() - kDelay, history_.end(), int16_t{0});
}

void LossConcealer::addToHistory(int16_t* frame) {
    if (erasedCount_ > 0) {
        // The synthetic signal, at its present gain, fades into the real one over the end overlap.
        const int32_t length = std::min(frameSize_, overlapLen_ + kEndOverlapStep * (erasedCount_ - 1));
        std::array<int16_t, kMaxFrame> synthetic{};
        readPitch(synthetic.data(), length);
        const double gain = std::max(0.0, 1.0 - kAttenuationPerFrame * (erasedCount_ - 1));
        const double step = 1.0 / length;
        double syntheticWeight = (1.0 - step) * gain;
        double realWeight = step;
        for (int32_t i = 0; i < length; ++i) {
            frame[i] = clampSample(syntheticWeight * synthetic[static_cast<size_t>(i)] + realWeight * frame[i]);
            syntheticWeight -= gain * step;
            realWeight += step;
        }
        // Lets the next loss build a fresh pitch buffer from the history.
        erasedCount_ = 0;
    }
    saveFrame(frame);
}

}  // namespace lumio::media
