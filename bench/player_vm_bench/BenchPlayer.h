// A started player with its script core, on one heap for the bench process, for benches that drive
// script objects from C++.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/CorePlayerVmOwner.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio::bench {

inline pelgc::GC& benchPlayerHeap() {
    static pelgc::GC* gc = [] {
        pelgc::GCHeap::initInstanceLock();
        return new pelgc::GC(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), pelgc::GCConfig{});
    }();
    return *gc;
}

// Runs body(core, content) inside the heap with a player whose core and movie content are up; when the
// core cannot start or the heap cannot be entered the state skips with the reason.
template <typename Body>
void withBenchPlayer(benchmark::State& state, const Body& body) {
    pelgc::GC& gc = benchPlayerHeap();
    const bool ran = pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc);
        static ProcessGlobals globals;
        auto player = std::make_unique<CorePlayer>(globals, gc, nullptr);
        CorePlayerVmOwner owner(*player);
        const EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(), nullptr, nullptr};
        PlayerVmCore::StartResult started = PlayerVmCore::create(owner, &gc, blocks, {});
        if (started.core == nullptr) {
            state.SkipWithError(started.error.c_str());
            return;
        }
        PlayerVmCore& core = *started.core;
        auto content = std::make_unique<PlayerMovieContent>(*player, &core, "bench.lmv");
        PlayerMovieContent& movie = *content;
        player->setContent(std::move(content));
        player->setVm(std::move(started.core));
        body(core, movie);
        player.reset();
    });
    if (!ran) state.SkipWithError("the heap could not be entered");
}

}  // namespace lumio::bench
