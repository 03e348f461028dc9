#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumio::media {

// Changes the duration of a mono 16-bit signal without changing its pitch. Input is taken in blocks of
// inBlockLen samples, and each yields blockLen output samples (inBlockLen = blockLen x speed). Faster
// than 1, stretches are spliced out where the waveform matches the tail carried from the previous
// block (overlap-add with a raised-cosine cross-fade); slower than 1, pitch periods found by
// autocorrelation are repeated; at 1 the signal passes through. Input that does not fill a block
// waits for the next call.
class TimeStretcher {
public:
    static constexpr int32_t kMaxInBlock = 3000;
    static constexpr int32_t kMaxOutBuffer = 6000;
    // The lengthening search needs its start positive: slower speeds are raised to this.
    static constexpr double kMinSpeed = 0.37;

    TimeStretcher(int32_t sampleRate, double speed);

    // Starts over at the rate and speed: nothing pending, nothing carried.
    void configure(int32_t sampleRate, double speed);
    // A new speed; pending input survives, and a slower speed stretches it on the next call.
    void setSpeed(double speed);

    // Stretches count samples into output. capacity holds the room of output on entry and the samples
    // written on return; when the room is short it is set to what is needed, nothing is consumed and
    // the answer is false. flush also stretches the pending tail (padded with silence) to its share of
    // output. spliceOffset is a hint for the first block the call stretches (-1 for none: it
    // searches) and holds the offset that block used on return, or -1 when no block was stretched.
    [[nodiscard]] bool process(const int16_t* input, int32_t count, int16_t* output, int32_t& capacity, bool flush,
                               int32_t& spliceOffset);

    // Output samples per block for a sample rate.
    [[nodiscard]] static int32_t blockLengthFor(int32_t sampleRate);

    [[nodiscard]] int32_t blockLength() const { return blockLen_; }
    [[nodiscard]] int32_t inBlockLength() const { return inBlockLen_; }
    [[nodiscard]] int32_t pendingCount() const { return pendingCount_; }
    // The pendingCount input samples that wait for a whole block.
    [[nodiscard]] const int16_t* pendingSamples() const { return pending_.data(); }
    [[nodiscard]] double speed() const { return speed_; }
    [[nodiscard]] int32_t sampleRate() const { return sampleRate_; }

private:
    void applySpeed(double speed);
    void setBlockSizes(int32_t outLen, int32_t inLen);
    // Stretches one block of inLen_ samples into outLen_ samples; answers the splice offset it used.
    int32_t stretchBlock(const int16_t* block, int16_t* output, int32_t hint);
    int32_t shorten(int32_t hint);
    // match_[o] for the first offsets offsets, at each of which the whole carry lies in the block: the
    // carry's sum of products with the block from o, in double, where it may be the largest; no match
    // (minus infinity) where it cannot be, as a float estimate first shows.
    void matchWholeCarry(int32_t offsets);
    void lengthen();
    // The lag in [from, to) whose autocorrelation over sumEnd - lag products is largest (from when the
    // range is empty); sumEnd is inLen_ for the whole block.
    [[nodiscard]] int32_t bestLag(int32_t from, int32_t to, int32_t sumEnd) const;
    // Writes a copy of the block at position, its first inLen_ - lag samples faded in over the previous
    // copy's continuation (the block from lag on).
    void overlapCopy(int32_t position, int32_t lag);
    // The first outLen_ samples of outBuf_ as 16-bit samples; the carry after them moves to the front.
    void emit(int16_t* output);

    int32_t sampleRate_ = 8000;
    int32_t outLen_ = 0;
    int32_t inLen_ = 0;
    int32_t carry_ = 0;
    std::vector<double> inBuf_;
    std::vector<double> outBuf_;
    // The splice search's match at each offset, and the float copies of the carry and the block and
    // the estimates its first pass works with.
    std::vector<double> match_;
    std::vector<float> carryFloats_;
    std::vector<float> inFloats_;
    std::vector<float> estimates_;
    std::vector<int16_t> pending_;
    double speed_ = 1;
    int32_t pendingCount_ = 0;
    int32_t blockLen_ = 0;
    int32_t inBlockLen_ = 0;
};

// Stream audio played faster for a catch-up factor a: speed a / (a - 1) for a of 2 or more, 1 for a
// of 1; a of 0 passes audio untouched unless a stretcher already runs, which then runs at speed 1.
// Mono goes through one stretcher; stereo as mid (L + R) / 2 and side (L - R) / 2 through two, the
// side spliced where the mid was in every block, and is recombined clamped to 16 bits. A new rate or channel count
// starts the stretchers over.
class StreamStretcher {
public:
    static constexpr int32_t kMaxFramesPerCall = 4096;

    [[nodiscard]] static double speedForFactor(int32_t factor);

    // Stretches frames interleaved frames of input into output (resized to what is produced) and
    // answers the frames produced; the input is taken kMaxFramesPerCall frames at a time.
    int32_t process(const int16_t* input, int32_t frames, int32_t channels, int32_t sampleRate, int32_t factor,
                    std::vector<int16_t>& output);
    // The same at a speed of the caller's choosing (slower ones too).
    int32_t processAtSpeed(const int16_t* input, int32_t frames, int32_t channels, int32_t sampleRate, double speed,
                           std::vector<int16_t>& output);

    [[nodiscard]] bool active() const { return !stretchers_.empty(); }
    // Input frames held back until they fill a block (0 before the first stretch).
    [[nodiscard]] int32_t pendingFrames() const;
    // Writes the pending frames interleaved, stereo rebuilt from mid and side as the output is.
    void copyPendingFrames(int16_t* out) const;

private:
    // One turn of at most kMaxFramesPerCall frames, appended to output.
    void processChunk(const int16_t* input, int32_t frames, std::vector<int16_t>& output);
    // Runs one stretcher over its channel's samples into out; answers the samples produced.
    static int32_t stretchChannel(TimeStretcher& stretcher, const int16_t* in, int32_t frames,
                                  std::vector<int16_t>& out, int32_t& spliceOffset);
    // Left and right from mid and side, each clamped to 16 bits.
    static void storeStereo(int32_t mid, int32_t side, int16_t* out);

    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    std::vector<TimeStretcher> stretchers_;
    std::vector<int16_t> mid_;
    std::vector<int16_t> side_;
    std::vector<int16_t> midOut_;
    std::vector<int16_t> sideOut_;
};

}  // namespace lumio::media
