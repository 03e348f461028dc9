#pragma once

#include <cstdint>

namespace lumio {

class SecurityContext;

// One key as the input layer reports it: a character code, or one of the engine's platform-neutral
// special-key identifiers when isSpecial is set. keyCode() translates it once into the script-visible
// key code (the Keyboard class's constants, US layout); key dispatch, text editing and the native text
// input all use that one translation.
struct LumioKey {
    // The low byte of packedFlags is flag7, the next byte flag8, the upper 32 bits extra.
    LumioKey(int32_t key, bool isSpecial, bool flag2, bool flag3, bool flag4, bool flag5, bool numPad,
             uint64_t packedFlags)
        : key(key),
          isSpecial(isSpecial),
          flag2(flag2),
          flag3(flag3),
          flag4(flag4),
          flag5(flag5),
          numPad(numPad),
          flag7((packedFlags & 0xff) != 0),
          flag8(((packedFlags >> 8) & 0xff) != 0),
          extra(static_cast<int32_t>(packedFlags >> 32)) {}
    // A character key without flags.
    explicit LumioKey(int32_t character = 0) : LumioKey(character, false, false, false, false, false, false, 0) {}
    // A special key from the application shell: isSpecial with only flag8 set.
    [[nodiscard]] static LumioKey shellSpecial(int32_t identifier) {
        return LumioKey(identifier, true, false, false, false, false, false, uint64_t{1} << 8);
    }

    // The translated key code, cached in cachedKeyCode after the first translation. An unknown special
    // identifier answers -1 without caching it, so the next call translates again.
    [[nodiscard]] int32_t keyCode();
    // The character code keyboard events and the legacy "Key" report: the character itself, or for a
    // special key the character it types (backspace, enter, space, delete, tab, escape), 0 for others.
    [[nodiscard]] int32_t charCode() const;

    int32_t key = 0;
    // The translated key code; -1 until the first translation.
    int32_t cachedKeyCode = -1;
    bool isSpecial = false;
    // State flags the input layer fills: flag2 is the backward direction of Tab, flag5 keeps modified
    // keys out of text input, flag8 is set while the key is down.
    bool flag2 = false;
    bool flag3 = false;
    bool flag4 = false;
    bool flag5 = false;
    bool numPad = false;
    bool flag7 = false;
    bool flag8 = false;
    // The key location reported with keyboard events.
    int32_t extra = 0;
    // The context of the content that produced the key; null for native input. Copies the event model
    // keeps hold null.
    SecurityContext* securityContext = nullptr;
};

// The key code of a record without touching its cache (-1 for an unknown special identifier).
[[nodiscard]] int32_t translateKeyCode(int32_t key, bool isSpecial, bool numPad);

}  // namespace lumio
