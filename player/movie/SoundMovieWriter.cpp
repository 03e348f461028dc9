/*
 * Turns MP3 data into movie bytes in two ways: a whole file goes into one tag in a single pass,
 * while a stream goes through a ring that holds bytes back until a frame can be checked. Both
 * declare the sound as 44.1 kHz, so sample counts at other rates are rescaled. The stream writer
 * keeps its ring, sample carry and header flag between calls, so chunks must come in stream order.
 */
#include "player/movie/SoundMovieWriter.h"

#include <algorithm>
#include <climits>

#include "base/geom/SRECT.h"
#include "player/movie/ImageMovieWriter.h"
#include "player/movie/LmvWriter.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

// Frames per second in 8.8 fixed point: 0x0C00 is 12 * 256, so 12.
constexpr uint32_t kSoundMovieRate = 0x0C00;
constexpr int32_t kWrappedSoundRate = 44100;
// MP3, 44 kHz, 16-bit, stereo: how the decoder delivers every MP3 sound.
constexpr uint32_t kMp3SoundFormat = 0x2F;
// Frames of 8408 bits or more are not taken: 1050 bytes of the ring go with them.
constexpr int32_t kLargestFrameBits = 8408;
constexpr int32_t kOversizedFrameDrop = 1050;
constexpr int32_t kStreamMovieSide = 200;
constexpr uint32_t kStreamFrameCount = 1000;
constexpr int32_t kFrameRateOffset = 17;

void writeSoundStreamBlock(LmvWriter& out, int32_t samples, const uint8_t* data, int32_t length) {
    out.beginTag(static_cast<uint16_t>(TagCode::SoundStreamBlock), true);
    out.writeU16(static_cast<uint32_t>(samples));
    out.writeU16(static_cast<uint32_t>(samples));
    out.writeBytes(data, length);
    out.endTag();
}

}  // namespace

std::optional<std::vector<uint8_t>> writeMp3Movie(std::span<const uint8_t> sound, int32_t version, bool forLoader,
                                                  MpegFrameReader reader) {
    const auto length = static_cast<int32_t>(std::min<size_t>(sound.size(), INT32_MAX));
    const int32_t first = findFirstMpegFrame(sound.data(), length, reader);
    const int32_t start = std::max(first, 0);
    uint32_t sampleCount = 0;
    if (first >= 0) {
        MpegFrame frame;
        int64_t samples = 0;
        int32_t firstRate = 0;
        // Hops from header to header and stops at the first invalid one. A header takes 4 bytes,
        // hence the > 3; at is 64-bit so that stepping past the last frame cannot overflow.
        for (int64_t at = first; length - at > 3 && reader(sound.data() + at, frame); at += frame.frameBytes()) {
            if (firstRate == 0) firstRate = frame.sampleRate;
            samples += frame.samplesPerFrame;
        }
        // The first frame's rate stands for the whole sound: 100 frames of 1152 samples at 48000
        // Hz give 115200 * 44100 / 48000 = 105840.
        sampleCount = static_cast<uint32_t>(double(samples) * kWrappedSoundRate / firstRate + 0.5);
    }
    LmvWriter out;
    out.writeFileHeader(generatedMovieVersion(version, forLoader));
    out.writeRect(SRECT{0, 20, 0, 20});
    out.writeU16(kSoundMovieRate);
    out.writeU16(1);
    out.beginTag(static_cast<uint16_t>(TagCode::GeneratedSound), true);
    out.writeU16(kWrappedSoundId);
    out.writeU8(kMp3SoundFormat);
    out.writeU32(sampleCount);
    out.writeU16(0);  // no seek samples
    out.writeBytes(sound.data() + start, length - start);
    out.endTag();
    if (out.failed()) return std::nullopt;
    // The file length is known only once the last tag is closed.
    out.patchU32(4, static_cast<uint32_t>(out.length()));
    return out.take();
}

std::vector<uint8_t> StreamedSoundWriter::write(const uint8_t* data, int32_t length) {
    LmvWriter out;
    bool headerInCall = false;
    int32_t frames = 0;
    double timeMs = 0;
    std::vector<uint8_t> frameBytes;
    for (int32_t offset = 0; offset < length && reader_ != nullptr;) {
        const int32_t slice = std::min(kSliceBytes, length - offset);
        // A slice the ring has no room for is dropped.
        static_cast<void>(ring_.write(data + offset, slice));
        offset += slice;
        const bool moreFollows = offset < length;
        while (ring_.fill() >= 4) {
            uint8_t header[4];
            ring_.peek(header, 0, 4);
            MpegFrame frame;
            if (header[0] != 0xFF || !reader_(header, frame)) {
                // No frame starts here: drop one byte and try again at the next.
                ring_.read(nullptr, 1, true);
                continue;
            }
            const int32_t frameLength = frame.frameBytes();
            const int32_t fill = ring_.fill();
            // While slices of this call remain, a frame waits for the 4 bytes after it. On the
            // last slice a 417-byte frame is taken at a fill of exactly 417, waits for another
            // call at 418 to 420, and is checked against its successor from 421 on.
            if (frameLength > fill || (moreFollows && frameLength + 4 > fill)) break;
            if (frame.frameBits >= kLargestFrameBits) {
                ring_.read(nullptr, kOversizedFrameDrop, true);
                break;
            }
            if (frameLength + 4 <= fill) {
                // The frame counts only when another valid header follows it.
                ring_.peek(header, frameLength, 4);
                MpegFrame next;
                if (header[0] != 0xFF || !reader_(header, next)) {
                    ring_.read(nullptr, 1, true);
                    continue;
                }
            } else if (frameLength != fill) {
                break;
            }
            frameBytes.resize(static_cast<size_t>(frameLength));
            ring_.read(frameBytes.data(), frameLength, true);
            // The remainder of each division goes into the next frame, so rounding never adds up.
            // At 48000 Hz 1152 samples scale to 1058.4: the first two frames write 1058 (carry
            // 19200, then 38400), the third 1059 (carry 9600).
            const int64_t scaled = int64_t{sampleCarry_} + int64_t{frame.samplesPerFrame} * kWrappedSoundRate;
            const auto samples = static_cast<int32_t>(scaled / frame.sampleRate);
            sampleCarry_ = static_cast<int32_t>(scaled % frame.sampleRate);
            const bool firstFrame = !headerWritten_;
            if (firstFrame) {
                frameCount_ = 0;
                out.writeFileHeader(version_ == 8 || version_ == 7 ? version_ : 6);
                out.writeRect(SRECT{0, kStreamMovieSide, 0, kStreamMovieSide});
                out.writeU16(kSoundMovieRate);
                out.writeU16(kStreamFrameCount);
                out.beginTag(static_cast<uint16_t>(TagCode::SoundStreamHead), true);
                out.writeU8(kMp3SoundFormat);
                out.writeU8(kMp3SoundFormat);
                out.writeU16(static_cast<uint32_t>(samples));
                out.writeU16(0);  // no latency seek
                out.endTag();
                headerInCall = true;
            }
            out.beginTag(static_cast<uint16_t>(TagCode::ShowFrame), false);
            out.endTag();
            if (firstFrame && frameLength > 0) {
                // The first frame's sound is preceded by a block of zero bytes of the same length
                // and sample count.
                const std::vector<uint8_t> silence(static_cast<size_t>(frameLength), 0);
                writeSoundStreamBlock(out, samples, silence.data(), frameLength);
            }
            writeSoundStreamBlock(out, samples, frameBytes.data(), frameLength);
            headerWritten_ = true;
            ++frameCount_;
            ++frames;
            timeMs += frame.durationMs;
        }
    }
    totalTimeMs_ += timeMs;
    if (frames > 0) frameIntervalMs_ = timeMs / frames;
    // Only the call that wrote the header still has it in out, so the rate comes from this call's
    // frames alone: at 26.12 ms each, 1000 / 26.12 gives 38, stored as 38 * 256.
    if (headerInCall && timeMs > 0) {
        const auto rate = static_cast<uint32_t>(frames * 1000 / timeMs) & 0xFF;
        out.patchU16(kFrameRateOffset, rate * 256);
    }
    if (out.failed()) return {};
    return out.take();
}

}  // namespace lumio
