#include "player/vm/LegacyEditTextEngine.h"

#include <memory>

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyTextFieldBinding.h"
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

LegacyEditTextEngine::~LegacyEditTextEngine() = default;

void LegacyEditTextEngine::giveTo(SObject& node, CorePlayer& player) {
    if (node.textContent() != nullptr) return;
    auto engine = std::make_unique<LegacyEditTextEngine>(node, player);
    LegacyEditTextEngine& field = *engine;
    node.adoptTextContent(std::move(engine));
    if (!field.definitionVariable().empty()) field.binding(true)->setVariableName(field.definitionVariable());
}

LegacyTextFieldBinding* LegacyEditTextEngine::binding(bool make) {
    if (binding_ == nullptr && make)
        binding_ = std::make_unique<LegacyTextFieldBinding>(LegacyPlayerState::of(player_).runtime(), node_);
    return binding_.get();
}

void LegacyEditTextEngine::nodeTornDown() {
    if (binding_ != nullptr) binding_->unbind();
}

std::optional<MATRIX> LegacyEditTextEngine::stageToViewPixels(SObject& node) {
    PlayerVmCore* vm = playerVm(player_);
    ScriptPointerHost* stage = vm != nullptr ? vm->scriptPointerHost() : nullptr;
    return stage != nullptr ? stage->stageToViewPixels(node) : std::nullopt;
}

}  // namespace lumio
