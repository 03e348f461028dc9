#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/text/EditTextEngine.h"

namespace lumio {

class CorePlayer;
struct CharacterRecord;
class LegacyFieldImages;
class LegacyTextFieldBinding;
class SObject;

// The text engine of a legacy movie's edit-text node, which has no TextField object of the newer
// scripts to hold one: the node owns it and shows it, and the player's legacy runtime reaches it
// through the node.
class LegacyEditTextEngine final : public EditTextEngine {
public:
    LegacyEditTextEngine(SObject& node, CorePlayer& player);
    ~LegacyEditTextEngine() override;

    // The field's variable binding, made on first ask when make is set (else null until then).
    [[nodiscard]] LegacyTextFieldBinding* binding(bool make);
    // The field leaves the player's text field table while the player still runs.
    void nodeTornDown() override;

    // The legacy engine node shows, or null.
    [[nodiscard]] static LegacyEditTextEngine* of(SObject& node);
    // A key typed into the field: a special key (keyId not 0) runs the command bound to it, else the
    // unit is typed (no clipboard: a legacy field has no script object to hear of its use). Whether
    // the field took the key, and whether its text changed.
    struct Typed {
        bool taken = false;
        bool textChanged = false;
    };
    Typed typeKey(uint16_t unit, uint16_t keyId);
    // A committed composition replaces the selection as typed text and is committed; whether the
    // text changed.
    bool insertComposed(const std::u16string& text);
    // Typed text changed node's field: its bound variable takes the text and, unless script code run
    // by the write removed the field, its clip's "onChanged" is queued.
    static void commitTypedText(SObject& node);

    // Gives node an engine of its own unless it shows a field already, made from the character it
    // shows; a field whose definition names a variable is bound to it.
    static void giveTo(SObject& node, CorePlayer& player);

private:
    [[nodiscard]] SObject* shownNode() const override { return &node_; }
    [[nodiscard]] std::optional<MATRIX> stageToViewPixels(SObject& node) override;
    [[nodiscard]] CorePlayer* fieldPlayer() override { return &player_; }
    // A movie of the application or runtime sandbox shows no images in its fields.
    [[nodiscard]] bool movieTakesImages(ScriptPlayer& movie) override;

    // The node owns the engine, so it outlives it.
    SObject& node_;
    CorePlayer& player_;
    // The edit-text character the engine was made from.
    const CharacterRecord* character_;
    std::unique_ptr<LegacyTextFieldBinding> binding_;
    // Makes the display objects of the field's inline images.
    std::unique_ptr<LegacyFieldImages> images_;
};

}  // namespace lumio
