// The player and its VM for the fuzz targets that run script: booted at the first input and kept for
// the process, since booting the VM (its builtin and API blocks) costs more than thousands of inputs'
// work. It is never torn down (at exit it would outlive the collector's process-wide state; it stays
// reachable, so the leak checker sees it). Call inside the heap, under the collector's owner scope.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "api_glue.h"
#include "builtin_glue.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/CorePlayerVmOwner.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/fuzz/FuzzCollector.h"

struct FuzzPlayer {
    std::unique_ptr<lumio::CorePlayer> player;
    std::unique_ptr<lumio::CorePlayerVmOwner> owner;
    // Owned by the player.
    lumio::PlayerVmCore* core = nullptr;
};

// A new player with a started VM, which it owns.
inline void bootFuzzPlayer(FuzzPlayer& booted) {
    static lumio::ProcessGlobals globals;
    booted.player = std::make_unique<lumio::CorePlayer>(globals, fuzzCollector(), nullptr);
    booted.owner = std::make_unique<lumio::CorePlayerVmOwner>(*booted.player);
    const lumio::EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(), nullptr, nullptr};
    lumio::PlayerVmCore::StartResult started =
        lumio::PlayerVmCore::create(*booted.owner, &fuzzCollector(), blocks, {});
    if (started.core == nullptr) {
        std::fprintf(stderr, "the player's VM did not start: %s\n", started.error.c_str());
        std::abort();
    }
    booted.core = started.core.get();
    booted.player->setVm(std::move(started.core));
}

// The process's player with its VM.
inline FuzzPlayer& fuzzPlayer() {
    static FuzzPlayer* booted = [] {
        auto* made = new FuzzPlayer;
        bootFuzzPlayer(*made);
        return made;
    }();
    return *booted;
}

// Replaces a player that content closed with a new one; the old one goes as in the player's shutdown,
// its content and VM first.
inline void rebootFuzzPlayer(FuzzPlayer& booted) {
    booted.player.reset();
    booted.owner.reset();
    bootFuzzPlayer(booted);
}
