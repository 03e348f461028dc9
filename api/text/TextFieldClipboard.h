#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/classic/FieldKeyCommands.h"

namespace lumio {
class CorePlayer;
class PlayerVmCore;
}  // namespace lumio

namespace vexcore {

class TextFieldObject;

// The clipboard a script text field's cut, copy and paste commands use: the host clipboard's text,
// and a "textInput" event on the field for the text about to be pasted, which a listener may cancel.
class TextFieldClipboard final : public lumio::classic::FieldClipboard {
public:
    TextFieldClipboard(lumio::PlayerVmCore& core, TextFieldObject& field) : core_(core), field_(field) {}

    [[nodiscard]] std::optional<std::u16string> text() override;
    void setText(std::u16string_view text) override;
    bool acceptPaste(std::u16string_view text) override;

private:
    lumio::PlayerVmCore& core_;
    TextFieldObject& field_;
};

// The text field the edit commands act on: the player's focused text field, or null.
[[nodiscard]] TextFieldObject* editCommandTarget(lumio::CorePlayer* player);
// Sends a special key's edit command (cut, copy, paste, forward delete, select all) to the field as
// a key would: a changed text dispatches "change" and redraws. False when the command did nothing.
bool sendFieldEditKey(lumio::PlayerVmCore& core, TextFieldObject& field, uint16_t keyId);

}  // namespace vexcore
