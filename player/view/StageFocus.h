#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"
#include "platform/gc/GCRoot.h"
#include "player/view/FocusHost.h"

namespace lumio {

class SObject;

// One candidate of a stage's tab order: the object, its stage bounds in pixels and its sort key.
struct TabEntry {
    SObject* object = nullptr;
    SRECT rect;
    int32_t key = 0;
};

// The directions of arrow-key navigation.
enum class FocusDirection : int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

// The keyboard focus and the tab focus of one stage. The keyboard focus receives keys; the tab focus
// is the object keyboard navigation highlights, drawn with the focus rectangle. Tab and Shift-Tab walk
// the tab order (explicit tab indexes, or an order by position), the arrow keys move to the nearest
// object in a direction, and Enter or Space activate the tab focus. Content may cancel a move through
// the focus-change events; a cancelled move changes no field.
//
// A root over its own allocation (allocate it with new or embed it in a FixedMalloc allocation): the
// objects it records stay alive; one whose node was torn down since counts as absent.
class StageFocus final : public pelgc::GCRoot {
public:
    StageFocus(pelgc::GC* gc, FocusHost& host);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // ---- Operations -------------------------------------------------------------------------------
    // Gives a text field the keyboard focus, or runs the classic button focus of a button or sprite;
    // null clears the keyboard focus.
    void setFocus(SObject* object, bool press, FocusReason reason);
    // Makes object the tab focus (null clears it) and gives it the keyboard focus.
    void setFocusObject(SObject* object, FocusReason reason);
    // Moves the tab focus to the next (previous) object of the tab order. With wrapOut, a move past
    // the end reports 1 (past the start -1) instead of wrapping around.
    void tabNavigate(bool backward, int32_t* wrapOut = nullptr);
    void moveFocus(FocusDirection direction);
    // Presses and releases the tab focus from the keyboard; true when it was a button.
    bool activateFocus();
    // Finds the object whose bounds match tabFocusRect again, or moves forward when none does.
    void syncFocusWithRect();
    // Dispatches the cancelable focus change toward object; true when content prevented it.
    bool dispatchFocusChange(SObject& object, FocusChangeKind kind, int32_t keyCode);
    // Application deactivation: saves the tab focus and clears the focus.
    void saveAndClearForDeactivation();
    // The content is reset: every focus reference is dropped without events (the objects go with it).
    void forgetAll();

    // ---- The tab order ---------------------------------------------------------------------------
    // Whether the object takes part in the tab order; tabIndexOut receives its tab index (-1 none).
    [[nodiscard]] bool isTabFocusable(SObject* object, int32_t* tabIndexOut = nullptr);
    // Appends the tab candidates under root in traversal order; once an explicit tab index is met,
    // only objects with one are kept. Answers the count.
    size_t collectTabOrder(SObject& root, bool& explicitOrder, std::vector<SObject*>& list);
    // The stage's candidates sorted by key (explicit orders renumbered 0, 1, ...).
    [[nodiscard]] std::vector<TabEntry> buildTabOrder();

    // ---- State ---------------------------------------------------------------------------------------
    [[nodiscard]] FocusHost& host() const { return host_; }
    // The keyboard focus, or null when there is none or it was torn down.
    [[nodiscard]] SObject* keyboardFocus() const;
    // Whether the keyboard focus is on the object, one being torn down included.
    [[nodiscard]] bool keyboardFocusIs(const SObject& object) const { return keyboardFocus_ == &object; }
    [[nodiscard]] SObject* tabFocus() const;
    [[nodiscard]] const SRECT& tabFocusRect() const { return tabFocusRect_; }
    [[nodiscard]] SObject* savedTabFocus() const { return savedTabFocus_; }
    [[nodiscard]] const SRECT& savedTabFocusRect() const { return savedTabFocusRect_; }
    [[nodiscard]] const SRECT& focusRect() const { return focusRect_; }
    [[nodiscard]] int32_t focusState() const { return focusState_; }
    // Saves the tab focus (and its rectangle) as the saved pair; restoreSavedTabFocus takes it back.
    void saveTabFocus();
    void restoreSavedTabFocus();
    void setFocusOwner(SObject* owner) { focusOwner_ = owner; }
    // The object whose focus bars the stage last drew: held (and traced) until the next change of the
    // bars, which repaints its old place even after the object has lost every focus.
    [[nodiscard]] SObject* highlighted() const { return highlighted_; }
    void setHighlighted(SObject* node) { highlighted_ = node; }
    bool focusRectDefault = true;

private:
    // Clears the keyboard focus when content lets it go (content version 9 and later ask first).
    void changeKeyboardFocus(SObject* focus);
    [[nodiscard]] SObject* live(SObject* object) const;
    [[nodiscard]] int32_t startKeyOf(const std::vector<TabEntry>& order) const;

    FocusHost& host_;
    SObject* keyboardFocus_ = nullptr;
    SObject* tabFocus_ = nullptr;
    SRECT tabFocusRect_;
    SObject* savedTabFocus_ = nullptr;
    SRECT savedTabFocusRect_;
    SRECT focusRect_;
    int32_t focusState_ = 0;
    SObject* focusOwner_ = nullptr;
    SObject* highlighted_ = nullptr;
};

}  // namespace lumio
