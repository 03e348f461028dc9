#pragma once

// An MP3 stream for the tests of the audio decoders: a stereo 44.1 kHz tone made by sox and encoded by
// lame, cut into its frames as a stream carries them, with the PCM the MP3 decompressor makes of
// the whole file.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "media/codecs/Mp3Decompressor.h"
#include "media/codecs/MpegFrameProbe.h"
#include "media/codecs/SoundDefinition.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media::testing {

struct Mp3Stream {
    std::vector<uint8_t> file;
    std::vector<std::vector<uint8_t>> frames;
    // 16-bit stereo samples, as bytes.
    std::vector<uint8_t> pcm;
};

// The stream's sound format with the flags of 44.1 kHz stereo 16-bit, and its tag header byte.
inline constexpr uint32_t kMp3StereoFormat = 32 | 15;
inline constexpr uint8_t kMp3StereoHeader = 0x2F;

inline Mp3Stream makeMp3Stream(const ScratchFolder& folder, const char* seconds) {
    Mp3Stream stream;
    if (!folder.run(std::string("sox -V1 -R -n -r 44100 -b 16 -c 2 tone.wav synth ") + seconds +
                    " sine 440 sine 660 vol 0.5 && lame --quiet -t --noreplaygain -b 128 tone.wav tone.mp3")) {
        return stream;
    }
    stream.file = folder.bytes("tone.mp3");
    const std::vector<uint8_t>& mp3 = stream.file;
    MpegFrameInfo info;
    for (size_t at = 0; at + 4 <= mp3.size() && probeMpegFrame(mp3.data() + at, info);) {
        const size_t length = std::min(size_t(info.frameBits / 8), mp3.size() - at);
        stream.frames.emplace_back(mp3.begin() + ptrdiff_t(at), mp3.begin() + ptrdiff_t(at + length));
        at += length;
    }
    SoundDefinition whole;
    whole.format = kMp3StereoFormat;
    whole.data = mp3.data();
    whole.dataLength = int32_t(mp3.size());
    Mp3Decompressor decompressor;
    decompressor.attach(&whole, true, true);
    std::vector<int16_t> block(4096 * 2);
    while (const int32_t frames = decompressor.decompress(block.data(), 4096)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
        stream.pcm.insert(stream.pcm.end(), bytes, bytes + size_t(frames) * 4);
    }
    return stream;
}

}  // namespace lumio::media::testing
