/*
 * Turns the host's down, press and up reports into script events, legacy broadcasts, focus moves
 * and typed text, reaching the player through KeyInputHost. Members link the three steps: a key
 * down leaves behind whether content prevented it, how many keys are held and the key location,
 * and the press and the up read these. A press tries its receivers in a fixed order and stops at
 * the first that takes it: legacy key buttons, edit commands, focus keys, the host itself, then
 * typing. A focus change made by script during the key down reaches the press through the host's
 * dispatch flags.
 */
#include "player/view/KeyboardInput.h"

#include <array>
#include <utility>

#include "display/list/SObject.h"
#include "player/core/LumioKey.h"
#include "player/movie/CharacterRecord.h"
#include "player/view/KeyInputHost.h"
#include "player/view/StageFocus.h"
#include "player/vm/ConstantStrings.h"

namespace lumio {

namespace {

// Special-key identifiers the key entries test.
constexpr int32_t kLeftKeyId = 1;
constexpr int32_t kRightKeyId = 2;
constexpr int32_t kEnterKey = 13;
constexpr int32_t kUpKeyId = 14;
constexpr int32_t kDownKeyId = 15;
constexpr int32_t kTabKeyId = 18;
constexpr int32_t kSpaceKey = 32;
// Two special identifiers focus navigation and text input leave alone.
constexpr int32_t kIgnoredKeyIdA = 77;
constexpr int32_t kIgnoredKeyIdB = 81;
// From this content version on, an unpaired key up is dropped.
constexpr int32_t kPairedKeyUpVersion = 8;
// From this content version on, command keys and textInput reach interactive objects.
constexpr int32_t kCommandEventsVersion = 10;

// The special keys that send edit commands to the focused object.
constexpr std::array<std::pair<int32_t, const char*>, 5> kCommandKeys{{
    {7, "clear"},
    {9, "cut"},
    {10, "copy"},
    {11, "paste"},
    {12, "selectAll"},
}};

// The special keys that move the tab focus, with their direction.
constexpr std::array<std::pair<int32_t, FocusDirection>, 4> kArrowKeys{{
    {kLeftKeyId, FocusDirection::Left},
    {kRightKeyId, FocusDirection::Right},
    {kUpKeyId, FocusDirection::Up},
    {kDownKeyId, FocusDirection::Down},
}};

bool isTextField(const SObject* node) {
    return node != nullptr && node->kind() == static_cast<int32_t>(CharacterKind::EditText);
}

}  // namespace

SObject* KeyboardInput::focusedTextField() {
    SObject* focus = host_.stageFocus().keyboardFocus();
    return isTextField(focus) ? focus : nullptr;
}

// Falls back to the stage root, so a key that arrives with nothing focused still raises its
// keyboard event.
SObject* KeyboardInput::keyTarget() {
    SObject* focus = host_.stageFocus().keyboardFocus();
    return focus != nullptr ? focus : host_.stageRoot();
}

// Copies the whole key over the player's record, then puts in the security context of the focused
// field's movie. With no focused field, or no context for it, the context that came with the key
// stays.
void KeyboardInput::storeKeyState(const LumioKey& key) {
    LumioKey& state = host_.keyState();
    state = key;
    if (SObject* field = focusedTextField()) {
        if (SecurityContext* context = host_.securityContextOf(*field)) state.securityContext = context;
    }
}

bool KeyboardInput::handleKeyDown(const LumioKey& key, bool& prevented) {
    prevented = true;
    keyDownPrevented_ = false;
    // Of the key downs, only Enter counts as a user action.
    host_.setUserInitiated(key.key == kEnterKey);
    // Counted before the pause checks, so a key pressed while the player is paused still pairs
    // with its key up.
    ++keysDown_;
    bool reported = false;
    if (!host_.isPaused() && !host_.isSuspended() && !host_.quitPending()) {
        host_.makeContextCurrent();
        host_.runEntry(".player.key.down", [&] {
            storeKeyState(key);
            LumioKey& state = host_.keyState();
            state.flag8 = true;
            // Kept for handleKeyUp, which puts it back into the record so that keyUp reports the
            // location of the latest delivered key down.
            savedKeyLocation_ = state.extra;
            if (SObject* target = keyTarget()) {
                keyDownPrevented_ =
                    host_.dispatchKeyboardEvent(*target, lumio::constantStringText(lumio::ConstantString::KeyDown),
                                                true, state.charCode(), state.keyCode(), state.extra);
                reported = keyDownPrevented_;
            }
            // Bit 0 marks the legacy key-down pass; bit 1 (focus set by script) stays for the press.
            int32_t& flags = host_.keyDispatchFlags();
            // A plain assignment, so a bit 1 left over from an earlier key goes too. When script
            // assigns the focus during the clip events the flags go from 1 to 3, clearing bit 0
            // leaves 2, and handleFocusKey finds that 2 on the press.
            flags = 1;
            // The call stands left of the || so that it runs even when reported is already true;
            // the other way round, a prevented keyDown would keep the event from legacy timelines.
            reported = host_.sendLegacyClipEvent(LegacyKeyClipEvent::KeyDown) || reported;
            flags &= ~1;
            reported = host_.broadcastLegacyKey("onKeyDown") || reported;
            prevented = keyDownPrevented_;
        });
    }
    host_.setUserInitiated(false);
    return reported;
}

bool KeyboardInput::handleKeyUp(const LumioKey& key) {
    bool reported = false;
    host_.runEntry(".player.key.up", [&] {
        if (host_.contentVersion() >= kPairedKeyUpVersion && keysDown_ == 0) return;
        host_.setUserInitiated(true);
        --keysDown_;
        // Tested after the count has gone down: a key released while the player is paused raises
        // no event but no longer counts as held.
        if (!host_.isPaused() && !host_.isSuspended() && !host_.quitPending()) {
            host_.makeContextCurrent();
            storeKeyState(key);
            LumioKey& state = host_.keyState();
            state.flag8 = false;
            state.extra = savedKeyLocation_;
            if (SObject* target = keyTarget()) {
                reported = host_.dispatchKeyboardEvent(*target, lumio::constantStringText(lumio::ConstantString::KeyUp),
                                                       false, state.charCode(), state.keyCode(), state.extra);
            }
            reported = host_.sendLegacyClipEvent(LegacyKeyClipEvent::KeyUp) || reported;
            reported = host_.broadcastLegacyKey("onKeyUp") || reported;
        }
        host_.setUserInitiated(false);
    });
    return reported;
}

bool KeyboardInput::handleKeyPress(LumioKey& key, bool force, int32_t& handled) {
    // One press uses up the mark of a prevented key down. That press is dropped unless force is
    // set; a second press without a new key down goes through.
    if (keyDownPrevented_) {
        keyDownPrevented_ = false;
        if (!force) return false;
    }
    if (host_.isEscapeKey(key) && host_.isFullScreen()) {
        host_.leaveFullScreen();
        return true;
    }
    // Written only from here on: the returns above leave the caller's handled as it was.
    handled = 0;
    if (host_.isPaused() || host_.isSuspended()) return false;
    bool result = false;
    host_.runEntry(".player.key.press", [&] {
        host_.makeContextCurrent();
        // Read before any content runs in this press, so the typing below goes to the field that
        // had the focus when the key came, even if a command listener moves the focus.
        SObject* field = focusedTextField();
        // Legacy key buttons first: the first that runs actions takes the key.
        for (const TabEntry& entry : host_.stageFocus().buildTabOrder()) {
            if (host_.pressLegacyKeyButton(*entry.object, key)) {
                handled = 1;
                result = true;
                return;
            }
        }
        // Edit commands go to a focused interactive object of script content.
        SObject* focusObject = host_.takePendingFocusOverride();
        if (focusObject == nullptr) focusObject = host_.stageFocus().keyboardFocus();
        bool commandSent = false;
        if (focusObject != nullptr && !isTextField(focusObject) && host_.contentVersion() >= kCommandEventsVersion &&
            key.isSpecial) {
            for (auto [id, type] : kCommandKeys) {
                if (id != key.key) continue;
                const bool paste = id == 11;
                // The paste window is open only around the dispatch. With a clock of 5000 and a
                // window of 100 the deadline is 5100 while listeners run, then -1 before the
                // result is looked at, so both outcomes close it.
                if (paste) host_.setClipboardReadDeadline(host_.now() + host_.clipboardReadWindow());
                const bool taken = host_.dispatchCommandEvent(*focusObject, type);
                if (paste) host_.setClipboardReadDeadline(-1);
                if (taken) {
                    result = true;
                    return;
                }
                commandSent = true;
            }
        }
        // The host is not asked once handleFocusKey has taken the key. A key taken by either gives
        // a true result with handled at 0.
        if (handleFocusKey(key, handled) || host_.hostConsumesKey(key)) {
            result = true;
            return;
        }
        // The focused field comes before focusObject, so an override taken above redirects edit
        // commands but not typing.
        if (field != nullptr) {
            result = deliverTyping(key, field, commandSent, handled);
            return;
        }
        result = deliverTyping(key, focusObject, commandSent, handled);
    });
    return result;
}

// Hands the key to the focused text field, or as textInput to the focused object.
bool KeyboardInput::deliverTyping(LumioKey& key, SObject* target, bool commandSent, int32_t& handled) {
    if (target != nullptr && isTextField(target)) {
        const TextFieldKeyOutcome outcome = host_.typeIntoTextField(*target, key);
        bool taken = false;
        // After an edit command was sent the field has still been given the key, but the key is
        // not reported as taken and none of the follow-up below runs.
        if (outcome.taken && !commandSent) {
            taken = true;
            if (outcome.textChanged) host_.updateBoundVariable(*target);
            const bool enterUnchanged = host_.contentVersion() >= 9 && key.key == kEnterKey && !outcome.textChanged;
            // finalized() is tested only now because the "_changed" method called above is content
            // code and may have removed the field.
            if ((outcome.textChanged || enterUnchanged) && !target->finalized()) host_.dispatchTextChange(*target);
            host_.invalidateTextField(*target);
            host_.revealCaret();
        }
        if (taken) handled = 1;
        return taken;
    }
    if (target == nullptr) {
        host_.revealCaret();
        return false;
    }
    if (host_.contentVersion() < kCommandEventsVersion || commandSent) return false;
    bool send = false;
    bool result = false;
    // Plain characters with flag5 clear are sent unless they are 0; of all other keys only Enter
    // and Space are. Special key 14, for example, sends nothing yet returns true, while 77 returns
    // false.
    if (!key.isSpecial && !key.flag5) {
        send = key.key != 0;
    } else if (key.key == kEnterKey || key.key == kSpaceKey) {
        send = true;
    } else {
        result = key.isSpecial && key.key != kIgnoredKeyIdA && key.key != kIgnoredKeyIdB && !key.flag5;
    }
    if (send) {
        const int32_t character = (key.isSpecial && key.key == kTabKeyId) ? 9 : key.key;
        result = host_.dispatchTextInput(*target, static_cast<char16_t>(character), key);
    }
    host_.revealCaret();
    return result;
}

bool KeyboardInput::handleFocusKey(const LumioKey& key, int32_t& handled) {
    handled = 0;
    int32_t& flags = host_.keyDispatchFlags();
    if ((flags & 2) != 0) {
        // Script code assigned the focus during the key down: the key has done its work.
        flags = 0;
        return true;
    }
    host_.makeContextCurrent();
    StageFocus& focus = host_.stageFocus();
    if (key.isSpecial && key.key == kTabKeyId) {
        if (focus.tabFocus() == nullptr) focus.restoreSavedTabFocus();
        focus.saveTabFocus();
        focus.tabNavigate(key.flag2);
        return focus.tabFocus() != nullptr;
    }
    // Keys other than Tab need a tab focus with a non-empty rectangle. A focused text field
    // refuses them here, which lets arrows, Enter and Space go on to typing.
    if (focus.tabFocus() == nullptr || isTextField(focus.keyboardFocus()) || focus.focusRect().isEmpty() ||
        (key.isSpecial && (key.key == kIgnoredKeyIdA || key.key == kIgnoredKeyIdB))) {
        return false;
    }
    focus.saveTabFocus();
    if (key.isSpecial) {
        for (auto [id, direction] : kArrowKeys) {
            if (id == key.key) focus.moveFocus(direction);
        }
        if (key.key == kEnterKey || key.key == kSpaceKey) {
            const bool activated = focus.activateFocus();
            // False lets handleKeyPress go on, so unless the host consumes the key, a focused
            // object that was not activated gets Enter as textInput 13 or Space as 32.
            if (!activated && focus.keyboardFocus() != nullptr && host_.contentVersion() >= 10) return false;
            if (host_.contentVersion() < 9 || focus.isTabFocusable(focus.tabFocus())) focus.syncFocusWithRect();
            return true;
        }
    }
    // Holds for ordinary characters too, not just arrows: while the tab focus and its rectangle
    // stand, a letter returns true here and does not reach deliverTyping.
    return focus.tabFocus() != nullptr;
}

}  // namespace lumio
