#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

class SObject;

// Why the focus moves: the pointer, a key, a script (two programmatic kinds) or keyboard activation.
enum class FocusReason : int32_t { Pointer = 1, Key = 2, Script = 3, ScriptOther = 4, KeyActivation = 5 };

// The cancelable focus-change events content receives before the focus moves.
enum class FocusChangeKind : int32_t { Mouse = 1, Key = 2 };

// What a stage's focus needs of its player, the nodes' script side and the event model. The view
// implements it over the player; tests use a recording double. Nodes are the display tree's.
class FocusHost {
public:
    virtual ~FocusHost() = default;

    // ---- The stage and the player -----------------------------------------------------------------
    [[nodiscard]] virtual SObject* stageRoot() = 0;
    [[nodiscard]] virtual int32_t contentVersion() = 0;
    // The supersampling factor of the stage's rasteriser.
    [[nodiscard]] virtual int32_t antialiasScale() = 0;
    // The key code of the key being delivered (the player's key state).
    [[nodiscard]] virtual int32_t currentKeyCode() = 0;
    // The player's pointer state: the focus operations set it to -1 or to the press.
    virtual void setPointerState(int32_t state) = 0;

    // ---- Nodes ----------------------------------------------------------------------------------------
    // The node's bounds on the stage, in pixels.
    [[nodiscard]] virtual SRECT stageBounds(SObject& node) = 0;
    // The node's "tabEnabled" and "tabChildren" settings, or the defaults when it has none.
    [[nodiscard]] virtual bool tabEnabled(SObject& node, bool defaultValue) = 0;
    [[nodiscard]] virtual bool tabChildren(SObject& node) = 0;
    // A sprite in button mode, or a legacy clip with button handlers.
    [[nodiscard]] virtual bool behavesAsButton(SObject& node) = 0;
    // A text field not marked non-selectable.
    [[nodiscard]] virtual bool isSelectableTextField(SObject& node) = 0;
    // A sprite whose script object is a text line of the text engine.
    [[nodiscard]] virtual bool isTextLine(SObject& node) = 0;
    // Whether the node belongs to content whose scripts receive focus-change events.
    [[nodiscard]] virtual bool isScriptContent(SObject& node) = 0;
    // Whether the node shows the focus highlight (its own setting, else defaultSetting).
    [[nodiscard]] virtual bool showsFocusRect(SObject& node, bool defaultSetting) = 0;

    // ---- Effects --------------------------------------------------------------------------------------
    // The keyboard focus moved (either may be null): focusOut on the old object, focusIn on the new.
    virtual void keyboardFocusChanged(SObject* oldFocus, SObject* newFocus) = 0;
    // Dispatches "keyFocusChange" or "mouseFocusChange" (bubbling, cancelable) on the receiver with
    // related as related object; true when content prevented it.
    virtual bool dispatchFocusChangeEvent(SObject& receiver, FocusChangeKind kind, SObject& related,
                                          int32_t keyCode) = 0;
    // One step of the classic button tracking for a focused button or sprite; true when it changed.
    virtual bool trackFocusedButton(SObject& node, bool press, FocusReason reason) = 0;
    // A "click" mouse event on the node's script object at the pointer position.
    virtual void dispatchKeyboardClick(SObject& node) = 0;
    // The focus rectangle's area changed and must be redrawn.
    virtual void invalidateFocusArea(const SRECT& area) = 0;
    // Tells the legacy focus listeners about the new tab focus.
    virtual void notifyLegacyFocusListeners(SObject* focus) = 0;
};

}  // namespace lumio
