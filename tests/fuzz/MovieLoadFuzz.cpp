// Fuzz entry for the movie loader and timelines: the input is pushed as a player's root movie in chunks
// whose sizes come from the input itself (its last byte seeds them), the stream is ended, and the
// player plays 10 frames with its VM (code tags bind classes; whole blocks are not run). The load must
// end with a status and its buffer stays within the size limit. The player and its VM are the process's
// (tests/fuzz/FuzzPlayer.h): each input is new content, which goes before the next; a movie that closes
// the player leaves a new one for the next input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/CorePlayer.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/fuzz/FuzzCollector.h"
#include "tests/fuzz/FuzzPlayer.h"

namespace {

// A bounded memory budget per run: the loader must fail a load past it instead of growing.
constexpr int64_t kSizeLimit = 16 << 20;
constexpr int32_t kFramesPlayed = 10;

void playMovie(const uint8_t* data, size_t size) {
    FuzzPlayer& booted = fuzzPlayer();
    if (booted.player->isClosing() || booted.player->isShutdownPending()) rebootFuzzPlayer(booted);
    lumio::CorePlayer& player = *booted.player;
    auto content = std::make_unique<lumio::PlayerMovieContent>(player, booted.core, "fuzz.lmv");
    lumio::PlayerMovieContent& movie = *content;
    movie.rootMovie().setSizeLimit(kSizeLimit);
    player.setContent(std::move(content));

    uint32_t seed = data[size - 1] | 1u;
    size_t at = 0;
    while (at < size) {
        // Chunk sizes 1 to 64 from a small generator over the seed.
        seed = seed * 1103515245u + 12345u;
        const size_t chunk = std::min<size_t>(size - at, 1 + (seed >> 16) % 64);
        movie.pushData(data + at, static_cast<int32_t>(chunk));
        at += chunk;
    }
    movie.streamDone(true);
    if (movie.rootMovie().dataLength() > kSizeLimit) std::abort();
    // The frames run whatever the clock says.
    for (int32_t frame = 0; frame < kFramesPlayed; ++frame) player.doPlay(false);
    // The content goes while its VM still runs, as in the player's own shutdown.
    player.setContent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The heap exists before it is entered.
    pelgc::GC& gc = fuzzCollector();
    const bool ran = pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc);
        playMovie(data, size);
    });
    if (!ran) std::abort();
    return 0;
}
