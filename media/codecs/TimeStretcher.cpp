#include "media/codecs/TimeStretcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>

namespace lumio::media {

namespace {

// Below this rate the period searched for is longer than a 60 Hz cycle, too long for a voice's pitch.
constexpr int32_t kStretchLowestPitchHz = 60;

// Products of a[k] and b[k] for k < n, summed in four lanes so that the loop vectorises.
double stretchDotProduct(const double* a, const double* b, int32_t n) {
    double lanes[4] = {0, 0, 0, 0};
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        lanes[0] += a[k] * b[k];
        lanes[1] += a[k + 1] * b[k + 1];
        lanes[2] += a[k + 2] * b[k + 2];
        lanes[3] += a[k + 3] * b[k + 3];
    }
    for (; k < n; ++k) lanes[0] += a[k] * b[k];
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

// Four neighbouring offsets' sums at once: lane j belongs to offset o + j. Four doubles fill one
// 256-bit register, and the lanes are read and written in place (unaligned, aliasing the doubles):
// wider vectors, or sums copied out through memcpy, kept the accumulators in memory, and the search
// slowed down ever more as the speed (so the offsets and the carry) grew. The lanes are a packed struct
// around the vector, unaligned under every compiler: an alignment attribute on the vector type itself is
// read differently by each (clang kept the vector's 32 bytes, so every unaligned read was undefined; GCC,
// on a typedef, stored with aligned moves).
using StretchVector = double __attribute__((vector_size(32)));
struct [[gnu::packed, gnu::may_alias]] StretchLanes {
    StretchVector v;
};
static_assert(alignof(StretchLanes) == 1 && sizeof(StretchLanes) == sizeof(StretchVector));
// Offsets summed together: eight registers of lanes.
constexpr int32_t kOffsetGroup = 32;

// Also compiled for processors with 256-bit and 512-bit lanes, picked at load time. Not under the
// thread sanitizer: the pick runs before the sanitizer's run time is set up.
#if defined(__SANITIZE_THREAD__)
#define LUMIO_STRETCH_CLONES
#else
#define LUMIO_STRETCH_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

// One group of eight registers of lanes: out[j] = the sum of a[k] * b[j + k] over k < n for each of the
// group's offsets j, adding in the order of k. Inlined into every clone of its callers.
template <class Lanes, class Value>
[[gnu::always_inline]] inline void sumLaneGroup(const Value* a, int32_t n, const Value* b, Value* out) {
    decltype(Lanes::v) s0{}, s1{}, s2{}, s3{}, s4{}, s5{}, s6{}, s7{};
    for (int32_t k = 0; k < n; ++k) {
        const Value ak = a[k];
        const auto* lanes = reinterpret_cast<const Lanes*>(b + k);
        s0 += ak * lanes[0].v;
        s1 += ak * lanes[1].v;
        s2 += ak * lanes[2].v;
        s3 += ak * lanes[3].v;
        s4 += ak * lanes[4].v;
        s5 += ak * lanes[5].v;
        s6 += ak * lanes[6].v;
        s7 += ak * lanes[7].v;
    }
    auto* sums = reinterpret_cast<Lanes*>(out);
    sums[0].v = s0;
    sums[1].v = s1;
    sums[2].v = s2;
    sums[3].v = s3;
    sums[4].v = s4;
    sums[5].v = s5;
    sums[6].v = s6;
    sums[7].v = s7;
}

// match[o] = sum of a[k] * b[o + k] over k < n, for every o < offsets; b holds offsets + n - 1
// values. Each sum adds its products in the order of k, as the plain loop of the tail does, so every
// offset gets the same value whichever path computes it.
LUMIO_STRETCH_CLONES void stretchCorrelate(const double* a, int32_t n, const double* b, int32_t offsets,
                                           double* match) {
    int32_t o = 0;
    for (; o + kOffsetGroup <= offsets; o += kOffsetGroup) {
        sumLaneGroup<StretchLanes>(a, n, b + o, match + o);
    }
    for (; o < offsets; ++o) {
        double sum = 0;
        for (int32_t k = 0; k < n; ++k) sum += a[k] * b[o + k];
        match[o] = sum;
    }
}

// estimate[o] = the float sum of a[k] * b[o + k] over k < n, for every o < offsets; b holds offsets + n - 1
// values. The splice search's first pass: eight floats to a register, so twice the offsets a step of
// stretchCorrelate's. Each offset's sum is its own, so the last group of offsets is moved back to end
// with the last offset (the offsets it repeats get the same sums again) rather than summed one by one.
using StretchFloats = float __attribute__((vector_size(32)));
struct [[gnu::packed, gnu::may_alias]] StretchFloatLanes {
    StretchFloats v;
};
static_assert(alignof(StretchFloatLanes) == 1 && sizeof(StretchFloatLanes) == sizeof(StretchFloats));
constexpr int32_t kFloatLanes = 8;
constexpr int32_t kEstimateGroup = 8 * kFloatLanes;

LUMIO_STRETCH_CLONES void stretchEstimate(const float* a, int32_t n, const float* b, int32_t offsets,
                                          float* estimate) {
    int32_t o = 0;
    // Groups of eight registers.
    while (offsets >= kEstimateGroup && o < offsets) {
        o = std::min(o, offsets - kEstimateGroup);
        sumLaneGroup<StretchFloatLanes>(a, n, b + o, estimate + o);
        o += kEstimateGroup;
    }
    // Fewer offsets than a group: one register at a time.
    while (offsets >= kFloatLanes && o < offsets) {
        o = std::min(o, offsets - kFloatLanes);
        StretchFloats sum{};
        for (int32_t k = 0; k < n; ++k) sum += a[k] * reinterpret_cast<const StretchFloatLanes*>(b + o + k)->v;
        reinterpret_cast<StretchFloatLanes*>(estimate + o)->v = sum;
        o += kFloatLanes;
    }
    for (; o < offsets; ++o) {
        float sum = 0;
        for (int32_t k = 0; k < n; ++k) sum += a[k] * b[o + k];
        estimate[o] = sum;
    }
}

// The most a float estimate of a sum of n products of a and b and that sum in double (both as
// stretchCorrelate and stretchEstimate add them) can each be off from the sum's exact value, from the
// two vectors' squared lengths: the rounding of n + 1 steps (a's conversion to float, the products
// and the additions) relative to the sum of the products' magnitudes, which is at most the product of
// the lengths; doubled against the rounding of the lengths themselves, and with room for products
// below float's normal range.
double estimateErrorBound(int32_t n, double aSquares, double bSquares) {
    const auto gamma = [](double steps, double unit) { return steps * unit / (1 - steps * unit); };
    const double relative = gamma(n + 1.0, 0x1p-24) + gamma(n + 1.0, 0x1p-53);
    return 2 * relative * std::sqrt(aSquares) * std::sqrt(bSquares) + n * 0x1p-140;
}

double sumOfSquares(const double* values, int32_t n) {
    double sum = 0;
    for (int32_t k = 0; k < n; ++k) sum += values[k] * values[k];
    return sum;
}

// The raised-cosine weights (cos(pi k / length) + 1) / 2 of the fading-out side, k = 0, 1, ...: the
// cosine by a rotation each step instead of a call per sample (off by far less than a sample's
// rounding over a block).
class StretchFade {
public:
    explicit StretchFade(int32_t length)
        : stepCos_(std::cos(std::numbers::pi / length)), stepSin_(std::sin(std::numbers::pi / length)) {}
    // The weight at the current k; then k moves on.
    double next() {
        const double weight = (cos_ + 1) / 2;
        const double rotated = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = rotated;
        return weight;
    }

private:
    double stepCos_;
    double stepSin_;
    double cos_ = 1;
    double sin_ = 0;
};

}  // namespace

int32_t TimeStretcher::blockLengthFor(int32_t sampleRate) {
    switch (sampleRate) {
        case 8000:
        case 10000: return 270;
        case 11000:
        case 11025: return 360;
        case 12000: return 370;
        case 16000: return 510;
        case 22000:
        case 22050: return 730;
        case 44000: return 1200;
        case 44100: return 1480;
        default: return std::max(1, static_cast<int32_t>(sampleRate / 30.625));
    }
}

TimeStretcher::TimeStretcher(int32_t sampleRate, double speed)
    : inBuf_(kMaxInBlock),
      match_(kMaxInBlock),
      carryFloats_(kMaxInBlock),
      inFloats_(kMaxInBlock),
      estimates_(kMaxInBlock) {
    configure(sampleRate, speed);
}

void TimeStretcher::configure(int32_t sampleRate, double speed) {
    pendingCount_ = 0;
    carry_ = 0;
    sampleRate_ = std::max(1, sampleRate);
    blockLen_ = blockLengthFor(sampleRate_);
    // Room for a carry and the block after it, and for the lengthening path's copies (under a block
    // out and a block in past the carry); more than the usual 6000 only for rates above 48 kHz.
    outBuf_.assign(static_cast<size_t>(std::max(kMaxOutBuffer, 2 * blockLen_ + 2 * kMaxInBlock)), 0.0);
    applySpeed(speed);
}

void TimeStretcher::setSpeed(double speed) { applySpeed(speed); }

void TimeStretcher::applySpeed(double speed) {
    // The block sizes must stay within the buffers: at most kMaxInBlock samples in, at least one.
    const double fastest = std::max(1.0, double(kMaxInBlock) / blockLen_);
    speed_ = std::clamp(std::isnan(speed) ? 1.0 : speed, kMinSpeed, fastest);
    inBlockLen_ = std::clamp(static_cast<int32_t>(blockLen_ * speed_), 1, kMaxInBlock);
    setBlockSizes(blockLen_, inBlockLen_);
    const auto room = static_cast<size_t>(inBlockLen_ + 512);
    // Grown, never cleared: the input waiting for a block keeps its place.
    if (pending_.size() < room) pending_.resize(room, 0);
}

void TimeStretcher::setBlockSizes(int32_t outLen, int32_t inLen) {
    if (outLen != outLen_) carry_ = 0;
    outLen_ = outLen;
    inLen_ = inLen;
}

bool TimeStretcher::process(const int16_t* input, int32_t count, int16_t* output, int32_t& capacity, bool flush,
                            int32_t& spliceOffset) {
    count = std::max(count, 0);
    // The output due: a block per whole input block, and with flush the tail's share.
    const int64_t total = int64_t{count} + pendingCount_;
    int64_t due = int64_t{blockLen_} * (total / inBlockLen_);
    const auto tail = static_cast<int32_t>((total % inBlockLen_) / speed_);
    if (flush) due += tail;
    if (capacity < due) {
        capacity = static_cast<int32_t>(std::min<int64_t>(due, std::numeric_limits<int32_t>::max()));
        return false;
    }
    int32_t written = 0;
    int32_t consumed = 0;
    int32_t usedOffset = -1;
    bool firstBlock = true;
    // Pending input is topped up to whole blocks first. The first block stretched takes the splice
    // hint and reports the offset it used; the others search.
    while (pendingCount_ > 0) {
        const int32_t take = std::min(count - consumed, std::max(0, inBlockLen_ - pendingCount_));
        std::copy_n(input + consumed, take, pending_.data() + pendingCount_);
        consumed += take;
        pendingCount_ += take;
        if (pendingCount_ < inBlockLen_) break;
        const int32_t offset = stretchBlock(pending_.data(), output + written, firstBlock ? spliceOffset : -1);
        if (firstBlock) usedOffset = offset;
        firstBlock = false;
        written += blockLen_;
        pendingCount_ -= inBlockLen_;
        std::memmove(pending_.data(), pending_.data() + inBlockLen_, size_t(pendingCount_) * sizeof(int16_t));
    }
    // Whole blocks of the input follow; the rest waits.
    while (count - consumed >= inBlockLen_) {
        const int32_t offset = stretchBlock(input + consumed, output + written, firstBlock ? spliceOffset : -1);
        if (firstBlock) usedOffset = offset;
        firstBlock = false;
        consumed += inBlockLen_;
        written += blockLen_;
    }
    if (consumed < count) {
        std::copy_n(input + consumed, count - consumed, pending_.data() + pendingCount_);
        pendingCount_ += count - consumed;
    }
    // With flush, the tail padded with silence to a block gives its share of that block's output.
    if (flush && pendingCount_ > 0) {
        std::fill(pending_.begin() + pendingCount_, pending_.begin() + inBlockLen_, int16_t{0});
        std::vector<int16_t> scratch(static_cast<size_t>(blockLen_));
        (void)stretchBlock(pending_.data(), scratch.data(), -1);
        std::copy_n(scratch.data(), tail, output + written);
        written += tail;
        pendingCount_ = 0;
    }
    capacity = written;
    spliceOffset = usedOffset;
    return true;
}

int32_t TimeStretcher::stretchBlock(const int16_t* block, int16_t* output, int32_t hint) {
    for (int32_t i = 0; i < inLen_; ++i) inBuf_[i] = block[i];
    int32_t offset = 0;
    if (inLen_ == outLen_) {
        // Speed 1: the block passes, behind whatever a former speed left carried.
        if (carry_ == 0) {
            std::copy_n(block, inLen_, output);
            return 0;
        }
        std::copy_n(inBuf_.data(), inLen_, outBuf_.data() + carry_);
    } else if (inLen_ > outLen_) {
        offset = shorten(hint);
    } else {
        lengthen();
    }
    emit(output);
    return offset;
}

int32_t TimeStretcher::shorten(int32_t hint) {
    double* out = outBuf_.data();
    const double* in = inBuf_.data();
    // Too little material to splice: the block joins the carry.
    if (2 * outLen_ >= inLen_ + carry_) {
        std::copy_n(in, inLen_, out + carry_);
        carry_ += inLen_ - outLen_;
        return 0;
    }
    // The splice offset: the hint, or where the block best matches the carry (the first best wins).
    const int32_t lastOffset = inLen_ - outLen_ - 1;
    int32_t offset = 0;
    if (hint >= 0) {
        offset = std::min(hint, lastOffset);
    } else if (carry_ > 0) {
        // Offsets whose whole carry length lies in the block go through the lanes; a carry longer
        // than the rest of the block (left by a change of speed) is matched over what there is.
        const int32_t offsets = lastOffset + 1;
        const int32_t whole = std::clamp(inLen_ - carry_ + 1, 0, offsets);
        matchWholeCarry(whole);
        for (int32_t o = whole; o < offsets; ++o)
            match_[static_cast<size_t>(o)] = stretchDotProduct(out, in + o, inLen_ - o);
        double best = -std::numeric_limits<double>::infinity();
        for (int32_t o = 0; o < offsets; ++o) {
            if (match_[static_cast<size_t>(o)] > best) {
                best = match_[static_cast<size_t>(o)];
                offset = o;
            }
        }
    }
    // The carry fades out while the block from the offset fades in; the rest of the block follows. (A
    // carry longer than the block after the offset, left by a change of speed, is cut to it.)
    const int32_t fade = std::min(carry_, inLen_ - offset);
    StretchFade weights(carry_);
    for (int32_t k = 0; k < fade; ++k) {
        const double w = weights.next();
        out[k] = w * out[k] + (1 - w) * in[offset + k];
    }
    std::copy(in + offset + fade, in + inLen_, out + fade);
    carry_ = inLen_ - offset - outLen_;
    return offset;
}

void TimeStretcher::matchWholeCarry(int32_t offsets) {
    const double* carry = outBuf_.data();
    const double* in = inBuf_.data();
    const int32_t n = carry_;
    if (offsets == 0) return;
    // Silence on either side: every match is zero, and the first offset is the best.
    const double carrySquares = sumOfSquares(carry, n);
    const double inSquares = sumOfSquares(in, inLen_);
    if (carrySquares == 0 || inSquares == 0) {
        std::fill_n(match_.begin(), offsets, 0.0);
        return;
    }
    // Estimates in float first. The offsets whose estimate lies within twice the error bound of the
    // largest estimate are the only ones whose exact match can be the largest (or equal it): each
    // exact match is within the bound of its estimate. Those are summed in double through the lanes,
    // a group of offsets from each (which keeps every value: each offset's sum adds in the same order
    // on every path); the others are marked as no match.
    for (int32_t k = 0; k < n; ++k) carryFloats_[static_cast<size_t>(k)] = static_cast<float>(carry[k]);
    for (int32_t k = 0; k < inLen_; ++k) inFloats_[static_cast<size_t>(k)] = static_cast<float>(in[k]);
    stretchEstimate(carryFloats_.data(), n, inFloats_.data(), offsets, estimates_.data());
    const float largest = *std::max_element(estimates_.begin(), estimates_.begin() + offsets);
    const double threshold = largest - 2 * estimateErrorBound(n, carrySquares, inSquares);
    for (int32_t o = 0; o < offsets;) {
        if (estimates_[static_cast<size_t>(o)] < threshold) {
            match_[static_cast<size_t>(o)] = -std::numeric_limits<double>::infinity();
            ++o;
            continue;
        }
        // A whole group where there is room for one, moved back from the end if need be.
        const int32_t count = std::min(kOffsetGroup, offsets);
        const int32_t start = std::min(o, offsets - count);
        stretchCorrelate(carry, n, in + start, count, match_.data() + start);
        o = start + count;
    }
}

void TimeStretcher::lengthen() {
    const double* in = inBuf_.data();
    double* out = outBuf_.data();
    // Enough carried to fill the block with this input alone: it is appended.
    if (inLen_ >= outLen_ - carry_) {
        std::copy_n(in, inLen_, out + carry_);
        carry_ += inLen_ - outLen_;
        return;
    }
    // The search start depends on how much the block must grow.
    const double ratio = double(inLen_) / outLen_;
    double start = 0;
    if (ratio >= 0.66) {
        start = outLen_ - inLen_ - carry_;
    } else if (ratio >= 0.61) {
        start = (2.0 * inLen_ - outLen_) / 2;
    } else if (ratio >= 0.55) {
        start = (2.3 * inLen_ - outLen_) / 3;
    } else {
        start = (2.8 * inLen_ - outLen_) / 3.3;
    }
    const int32_t lastLag = std::max(1, inLen_ - 1);
    const int32_t e = std::clamp(static_cast<int32_t>(start), 1, lastLag);
    // The second copy follows one pitch period in, faded over the first one's continuation.
    int32_t lag = bestLag(e, inLen_, inLen_);
    if (sampleRate_ / lag < kStretchLowestPitchHz) lag = e;
    std::copy_n(in, lag, out + carry_);
    int32_t position = carry_ + lag;
    overlapCopy(position, lag);
    carry_ += inLen_ + lag - outLen_;
    // A third copy, searched further on; a period too long is searched again over a shorter range.
    const int32_t t =
        std::clamp(ratio >= 0.55 ? static_cast<int32_t>(e + e / 2.2) : static_cast<int32_t>(e + 0.3 * e), 1, lastLag);
    if (carry_ < 0) {
        lag = bestLag(t, inLen_, inLen_);
        if (sampleRate_ / lag < kStretchLowestPitchHz) {
            const int32_t end = std::min(inLen_, t + inLen_ / 2);
            lag = bestLag(t, end, end);
        }
        position += lag;
        overlapCopy(position, lag);
        carry_ += lag;
    }
    // A fourth copy from a later start, without the pitch rule.
    if (carry_ < 0) {
        const int32_t u = std::clamp(ratio >= 0.55 ? 2 * t : static_cast<int32_t>(1.9 * t), 1, lastLag);
        lag = bestLag(u, inLen_, inLen_);
        position += lag;
        overlapCopy(position, lag);
        carry_ += lag;
    }
    // Speeds near the slowest can still fall short: the block ends in silence.
    if (carry_ < 0) {
        std::fill(out + outLen_ + carry_, out + outLen_, 0.0);
        carry_ = 0;
    }
}

int32_t TimeStretcher::bestLag(int32_t from, int32_t to, int32_t sumEnd) const {
    const double* in = inBuf_.data();
    int32_t best = from;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (int32_t lag = from; lag < to; ++lag) {
        const double value = stretchDotProduct(in + lag, in, sumEnd - lag);
        if (value > bestValue) {
            bestValue = value;
            best = lag;
        }
    }
    return best;
}

void TimeStretcher::overlapCopy(int32_t position, int32_t lag) {
    const double* in = inBuf_.data();
    double* out = outBuf_.data() + position;
    const int32_t overlap = inLen_ - lag;
    if (overlap == 1) {
        out[0] = (in[lag] + in[0]) / 2;
    } else {
        StretchFade weights(overlap);
        for (int32_t k = 0; k < overlap; ++k) {
            const double w = weights.next();
            out[k] = w * in[lag + k] + (1 - w) * in[k];
        }
    }
    std::copy(in + overlap, in + inLen_, out + overlap);
}

void TimeStretcher::emit(int16_t* output) {
    for (int32_t i = 0; i < outLen_; ++i) {
        // Clamped to the symmetric range and truncated toward zero.
        output[i] = static_cast<int16_t>(std::clamp(outBuf_[i], -32767.0, 32767.0));
    }
    std::copy_n(outBuf_.begin() + outLen_, carry_, outBuf_.begin());
}

double StreamStretcher::speedForFactor(int32_t factor) { return factor >= 2 ? double(factor) / (factor - 1) : 1.0; }

int32_t StreamStretcher::process(const int16_t* input, int32_t frames, int32_t channels, int32_t sampleRate,
                                 int32_t factor, std::vector<int16_t>& output) {
    if (factor == 0 && stretchers_.empty()) {
        frames = std::max(frames, 0);
        output.assign(input, input + ptrdiff_t{frames} * (channels == 2 ? 2 : 1));
        return frames;
    }
    return processAtSpeed(input, frames, channels, sampleRate, factor == 0 ? 1.0 : speedForFactor(factor), output);
}

int32_t StreamStretcher::processAtSpeed(const int16_t* input, int32_t frames, int32_t channels, int32_t sampleRate,
                                        double speed, std::vector<int16_t>& output) {
    output.clear();
    channels = channels == 2 ? 2 : 1;
    frames = std::max(frames, 0);
    if (channels != channels_ || sampleRate != sampleRate_ || stretchers_.empty()) {
        channels_ = channels;
        sampleRate_ = sampleRate;
        stretchers_.assign(static_cast<size_t>(channels), TimeStretcher(sampleRate, speed));
    } else {
        for (TimeStretcher& stretcher : stretchers_) stretcher.setSpeed(speed);
    }
    for (int32_t done = 0; done < frames; done += kMaxFramesPerCall) {
        processChunk(input + ptrdiff_t{done} * channels, std::min(kMaxFramesPerCall, frames - done), output);
    }
    return static_cast<int32_t>(output.size()) / channels;
}

void StreamStretcher::processChunk(const int16_t* input, int32_t frames, std::vector<int16_t>& output) {
    const auto count = static_cast<size_t>(frames);
    if (channels_ == 1) {
        mid_.assign(input, input + count);
        int32_t splice = -1;
        const int32_t produced = stretchChannel(stretchers_[0], mid_.data(), frames, midOut_, splice);
        output.insert(output.end(), midOut_.begin(), midOut_.begin() + produced);
        return;
    }
    mid_.resize(count);
    side_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const int32_t left = input[2 * i];
        const int32_t right = input[2 * i + 1];
        mid_[i] = static_cast<int16_t>((left + right) / 2);
        side_[i] = static_cast<int16_t>((left - right) / 2);
    }
    // A block at a time, so that the side is spliced where the mid was in every block and the two
    // stay aligned (and the side needs no search of its own).
    TimeStretcher& mid = stretchers_[0];
    for (int32_t done = 0; done < frames;) {
        const int32_t step = std::clamp(mid.inBlockLength() - mid.pendingCount(), 1, frames - done);
        int32_t splice = -1;
        const int32_t midCount = stretchChannel(mid, mid_.data() + done, step, midOut_, splice);
        const int32_t sideCount = stretchChannel(stretchers_[1], side_.data() + done, step, sideOut_, splice);
        const int32_t produced = std::min(midCount, sideCount);
        const size_t start = output.size();
        output.resize(start + 2 * static_cast<size_t>(produced));
        for (int32_t i = 0; i < produced; ++i) {
            const auto at = static_cast<size_t>(i);
            storeStereo(midOut_[at], sideOut_[at], output.data() + start + 2 * at);
        }
        done += step;
    }
}

void StreamStretcher::storeStereo(int32_t mid, int32_t side, int16_t* out) {
    out[0] = static_cast<int16_t>(std::clamp(mid + side, -32767, 32767));
    out[1] = static_cast<int16_t>(std::clamp(mid - side, -32767, 32767));
}

int32_t StreamStretcher::pendingFrames() const { return stretchers_.empty() ? 0 : stretchers_[0].pendingCount(); }

void StreamStretcher::copyPendingFrames(int16_t* out) const {
    const int32_t frames = pendingFrames();
    if (frames == 0) return;
    const int16_t* mid = stretchers_[0].pendingSamples();
    if (channels_ == 1) {
        std::copy_n(mid, frames, out);
        return;
    }
    // Mid and side are fed the same steps, so both hold the same frames.
    const int16_t* side = stretchers_[1].pendingSamples();
    for (int32_t i = 0; i < frames; ++i) storeStereo(mid[i], side[i], out + 2 * ptrdiff_t{i});
}

int32_t StreamStretcher::stretchChannel(TimeStretcher& stretcher, const int16_t* in, int32_t frames,
                                        std::vector<int16_t>& out, int32_t& spliceOffset) {
    int32_t capacity = static_cast<int32_t>(out.size());
    if (!stretcher.process(in, frames, out.data(), capacity, false, spliceOffset)) {
        out.resize(static_cast<size_t>(capacity));
        (void)stretcher.process(in, frames, out.data(), capacity, false, spliceOffset);
    }
    return capacity;
}

}  // namespace lumio::media
