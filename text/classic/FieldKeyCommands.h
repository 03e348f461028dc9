#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumio::classic {

class RichEdit;

// Key ids of special keys and the modifier mask bits of a key event.
enum FieldKey : uint16_t {
    kKeyLeft = 1, kKeyRight = 2, kKeyHome = 3, kKeyEnd = 4, kKeyInsert = 5, kKeyForwardDelete = 6, kKeyClear = 7,
    kKeyBackspace = 8, kKeyCut = 9, kKeyCopy = 10, kKeyPaste = 11, kKeySelectAll = 12, kKeyEnter = 13, kKeyUp = 14,
    kKeyDown = 15, kKeyPageUp = 16, kKeyPageDown = 17, kKeySpace = 32,
};
constexpr uint8_t kModControl = 1, kModOption = 2, kModShift = 4, kModCommand = 8;

// What the clipboard commands of a field reach outside it: the host's clipboard text, and the veto
// the field's owner has on pasted text.
class FieldClipboard {
public:
    virtual ~FieldClipboard() = default;
    // The clipboard's text; nothing when it holds none.
    [[nodiscard]] virtual std::optional<std::u16string> text() = 0;
    virtual void setText(std::u16string_view text) = 0;
    // False when the owner refuses the text about to be pasted.
    virtual bool acceptPaste(std::u16string_view text) = 0;
};

// The command a special key with modifiers is bound to, or empty.
[[nodiscard]] std::string_view boundFieldCommand(uint16_t keyId, uint8_t modifiers);
// Whether a command's enabled test passes now; the clipboard commands need a clipboard.
[[nodiscard]] bool fieldCommandEnabled(const RichEdit& field, std::string_view command, FieldClipboard* clipboard);
// Runs a command when its enabled test passes; false when it is unknown, disabled or not handled.
bool runFieldCommand(RichEdit& field, std::string_view command, FieldClipboard* clipboard = nullptr);
// A key event: a special key runs its bound command; a character is typed into an editable field.
bool handleFieldKey(RichEdit& field, uint16_t unit, uint16_t keyId, uint8_t modifiers,
                    FieldClipboard* clipboard = nullptr);

}  // namespace lumio::classic
