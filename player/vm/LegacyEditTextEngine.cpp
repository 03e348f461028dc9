/*
 * Gives a legacy edit-text node its engine and carries typed text on to the field's variable and
 * change event. giveTo makes the engine, hands it to the node and binds the variable its
 * definition names. Of the two typing paths, insertComposed commits its change itself, while
 * typeKey only reports it and leaves commitTypedText to be called separately.
 */
#include "player/vm/LegacyEditTextEngine.h"

#include <memory>

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyTextFieldBinding.h"
#include "player/vm/LegacyFieldImages.h"
#include "api/display/PlayerPointerHost.h"
#include "player/vm/PlayerVmCore.h"
#include "text/classic/FieldKeyCommands.h"

namespace lumio {

LegacyEditTextEngine::LegacyEditTextEngine(SObject& node, CorePlayer& player)
    : node_(node), player_(player), character_(node.character()) {
    PlayerVmCore* vm = playerVmOf(player);
    makeEngine(&node, vm != nullptr ? &vm->registeredFonts() : nullptr);
    images_ = std::make_unique<LegacyFieldImages>(node, *this, player);
    engine().setImageHost(images_.get());
    // The images of the definition's text are made now that there is a host for them.
    engine().positionImages();
}

// The image host is a member and is destroyed before the base class, so the engine must let go of
// its pointer first.
LegacyEditTextEngine::~LegacyEditTextEngine() { engine().setImageHost(nullptr); }

bool LegacyEditTextEngine::movieTakesImages(ScriptPlayer& movie) { return sandboxTakesImages(player_.vm(), movie); }

void LegacyEditTextEngine::giveTo(SObject& node, CorePlayer& player) {
    // A node that a move swapped onto another edit-text character gets an engine of the new definition;
    // the engine given up leaves the player's text field table first.
    auto* own = dynamic_cast<LegacyEditTextEngine*>(node.textContent());
    // Content of another type is left alone, and a legacy engine stays only while its character is
    // still the node's.
    if (node.textContent() != nullptr && (own == nullptr || own->character_ == node.character())) return;
    if (own != nullptr) own->nodeTornDown();
    auto engine = std::make_unique<LegacyEditTextEngine>(node, player);
    // Taken before the move, which leaves the unique_ptr null.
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
    // The images and their masks go with the field, or with the engine given up.
    images_->removeAll();
    // A field that never asked for a binding has only its images to remove.
    if (binding_ == nullptr) return;
    binding_->keepFocus(engine());
    binding_->unbind();
}

LegacyEditTextEngine* LegacyEditTextEngine::of(SObject& node) {
    return node.finalized() ? nullptr : dynamic_cast<LegacyEditTextEngine*>(node.textContent());
}

LegacyEditTextEngine::Typed LegacyEditTextEngine::typeKey(uint16_t unit, uint16_t keyId) {
    classic::RichEdit& field = engine();
    const std::u16string before = field.textUtf16(0, field.length());
    // A special key wins over the character: with keyId 5 and unit 97, the unit is passed as 0.
    const bool taken = classic::handleFieldKey(field, keyId != 0 ? 0 : unit, keyId, 0, nullptr);
    // A key can be taken without altering the text, so the whole text is compared.
    const bool textChanged = field.textUtf16(0, field.length()) != before;
    if (taken) changed();
    return {taken, textChanged};
}

bool LegacyEditTextEngine::insertComposed(const std::u16string& text) {
    classic::RichEdit& field = engine();
    if (!field.editable()) return false;
    const std::u16string before = field.textUtf16(0, field.length());
    (void)field.insertAtSelection(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()),
                                  true);
    field.scrollCaretIntoView();
    changed();
    // Replacing a selected "a" with "a" counts as no change and commits nothing.
    if (field.textUtf16(0, field.length()) == before) return false;
    // The commit may free this engine (the node outlives it).
    commitTypedText(node_);
    return true;
}

void LegacyEditTextEngine::commitTypedText(SObject& node) {
    LegacyEditTextEngine* field = of(node);
    if (field == nullptr) return;
    // Fetched before the variable is written: that write can run script that frees the field, so
    // only runtime and node are used after it.
    LegacyRuntime& runtime = LegacyPlayerState::of(field->player_).runtime();
    if (field->binding_ != nullptr) field->binding_->writeVariable();
    if (!node.finalized()) queueTextFieldChanged(runtime, node);
}

std::optional<MATRIX> LegacyEditTextEngine::stageToViewPixels(SObject& node) {
    return stageToViewPixelsOf(player_, node);
}

}  // namespace lumio
