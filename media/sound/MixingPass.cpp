/*
 * Fills one output buffer from the playing channels. The mix decodes each channel that is ready
 * into a scratch buffer by the script, stream or timeline path, then fades in a new sound,
 * converts to the output format, applies envelope and transform, and sums the results. The paths
 * advance the channel's own position and flag a finished channel for a later reap instead of
 * removing it. Scratch buffers start out silent, so a path that stops early needs no cleanup, and
 * they have the output's size, so conversion can widen the samples in place.
 */
#include "media/sound/MixingPass.h"

#include <algorithm>
#include <cstring>

#include "media/codecs/SoundDefinition.h"
#include "media/sound/GeneratedSoundDecompressor.h"
#include "media/sound/SoundMix.h"
#include "media/sound/SoundPlayer.h"

namespace lumio::media {

namespace mixing {

namespace {

// The sum is taken in 32 bits, since two loud samples overflow 16.
int16_t average16(int16_t a, int16_t b) { return static_cast<int16_t>((int32_t{a} + b) / 2); }
uint8_t average8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((uint32_t{a} + b) >> 1); }

// Doubles frames frames of Sample x channels in place from the end; before answers the frame that
// precedes the first one.
template <typename Sample, typename Average>
void doubleRate(Sample* samples, int32_t frames, int32_t channels, const Sample* before, Average average) {
    // Frame k lands in frames 2k and 2k + 1, so going backwards overwrites no frame still to be
    // read. With 0 before them, 10 and 20 become 5, 10, 15, 20: the midpoint first, then the frame
    // itself.
    for (int32_t k = frames - 1; k >= 0; --k) {
        for (int32_t c = channels - 1; c >= 0; --c) {
            const Sample current = samples[k * channels + c];
            const Sample previous = k > 0 ? samples[(k - 1) * channels + c] : before[c];
            samples[(2 * k + 1) * channels + c] = current;
            samples[2 * k * channels + c] = average(previous, current);
        }
    }
}

// Levels carry 15 extra fraction bits for the slopes. Once these are shifted off, 32768 leaves a
// sample as it is and 16384 turns 1000 into 500.
int16_t scaled16(int16_t sample, int64_t level) { return static_cast<int16_t>((sample * (level >> 15)) >> 15); }
uint8_t scaled8(uint8_t sample, int64_t level) {
    // Unsigned samples rest at 128, so the scaling is done around that midpoint.
    return static_cast<uint8_t>((((int64_t{sample} - 128) * (level >> 15)) >> 15) + 128);
}

// Scales count frames with levels starting at left and right and growing by the slopes per frame.
void scaleFrames(uint32_t format, uint8_t* samples, int32_t count, int64_t left, int64_t right, int64_t leftSlope,
                 int64_t rightSlope) {
    const bool stereo = (format & 1) != 0;
    const bool sixteen = (format & 2) != 0;
    if (!stereo) {
        // A mono sample has one level, the mean of left and right.
        left = (left + right) / 2;
        leftSlope = (leftSlope + rightSlope) / 2;
    }
    auto* wide = reinterpret_cast<int16_t*>(samples);
    for (int32_t i = 0; i < count; ++i) {
        if (sixteen) {
            wide[stereo ? 2 * i : i] = scaled16(wide[stereo ? 2 * i : i], left);
            if (stereo) wide[2 * i + 1] = scaled16(wide[2 * i + 1], right);
        } else {
            samples[stereo ? 2 * i : i] = scaled8(samples[stereo ? 2 * i : i], left);
            if (stereo) samples[2 * i + 1] = scaled8(samples[2 * i + 1], right);
        }
        left += leftSlope;
        right += rightSlope;
    }
}

}  // namespace

// Works through the samples in runs of constant slope. Point positions are in 44.1 kHz frames
// while the samples are at the format's own rate, so distances are shifted down and progress is
// shifted back up. The points must be in ascending order, as passed ones are not looked at again.
void applyEnvelope(uint32_t format, uint8_t* samples, int32_t frames44, int32_t startPos44,
                   std::span<const EnvelopePoint> points) {
    if (points.empty()) return;
    const int32_t shift = SoundDefinition::rateShiftOf(format);
    const int32_t bytesPerFrame = SoundDefinition::bytesPerFrameOf(format);
    int32_t frames = frames44 >> shift;
    int64_t pos = startPos44;
    size_t next = 0;
    while (frames > 0) {
        // The first point after pos (the search only moves forward).
        while (next < points.size() && points[next].pos44 <= pos) ++next;
        if (next == 0 || next == points.size()) {
            // Before the first point its levels hold until it comes; after the last, to the end.
            const EnvelopePoint& held = next == 0 ? points.front() : points.back();
            // At least one frame per step, or a point closer than one source frame would stall the
            // loop: at shift 2 a gap of 3 rounds down to 0.
            const int32_t step = next == 0 ? static_cast<int32_t>(std::clamp<int64_t>((held.pos44 - pos) >> shift, 1, frames)) : frames;
            scaleFrames(format, samples, step, int64_t{held.left} << 15, int64_t{held.right} << 15, 0, 0);
            samples += static_cast<size_t>(step) * bytesPerFrame;
            frames -= step;
            pos += int64_t{step} << shift;
            continue;
        }
        const EnvelopePoint& p = points[next - 1];
        const EnvelopePoint& q = points[next];
        const int64_t span = (int64_t{q.pos44} - p.pos44) >> shift;
        // Two points within one source frame have a span of 0 and must not be divided by.
        // Otherwise, from level 0 at 0 to 32768 at 1024 with shift 1, the span is 512 and the
        // level grows by 64 a frame.
        const int64_t leftSlope = span != 0 ? ((int64_t{q.left} - p.left) << 15) / span : 0;
        const int64_t rightSlope = span != 0 ? ((int64_t{q.right} - p.right) << 15) / span : 0;
        // A run may begin between two points, so the level is first brought up to pos. In the
        // example above, position 256 is offset 128 and starts at level 8192.
        const int64_t offset = (pos >> shift) - (int64_t{p.pos44} >> shift);
        const int64_t left = (int64_t{p.left} << 15) + leftSlope * offset;
        const int64_t right = (int64_t{p.right} << 15) + rightSlope * offset;
        const auto step = static_cast<int32_t>(std::clamp<int64_t>((q.pos44 - pos) >> shift, 1, frames));
        scaleFrames(format, samples, step, left, right, leftSlope, rightSlope);
        samples += static_cast<size_t>(step) * bytesPerFrame;
        frames -= step;
        pos += int64_t{step} << shift;
    }
}

// Rate, depth and channels are converted in that order, all in place, so samples must have room
// for the finished 16-bit stereo frames at 44.1 kHz and not just for the frames passed in.
void convertToOutput(CSoundChannel& channel, uint8_t* samples, int32_t frames) {
    const uint32_t format = channel.definition->format & 0xF;
    if (format == kMixOutputFormat || frames <= 0) return;
    const int32_t bytesPerFrame = SoundDefinition::bytesPerFrameOf(format);
    const int32_t channels = (format & 1) != 0 ? 2 : 1;
    const bool sixteen = (format & 2) != 0;
    std::array<uint8_t, 4> last{};
    // Saved before the doublings overwrite it; the next buffer interpolates from this frame, which
    // avoids a step at the seam.
    std::memcpy(last.data(), samples + static_cast<size_t>(frames - 1) * bytesPerFrame, static_cast<size_t>(bytesPerFrame));
    // A first buffer has no predecessor, so its own first frame stands in and the sound does not
    // slide in from zero.
    if (!channel.havePrevFrame) {
        std::memcpy(channel.prevFrame.data(), samples, static_cast<size_t>(bytesPerFrame));
        channel.havePrevFrame = true;
    }
    // Rate, by doublings up to 44.1 kHz.
    for (int32_t shift = SoundDefinition::rateShiftOf(format); shift > 0; --shift) {
        if (sixteen) {
            int16_t before[2];
            // The same previous frame serves every doubling, because a doubled run still ends in
            // its source's last frame.
            std::memcpy(before, channel.prevFrame.data(), static_cast<size_t>(bytesPerFrame));
            doubleRate(reinterpret_cast<int16_t*>(samples), frames, channels, before, average16);
        } else {
            doubleRate(samples, frames, channels, channel.prevFrame.data(), average8);
        }
        frames *= 2;
    }
    // Depth: unsigned 8-bit to signed 16-bit, from the end.
    auto* wide = reinterpret_cast<int16_t*>(samples);
    if (!sixteen) {
        for (int32_t i = frames * channels - 1; i >= 0; --i) {
            // Flipping the top bit moves the midpoint to zero: 128 becomes 0, 0 becomes -32768 and
            // 255 becomes 32512.
            wide[i] = static_cast<int16_t>((uint16_t(samples[i]) << 8) ^ 0x8000);
        }
    }
    // Channels: mono to stereo duplicates each sample.
    if (channels == 1) {
        // Backwards again, since sample i spreads to 2i and 2i + 1.
        for (int32_t i = frames - 1; i >= 0; --i) wide[2 * i] = wide[2 * i + 1] = wide[i];
    }
    channel.prevFrame = last;
}

// Sums in chunks of the accumulator's size, which must not be zero or the loop would not advance.
void sumChannels(std::span<int16_t* const> buffers, int16_t* output, int32_t samples, std::span<int32_t> accumulator) {
    if (buffers.empty()) {
        std::fill_n(output, samples, int16_t{0});
        return;
    }
    if (buffers.size() == 1) {
        std::copy_n(buffers[0], samples, output);
        return;
    }
    const auto chunk = static_cast<int32_t>(accumulator.size());
    for (int32_t start = 0; start < samples; start += chunk) {
        const int32_t count = std::min(chunk, samples - start);
        std::fill_n(accumulator.begin(), count, 0);
        for (int16_t* const buffer : buffers) {
            for (int32_t i = 0; i < count; ++i) accumulator[static_cast<size_t>(i)] += buffer[start + i];
        }
        for (int32_t i = 0; i < count; ++i) {
            // Clamped only after all channels are added: 30000 + 20000 - 25000 gives 25000, where
            // clamping on the way would give 7767.
            output[start + i] = static_cast<int16_t>(std::clamp(accumulator[static_cast<size_t>(i)], -32768, 32767));
        }
    }
}

}  // namespace mixing

namespace {

// The script path: decodes up to frames frames from the channel's position, looping and completing
// at the end; answers nothing, the rest of the buffer stays silent.
void renderScriptChannel(CSoundChannel& channel, uint8_t* write, int32_t frames, int32_t bufferIndex, bool& needsReap) {
    SoundDefinition& definition = *channel.definition;
    const int32_t shift = definition.rateShift();
    const int32_t bytesPerFrame = definition.bytesPerFrame();
    // What is counted here is added to the play position once the device reports this buffer as
    // heard.
    int32_t& heard = channel.bufferSamples[static_cast<size_t>(bufferIndex)];
    heard = 0;
    while (frames > 0) {
        const int32_t wanted = std::min(frames, channel.endPosition - channel.position);
        // A position past the end leaves the rest silent; one exactly at the end goes on to the
        // end handling below.
        if (wanted < 0) break;
        const bool waiting = definition.underrun && !definition.complete;
        // While an underrun is marked and the data is incomplete, the decoder is not asked at all.
        const int32_t got = wanted == 0 || waiting ? 0 : channel.decompressor->decompress(reinterpret_cast<int16_t*>(write), wanted);
        const int32_t status = channel.decompressor->status();
        if (got == 0 && (status == 3 || status == 4)) break;
        // Counted in 44.1 kHz frames: 1000 frames at shift 1 count as 2000.
        heard += got << shift;
        // What was decoded stays in the buffer, also when the end came before the frames asked for.
        channel.position += got;
        frames -= got;
        write += static_cast<size_t>(got) * bytesPerFrame;
        // A full request goes round again; if it reached the end, the next wanted is 0 and the
        // loop or the end is handled then.
        if (wanted > 0 && got >= wanted) continue;
        if (!definition.complete) {
            // Still loading and the decoder ran dry: the missing frames are silence.
            definition.underrun = true;
            // These frames move neither the position nor the heard count, so the sound resumes
            // where it stopped and the script position does not run ahead.
            const int32_t missing = wanted - got;
            write += static_cast<size_t>(missing) * bytesPerFrame;
            frames -= missing;
            continue;
        }
        // The end of this play: the next loop, or the end of the sound.
        if (--channel.loopsLeft >= 1) {
            if (channel.priority >= 10) {
                // This also clears the count behind heard, so frames decoded later in this buffer
                // belong to the new play alone. Channels of lower priority keep adding up across
                // loops.
                channel.bufferSamples = {};
                channel.playedSamples = 0;
                channel.lastBufferSamples = 0;
            }
            channel.position = channel.inPoint >> shift;
            channel.decompressor->attach(&definition, true, false);
            // Decoding without a destination brings the decoder to the in point, so that it agrees
            // with the position set above.
            channel.decompressor->decompress(nullptr, channel.position);
            continue;
        }
        if (definition.formatCode() == SoundDefinition::kGenerated) {
            auto* generator = dynamic_cast<GeneratedSoundDecompressor*>(channel.decompressor.get());
            // A generated sound that ran out is over only when its script has ended it; until then
            // the channel stays in the list.
            if (generator == nullptr || !generator->ended()) break;
        }
        channel.completed = true;
        channel.stopRequested = true;
        needsReap = true;
        break;
    }
}

// The timeline path: event sounds of movie timelines, which loop without reporting positions.
void renderTimelineChannel(CSoundChannel& channel, uint8_t* write, int32_t frames, bool& needsReap) {
    SoundDefinition& definition = *channel.definition;
    const int32_t shift = definition.rateShift();
    while (frames > 0) {
        const int32_t wanted = std::min(frames, channel.endPosition - channel.position);
        if (wanted < 0) break;
        if (wanted == 0) {
            // As in the script path the count includes the current play, but the end is not marked
            // as completed.
            if (--channel.loopsLeft < 1) {
                channel.stopRequested = true;
                needsReap = true;
                break;
            }
            channel.position = channel.inPoint >> shift;
            channel.decompressor->attach(&definition, true, false);
            channel.decompressor->decompress(nullptr, channel.position);
            continue;
        }
        (void)channel.decompressor->decompress(reinterpret_cast<int16_t*>(write), wanted);
        write += static_cast<size_t>(wanted) * definition.bytesPerFrame();
        // Advances by the frames asked for, whatever the decoder gave. A decoder that falls short
        // leaves silence and the play still reaches its end.
        channel.position += wanted;
        frames -= wanted;
    }
}

// The stream path: a timeline's stream decodes the blocks its feeder handed over and asks for the
// next frame's whenever they run out; while the feeder has nothing yet the rest stays silent. A frame
// without a block is a gap: what the decoder held back plays, else a frame of silence.
void decodeStreamFrames(CSoundChannel& channel, uint8_t* write, int32_t frames, bool& needsReap) {
    const SoundDefinition& definition = *channel.definition;
    const int32_t bytesPerFrame = definition.bytesPerFrame();
    // At least 1, so that an empty frame moves the loop forward even when the definition gives no
    // block size.
    const int32_t frameSamples = std::max(definition.samplesPerBlock, 1);
    while (frames > 0) {
        const int32_t got = channel.decompressor->decompress(reinterpret_cast<int16_t*>(write), frames);
        channel.position += got;
        frames -= got;
        write += static_cast<size_t>(got) * bytesPerFrame;
        // The feeder is asked only when the decoder has nothing more to give, so no block is
        // attached over one still playing.
        if (frames == 0 || got > 0) continue;
        // Tested after the decoder was asked once more, so frames it still held are heard before
        // the channel stops.
        if (channel.streamEnded) {
            channel.stopRequested = true;
            needsReap = true;
            return;
        }
        switch (channel.feedStream(channel)) {
        case StreamFeed::Block: break;
        case StreamFeed::EmptyFrame: {
            // The frame the decoder held back plays out; a frame with nothing at all is silence.
            const int32_t length = std::min(frames, frameSamples);
            int32_t played = channel.decompressor->decompress(reinterpret_cast<int16_t*>(write), length);
            if (played == 0) played = length;
            // The gap moves the position even when it is silent, which keeps the stream in step
            // with its timeline.
            channel.position += played;
            frames -= played;
            write += static_cast<size_t>(played) * bytesPerFrame;
            break;
        }
        case StreamFeed::Ended: channel.streamEnded = true; break;
        // The position stays put, so this silence is not counted as heard.
        case StreamFeed::Waiting: return;
        }
    }
}

// The stream's frames in this buffer count as heard when the device reports it (what paces the
// timeline); silence while the feeder waits does not count.
void renderStreamChannel(CSoundChannel& channel, uint8_t* write, int32_t frames, int32_t bufferIndex, bool& needsReap) {
    const int32_t start = channel.position;
    decodeStreamFrames(channel, write, frames, needsReap);
    // Taken from the position's advance, so silent gap frames are included, converted to 44.1 kHz
    // frames.
    channel.bufferSamples[static_cast<size_t>(bufferIndex)] = (channel.position - start) << channel.definition->rateShift();
}

}  // namespace

void SoundMix::mix(int32_t bufferIndex) {
    std::array<int16_t*, kMaxChannels> filled{};
    size_t filledCount = 0;
    bool allWaiting = true;
    const auto bufferSamples = static_cast<size_t>(bufferFrames44_) * 2;
    for (const auto& held : channels_) {
        CSoundChannel& channel = *held;
        if (channel.deferredStart) {
            // A sound waiting for its data is not mixed, but it keeps the pass from counting as
            // idle.
            allWaiting = false;
            continue;
        }
        if (channel.stopRequested || channel.definition == nullptr || channel.decompressor == nullptr) continue;
        // A paused player's channels keep their position and, unlike deferred ones, do not hold
        // off idleness.
        if (channel.player != nullptr && channel.player->soundPaused()) continue;
        allWaiting = false;
        // A buffer of its own while there are any; past 32 channels the rest advance unheard.
        const bool heard = filledCount < kMaxChannels;
        // The entry after the last regular one is shared by the surplus channels, whose samples
        // are decoded and then discarded.
        std::vector<int16_t>& scratch = scratch_[heard ? filledCount : kMaxChannels];
        if (scratch.size() != bufferSamples) scratch.assign(bufferSamples, 0);
        auto* bytes = reinterpret_cast<uint8_t*>(scratch.data());
        const SoundDefinition& definition = *channel.definition;
        const uint32_t format = definition.format & 0xF;
        // Silence in the source format: 128 for unsigned 8-bit samples, 0 for 16-bit ones. The
        // render paths skip over missing frames and rely on this fill.
        std::memset(bytes, definition.sixteenBit() ? 0 : 128, scratch.size() * 2);
        const int32_t frames = bufferFrames44_ >> definition.rateShift();
        if (channel.scriptChannel != nullptr) {
            renderScriptChannel(channel, bytes, frames, bufferIndex, needsReap_);
        } else if (channel.feedStream) {
            renderStreamChannel(channel, bytes, frames, bufferIndex, needsReap_);
        } else {
            renderTimelineChannel(channel, bytes, frames, needsReap_);
        }
        if (!heard) continue;
        // Muting comes after decoding, so a muted sound still advances and can end.
        if (channel.player != nullptr && channel.player->soundMuted()) {
            std::memset(bytes, definition.sixteenBit() ? 0 : 128, static_cast<size_t>(frames) * definition.bytesPerFrame());
        }
        if (channel.fadeIn) {
            channel.fadeIn = false;
            // The rise takes a quarter of a second or one buffer, whichever is shorter, because
            // the fade is applied to this buffer alone: with 8192 frames it reaches full level at
            // the buffer's end.
            const EnvelopePoint ramp[2] = {{0, 0, 0}, {static_cast<uint32_t>(std::min(bufferFrames44_, 11025)), 32768, 32768}};
            mixing::applyEnvelope(format, bytes, bufferFrames44_, 0, ramp);
        }
        mixing::convertToOutput(channel, bytes, frames);
        if (channel.envelopeCount > 0) {
            // By now the samples are in the output format, so that format is passed and not the
            // definition's.
            mixing::applyEnvelope(outputFormat_, bytes, bufferFrames44_, channel.envelopeClock,
                                  std::span(channel.envelope.data(), static_cast<size_t>(channel.envelopeCount)));
            // The clock moves by whole buffers, even when the channel decoded fewer frames, and
            // the loops above do not turn it back.
            channel.envelopeClock += bufferFrames44_;
        }
        const SoundXform global = channel.player != nullptr ? channel.player->globalTransform() : SoundXform{};
        const SoundXform xform = channel.transform ? SoundXform::concat(global, *channel.transform) : global;
        SoundXform::apply(scratch.data(), bufferFrames44_, outputFormat_, xform);
        if (channel.peakRequested) {
            int16_t lows[2] = {32767, 32767};
            int16_t highs[2] = {-32768, -32768};
            // Samples alternate left and right, so the index's low bit picks the side. The peak is
            // the distance from lowest to highest after the transforms: -1000 and 3000 give 4000.
            for (size_t i = 0; i < scratch.size(); ++i) {
                lows[i & 1] = std::min(lows[i & 1], scratch[i]);
                highs[i & 1] = std::max(highs[i & 1], scratch[i]);
            }
            channel.leftPeak = highs[0] - lows[0];
            channel.rightPeak = highs[1] - lows[1];
        }
        filled[filledCount++] = scratch.data();
    }

    std::vector<int16_t>& output = buffers_[static_cast<size_t>(bufferIndex)];
    // With no channel filled this writes silence, so the buffer's previous contents are not played
    // again.
    mixing::sumChannels(std::span(filled.data(), filledCount), output.data(), static_cast<int32_t>(output.size()), accumulator_);
    if (captureOn_) {
        const size_t frames = output.size() / 2;
        for (size_t i = 0; i < kSpectrumFrames; ++i) {
            // A buffer shorter than the spectrum window is padded with zeros.
            spectrumLeft_[i] = i < frames && filledCount > 0 ? output[2 * i] : int16_t{0};
            spectrumRight_[i] = i < frames && filledCount > 0 ? output[2 * i + 1] : int16_t{0};
        }
    }
    // Counts idle passes in a row; an empty list is idle too, and one active or deferred channel
    // sets it back to 0.
    idlePasses_ = allWaiting ? idlePasses_ + 1 : 0;
}

}  // namespace lumio::media
