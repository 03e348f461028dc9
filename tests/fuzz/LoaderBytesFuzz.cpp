// Fuzz entry for Loader.loadBytes: a player plays a small root movie, a Loader made by the VM loads the
// input as bytes, and the player plays 10 more frames. Whatever the bytes are (a movie, an image, a
// damaged or enormous file), the root movie must keep playing: the player is never asked to shut down
// and the root timeline moves on. The player and its VM are the process's, made at the first input
// (tests/fuzz/FuzzPlayer.h); the root movie is new content for each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/LoaderObject.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/fuzz/FuzzCollector.h"
#include "tests/fuzz/FuzzPlayer.h"
#include "vm/core/ClassClosure.h"

namespace {

constexpr int32_t kLoaderFramesPlayed = 10;

// A script-version-3 movie of two empty frames, 64 x 48 pixels at 24 frames a second, that loops.
std::vector<uint8_t> rootMovieBytes() {
    std::vector<uint8_t> bytes = {'F', 'W', 'S', 33, 0, 0, 0, 0};
    // The frame rectangle: 5-bit field size 11, then 0, 1280, 0, 960 twips, padded to a byte.
    const uint8_t rect[] = {0x58, 0x00, 0xA0, 0x00, 0x01, 0xE0, 0x00};
    bytes.insert(bytes.end(), std::begin(rect), std::end(rect));
    const uint8_t rateAndCount[] = {0x00, 24, 2, 0};
    bytes.insert(bytes.end(), std::begin(rateAndCount), std::end(rateAndCount));
    // FileAttributes (code 69, 4 bytes): the script-version-3 flag.
    const uint8_t attributes[] = {0x44, 0x11, 0x08, 0x00, 0x00, 0x00};
    bytes.insert(bytes.end(), std::begin(attributes), std::end(attributes));
    // Two ShowFrame tags (code 1), then End.
    const uint8_t tags[] = {0x40, 0x00, 0x40, 0x00, 0x00, 0x00};
    bytes.insert(bytes.end(), std::begin(tags), std::end(tags));
    const auto length = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return bytes;
}

void loadUnderRunningMovie(const uint8_t* data, size_t size) {
    FuzzPlayer& booted = fuzzPlayer();
    lumio::CorePlayer& player = *booted.player;
    lumio::PlayerVmCore& core = *booted.core;
    // The root movie is new content for each input: what the player keeps for the loads under it
    // goes with it.
    auto content = std::make_unique<lumio::PlayerMovieContent>(player, &core, "fuzz.lmv");
    lumio::PlayerMovieContent& movie = *content;
    player.setContent(std::move(content));
    const std::vector<uint8_t> root = rootMovieBytes();
    movie.pushData(root.data(), static_cast<int32_t>(root.size()));
    movie.streamDone(true);
    player.doPlay(false);

    vexcore::LoaderObject* loader = nullptr;
    vexcore::ScriptException* failed = core.runScriptEntry([&] {
        vexcore::ClassClosure* loaderClass = core.apiClasses().get(lumio::ApiClass::Loader);
        vexcore::Atom argv[1] = {vexcore::kNullObjectAtom};
        loader = vexcore::LoaderObject::fromObject(vexcore::atomObject(loaderClass->construct(0, argv)));
        vexcore::LoaderObject::LoadContext context;
        context.applicationDomain = core.engineToplevel()->newObject();
        loader->loadBytes({data, size}, context);
    });
    (void)failed;
    for (int32_t frame = 0; frame < kLoaderFramesPlayed; ++frame) player.doPlay(false);
    // The root movie plays on: no shutdown was asked for, and its timeline still plays.
    if (player.isShutdownPending() || movie.rootMovie().status() != lumio::LoadStatus::Ok ||
        !movie.rootTimeline().has(lumio::ScriptThread::kPlaying)) {
        std::abort();
    }
    // What the input loaded stops and goes with the root movie, while its VM still runs, as in the
    // player's own shutdown.
    if (loader != nullptr) (void)core.runScriptEntry([&] { loader->unload(true); });
    player.setContent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    pelgc::GC& gc = fuzzCollector();
    const bool ran = pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc);
        loadUnderRunningMovie(data, size);
    });
    if (!ran) std::abort();
    return 0;
}
