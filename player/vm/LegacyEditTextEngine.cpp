#include "player/vm/LegacyEditTextEngine.h"

#include <memory>

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/ScriptPointerHost.h"

namespace lumio {

namespace {

PlayerVmCore* playerVm(CorePlayer& player) { return dynamic_cast<PlayerVmCore*>(player.vm()); }

}  // namespace

LegacyEditTextEngine::LegacyEditTextEngine(SObject& node, CorePlayer& player) : node_(node), player_(player) {
    PlayerVmCore* vm = playerVm(player);
    makeEngine(&node, vm != nullptr ? &vm->registeredFonts() : nullptr);
}

void LegacyEditTextEngine::giveTo(SObject& node, CorePlayer& player) {
    if (node.textContent() != nullptr) return;
    node.adoptTextContent(std::make_unique<LegacyEditTextEngine>(node, player));
}

std::optional<MATRIX> LegacyEditTextEngine::stageToViewPixels(SObject& node) {
    PlayerVmCore* vm = playerVm(player_);
    ScriptPointerHost* stage = vm != nullptr ? vm->scriptPointerHost() : nullptr;
    return stage != nullptr ? stage->stageToViewPixels(node) : std::nullopt;
}

}  // namespace lumio
