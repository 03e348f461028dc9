#include "player/vm/LegacyEditTextEngine.h"

#include <memory>

#include "display/list/SObject.h"
#include "player/vm/PlayerPointerHost.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio {

LegacyEditTextEngine::LegacyEditTextEngine(SObject& node, CorePlayer& player)
    : node_(node), player_(player), character_(node.character()) {
    PlayerVmCore* vm = playerVmOf(player);
    makeEngine(&node, vm != nullptr ? &vm->registeredFonts() : nullptr);
}

void LegacyEditTextEngine::giveTo(SObject& node, CorePlayer& player) {
    // A node that a move swapped onto another edit-text character gets an engine of the new definition.
    auto* own = dynamic_cast<LegacyEditTextEngine*>(node.textContent());
    if (node.textContent() != nullptr && (own == nullptr || own->character_ == node.character())) return;
    node.adoptTextContent(std::make_unique<LegacyEditTextEngine>(node, player));
}

std::optional<MATRIX> LegacyEditTextEngine::stageToViewPixels(SObject& node) {
    return stageToViewPixelsOf(player_, node);
}

}  // namespace lumio
