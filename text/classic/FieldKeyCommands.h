#pragma once

#include <cstdint>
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

// The command a special key with modifiers is bound to, or empty.
[[nodiscard]] std::string_view boundFieldCommand(uint16_t keyId, uint8_t modifiers);
// Runs a command when its enabled test passes; false when it is unknown, disabled or not handled.
// The clipboard commands are not handled here (the clipboard belongs to the host).
bool runFieldCommand(RichEdit& field, std::string_view command);
// A key event: a special key runs its bound command; a character is typed into an editable field.
bool handleFieldKey(RichEdit& field, uint16_t unit, uint16_t keyId, uint8_t modifiers);

}  // namespace lumio::classic
