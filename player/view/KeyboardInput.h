#pragma once

#include <cstdint>

namespace lumio {

class KeyInputHost;
class SObject;
struct LumioKey;

// The view's keyboard entries. The host reports each key in three steps: down, press (the character or
// command it produces) and up. Down and up go to the keyboard focus (else the stage) as keyDown and
// keyUp and to the legacy key listeners; a press goes to legacy key buttons, command events, focus
// navigation, the focused text field, or as textInput to the focused object.
class KeyboardInput {
public:
    explicit KeyboardInput(KeyInputHost& host) : host_(host) {}

    // prevented receives whether content prevented the keyDown (true when nothing was delivered).
    bool handleKeyDown(const LumioKey& key, bool& prevented);
    bool handleKeyUp(const LumioKey& key);
    // force lets the press through after a prevented key down; handled receives 1 when taken.
    bool handleKeyPress(LumioKey& key, bool force, int32_t& handled);
    // Tab, arrows, Enter and Space move or activate the tab focus.
    bool handleFocusKey(const LumioKey& key, int32_t& handled);

    [[nodiscard]] bool keyDownPrevented() const { return keyDownPrevented_; }
    [[nodiscard]] int32_t keysDown() const { return keysDown_; }

private:
    // The record as the player keeps it while delivering: with the focused field's security context.
    void storeKeyState(const LumioKey& key);
    [[nodiscard]] SObject* keyTarget();
    [[nodiscard]] SObject* focusedTextField();
    bool deliverTyping(LumioKey& key, SObject* commandTarget, bool commandSent, int32_t& handled);

    KeyInputHost& host_;
    bool keyDownPrevented_ = false;
    int32_t keysDown_ = 0;
    int32_t savedKeyLocation_ = 0;
};

}  // namespace lumio
