// Fuzz entry for the movie loader: the input is pushed into a movie in chunks whose sizes come from the
// input itself (its last byte seeds them), the stream is ended, and every definition tag present is
// handed to the dictionary. The load must end with a status; its buffer stays within the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "player/movie/LmvReader.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"

namespace {

using namespace lumio;

class QuietHost final : public MovieHost {
public:
    [[nodiscard]] bool isWorkerPlayer() const override { return false; }
    void shutDownForRootMovie(const MovieFailure&) override {}
};

// A bounded memory budget per run: the loader must fail a load past it instead of growing.
constexpr int64_t kSizeLimit = 16 << 20;

void defineAll(ScriptPlayer& movie) {
    if (movie.dataBlock() == nullptr || !movie.movieHeaderParsed()) return;
    LmvReader reader;
    reader.attachShared(movie.dataBlock(), movie.firstTagPosition(), movie.dataLength());
    while (reader.position() < movie.dataLength()) {
        const int code = reader.readTagHeader(movie.dataLength());
        if (code < 0) return;
        const int32_t end = reader.end();
        if (!movie.dictionary().changeFromTag(static_cast<uint16_t>(code), reader))
            static_cast<void>(movie.dictionary().defineFromTag(static_cast<uint16_t>(code), reader));
        reader.clearError();
        reader.setPosition(end);
        reader.setEnd(movie.dataLength());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint32_t seed = data[size - 1] | 1u;
    QuietHost host;
    ScriptPlayer movie(host, "fuzz.lmv");
    movie.setSizeLimit(kSizeLimit);
    size_t at = 0;
    while (at < size) {
        // Chunk sizes 1 to 64 from a small generator over the seed.
        seed = seed * 1103515245u + 12345u;
        const size_t chunk = std::min<size_t>(size - at, 1 + (seed >> 16) % 64);
        movie.pushData(data + at, static_cast<int32_t>(chunk));
        at += chunk;
    }
    movie.streamDone(true);
    if (movie.dataLength() > kSizeLimit) std::abort();
    defineAll(movie);
    return 0;
}
