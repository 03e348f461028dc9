#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "player/movie/ByteRing.h"
#include "player/movie/sound/MpegFrame.h"

namespace lumio {

// The character id of a wrapped sound in its movie.
inline constexpr uint16_t kWrappedSoundId = 1;

// The movie the engine parses in place of an MP3 file loaded whole: a GeneratedSound tag defines sound
// 1 as 44.1 kHz 16-bit stereo MP3 data from the first frame on (findFirstMpegFrame), its sample count
// that of the consecutive valid frames scaled to 44.1 kHz. Without a first frame the whole data goes in
// with a count of 0. No ShowFrame and no End tag. None when the movie would pass 2^31 - 1 bytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> writeMp3Movie(std::span<const uint8_t> sound, int32_t version,
                                                                bool forLoader, MpegFrameReader reader);

// The movie of a streamed MP3 load, written piece by piece as the data arrives: each complete frame
// becomes a frame of the movie holding one SoundStreamBlock. The first piece starts with the file
// header (length 0: the movie is never patched; the loading movie appends each piece to its buffer),
// the movie header and a SoundStreamHead. The input waits in a ring of kRingBytes, so at most that much
// undecoded data is kept.
class StreamedSoundWriter {
public:
    static constexpr int32_t kRingBytes = 10000;
    static constexpr int32_t kSliceBytes = 5000;

    // version picks the movie's version (8 and 7 are kept, anything else is 6).
    StreamedSoundWriter(int32_t version, MpegFrameReader reader) : version_(version), reader_(reader) {}

    // One chunk of the stream; answers the movie bytes of the frames it completed (empty when none).
    [[nodiscard]] std::vector<uint8_t> write(const uint8_t* data, int32_t length);

    // The movie's frames so far, and the milliseconds of sound they hold.
    [[nodiscard]] int32_t frameCount() const { return frameCount_; }
    [[nodiscard]] double totalTimeMs() const { return totalTimeMs_; }
    // Milliseconds per MP3 frame: of the last call that wrote frames (0 before any).
    [[nodiscard]] double frameIntervalMs() const { return frameIntervalMs_; }

private:
    int32_t version_;
    MpegFrameReader reader_;
    ByteRing ring_{kRingBytes};
    bool headerWritten_ = false;
    int32_t sampleCarry_ = 0;
    int32_t frameCount_ = 0;
    double totalTimeMs_ = 0;
    double frameIntervalMs_ = 0;
};

}  // namespace lumio
