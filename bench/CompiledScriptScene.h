#pragma once

// A player's VM with the engine's compiled blocks, running one compiled benchmark block and calling
// its public functions by name (inside the heap, under its owner scope).
#include <memory>
#include <span>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/CorePlayerVmOwner.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/aot/AotBlock.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_builtin();
const CompiledBlock& compiledBlock_api();
}  // namespace vexcore::aot

namespace lumio::bench {

// The process's heap for compiled-script benchmarks, made on first use.
inline pelgc::GC& compiledSceneHeap() {
    static pelgc::GC* gc = [] {
        pelgc::GCHeap::initInstanceLock();
        return new pelgc::GC(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), pelgc::GCConfig{});
    }();
    return *gc;
}

class CompiledScriptScene {
public:
    // Runs the block's script; false when the VM or the script failed.
    [[nodiscard]] bool start(pelgc::GC& gc, const vexcore::aot::CompiledBlock& block) {
        static ProcessGlobals globals;
        player_ = std::make_unique<CorePlayer>(globals, gc, nullptr);
        owner_ = std::make_unique<CorePlayerVmOwner>(*player_);
        const EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(),
                                  &vexcore::aot::compiledBlock_builtin(), &vexcore::aot::compiledBlock_api()};
        PlayerVmCore::StartResult started = PlayerVmCore::create(*owner_, &gc, blocks, {});
        if (started.core == nullptr) return false;
        core_ = started.core.get();
        player_->setContent(std::make_unique<PlayerMovieContent>(*player_, core_, "bench.lmv"));
        player_->setVm(std::move(started.core));
        const std::span<const uint8_t> bytes(block.record->blockBytes, block.record->blockLength);
        return core_->runBlock(bytes, &block, &global_) == nullptr;
    }

    // Calls the block's public function of that name; false when it is missing or raised an error.
    [[nodiscard]] bool call(const char* name) {
        const vexcore::Atom function =
            core_->engineToplevel()->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1(name));
        if (!vexcore::isObjectAtom(function)) return false;
        vexcore::Atom argv[1] = {global_->toAtom()};
        return core_->runScriptEntry([&] { (void)vexcore::atomObject(function)->call(0, argv); }) == nullptr;
    }

    // A public variable of the block as an integer.
    [[nodiscard]] int32_t integer(const char* name) {
        return core_->atomToInt32(
            core_->engineToplevel()->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1(name)));
    }

private:
    std::unique_ptr<CorePlayer> player_;
    std::unique_ptr<CorePlayerVmOwner> owner_;
    PlayerVmCore* core_ = nullptr;
    vexcore::ScriptObject* global_ = nullptr;
};

}  // namespace lumio::bench
