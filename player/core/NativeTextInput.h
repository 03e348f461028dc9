#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumio {

// A native text input of the player's (a StageText being edited) as the host's typing reaches it:
// the input script's text, key and select lines, and the window's text input. Each entry enters the
// player itself and answers whether the input was taken.
class NativeTextInput {
public:
    virtual ~NativeTextInput() = default;
    virtual bool typeText(std::u16string_view typed) = 0;
    virtual bool selectText(size_t anchor, size_t active) = 0;
    // A key down or up: Backspace, the arrows and Enter edit; characters type unless the window's text
    // input brings them (typedAsText).
    virtual bool deliverKey(int32_t code, bool special, bool down, bool typedAsText) = 0;
};

}  // namespace lumio
