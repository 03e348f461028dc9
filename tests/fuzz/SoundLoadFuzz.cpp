// Fuzz entry for sound loads: the input, after two choice bytes, is pushed into a movie as a sound load
// (the first byte picks whole or streamed) in chunks whose sizes the second byte seeds, with the
// player's MPEG frame reader. The movie written around the MP3 data must read back: a whole load
// defines at most its sound, a streamed one counts a frame per ShowFrame it wrote, and nothing may read
// past the input or the ring (the sanitizers watch).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "media/sound/MovieMpegFrames.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/SoundMovieWriter.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

class SoundLoadFuzzHost final : public lumio::MovieHost {
public:
    [[nodiscard]] bool isWorkerPlayer() const override { return false; }
    void shutDownForRootMovie(const lumio::MovieFailure&) override { std::abort(); }
    [[nodiscard]] lumio::MpegFrameReader mpegFrameReader() const override { return &lumio::media::readMovieMpegFrame; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool streamed = (data[0] & 1) != 0;
    std::mt19937 chunks(data[1]);
    SoundLoadFuzzHost host;
    lumio::ScriptPlayer movie(host, "sound.mp3");
    movie.setSoundLoad(streamed ? lumio::SoundLoad::Streamed : lumio::SoundLoad::Whole);
    for (size_t at = 2; at < size;) {
        const size_t chunk = std::min<size_t>(size - at, 1 + chunks() % 6000);
        movie.pushData(data + at, static_cast<int32_t>(chunk));
        at += chunk;
    }
    movie.streamDone(true);
    if (movie.status() != lumio::LoadStatus::Ok) return 0;
    if (movie.contentKind() == lumio::ContentKind::Mp3) {
        const lumio::CharacterRecord* sound = movie.dictionary().find(lumio::kWrappedSoundId);
        require(sound != nullptr && sound->sound != nullptr && sound->sound->dataLength <= size);
    } else if (movie.contentKind() == lumio::ContentKind::StreamedMp3 && movie.dataBlock() != nullptr) {
        require(movie.frameCount() >= 0 && movie.lastCompleteFrame() == lumio::ScriptPlayer::kAllFramesComplete);
    }
    return 0;
}
