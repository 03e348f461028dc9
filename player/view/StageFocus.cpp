/*
 * Keeps track of which object has the keyboard focus and which one the tab focus, and moves both
 * on Tab, arrow keys, pointer presses and script calls. A move collects the focusable objects from
 * the display tree, sorts them by key, picks one by key or by geometry and passes it to
 * setFocusObject, which clears the old focus through setFocus before giving the new one. From
 * content version 9 on, navigation asks content before it changes the focus; older content has its
 * keyboard focus cleared first. Host calls may run in between and tear objects down, so recorded
 * pointers are read through live() where that matters.
 */
#include "player/view/StageFocus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "player/movie/CharacterNodeKinds.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

namespace {

constexpr int32_t kButtonKind = static_cast<int32_t>(CharacterKind::Button);
constexpr int32_t kSpriteKind = static_cast<int32_t>(CharacterKind::Sprite);
constexpr int32_t kTextFieldKind = static_cast<int32_t>(CharacterKind::EditText);
constexpr int32_t kLoadedMovieKind = static_cast<int32_t>(CharacterKind::LoadedMovieRoot);
constexpr int32_t kTimelineRootKind = static_cast<int32_t>(CharacterKind::TimelineRoot);
// How far (pixels) a candidate's bounds may lie from the remembered tab rectangle and still match.
constexpr int32_t kFocusRectTolerance = 2;

// For these reasons setFocus does not ask content itself. The navigation methods have already
// asked for a Key move by the time they call it.
bool isProgrammaticOrKeyReason(FocusReason reason) {
    return reason == FocusReason::Key || reason == FocusReason::Script || reason == FocusReason::ScriptOther;
}

// Orders roughly by row, then by column, as ymin weighs six times as much as xmin. An object at x
// 90, y 10 gets 30 + 20 = 50 and comes before one at x 0, y 30 with 60, but at x 300, y 10 the key
// is 120 and it comes after.
int32_t positionKeyOf(const SRECT& rect) { return rect.xmin / 3 + rect.ymin * 2; }

// The gap between two rectangles along one axis: 0 when their ranges meet.
int32_t axisGap(int32_t aMin, int32_t aMax, int32_t bMin, int32_t bMax) {
    // Ranges 0..100 and 130..150 are 30 apart; 0..100 and 100..150 share an edge and give 0.
    if (bMin > aMax) return bMin - aMax;
    if (aMin > bMax) return aMin - bMax;
    return 0;
}

bool qualifiesInDirection(FocusDirection direction, const SRECT& current, const SRECT& candidate) {
    switch (direction) {
        case FocusDirection::Up: return candidate.ymax < current.ymax || candidate.ymax < current.ymin;
        case FocusDirection::Down: return current.ymax < candidate.ymin || current.ymax < candidate.ymax;
        case FocusDirection::Right: return current.xmax < candidate.xmax || current.xmax < candidate.xmin;
        case FocusDirection::Left: return candidate.xmin < current.xmin || candidate.xmax < current.xmin;
    }
    return false;
}

// Whether the candidate overlaps the current rectangle across the direction of travel.
bool overlapsAcross(FocusDirection direction, const SRECT& current, const SRECT& candidate) {
    if (direction == FocusDirection::Up || direction == FocusDirection::Down) {
        return axisGap(current.xmin, current.xmax, candidate.xmin, candidate.xmax) == 0;
    }
    return axisGap(current.ymin, current.ymax, candidate.ymin, candidate.ymax) == 0;
}

// Measured between the nearest edges, not the centres: gaps of 30 and 40 give 50, and overlapping
// rectangles give 0.
double gapDistance(const SRECT& current, const SRECT& candidate) {
    const double dx = axisGap(current.xmin, current.xmax, candidate.xmin, candidate.xmax);
    const double dy = axisGap(current.ymin, current.ymax, candidate.ymin, candidate.ymax);
    return std::hypot(dx, dy);
}

// Whether candidate beats best as the next focus in the direction.
bool beatsBestInDirection(FocusDirection direction, const SRECT& current, const SRECT& candidate, const SRECT& best) {
    // Overlap across the direction outranks distance: going Right, a candidate in the same row 200
    // pixels away beats one outside the row only 10 away. For Down without overlap, lying wholly
    // below comes next. The gap decides last, and strictly, so on a tie the earlier entry of the
    // tab order stays.
    const bool candidateOverlaps = overlapsAcross(direction, current, candidate);
    const bool bestOverlaps = overlapsAcross(direction, current, best);
    if (candidateOverlaps != bestOverlaps) return candidateOverlaps;
    if (!candidateOverlaps && direction == FocusDirection::Down) {
        const bool candidateBelow = candidate.ymin > current.ymax;
        const bool bestBelow = best.ymin > current.ymax;
        if (candidateBelow != bestBelow) return candidateBelow;
    }
    return gapDistance(current, candidate) < gapDistance(current, best);
}

}  // namespace

StageFocus::StageFocus(pelgc::GC* gc, FocusHost& host) : GCRoot(gc, this, sizeof(*this), true), host_(host) {}

// All five object fields are listed; an object field added to the class belongs here too, so that
// its object stays alive.
bool StageFocus::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (SObject* object : {keyboardFocus_, tabFocus_, savedTabFocus_, focusOwner_, highlighted_}) {
        if (object != nullptr) gc->traceObject(object);
    }
    return false;
}

// Tracing keeps a recorded object's memory after its node was torn down, which is what makes it
// possible to ask finalized() here.
SObject* StageFocus::live(SObject* object) const {
    return (object != nullptr && !object->finalized()) ? object : nullptr;
}

SObject* StageFocus::keyboardFocus() const { return live(keyboardFocus_); }
SObject* StageFocus::tabFocus() const { return live(tabFocus_); }

void StageFocus::saveTabFocus() {
    savedTabFocus_ = tabFocus_;
    savedTabFocusRect_ = tabFocusRect_;
}

// Restores only the tab pair: no event is sent and the keyboard focus stays where it is. The saved
// object may have been torn down since, which tabFocus() filters out.
void StageFocus::restoreSavedTabFocus() {
    tabFocus_ = savedTabFocus_;
    tabFocusRect_ = savedTabFocusRect_;
}

// The field is set before the host is told, so a query from the callback sees the new focus. A
// torn down old focus counts as null, so clearing it notifies nobody. Content is not asked here;
// callers do that beforehand.
void StageFocus::changeKeyboardFocus(SObject* focus) {
    SObject* old = keyboardFocus();
    keyboardFocus_ = focus;
    if (old != focus) host_.keyboardFocusChanged(old, focus);
}

bool StageFocus::isTabFocusable(SObject* object, int32_t* tabIndexOut) {
    if (tabIndexOut != nullptr) *tabIndexOut = -1;
    if (object == nullptr || object->kind() == SObject::kNoCharacter) return false;
    const int32_t kind = object->kind();
    const int32_t tabIndex = object->auxiliary().tabIndex;
    bool focusable = false;
    if (kind == kButtonKind || (kind == kTextFieldKind && host_.isSelectableTextField(*object)) ||
        host_.behavesAsButton(*object)) {
        focusable = host_.tabEnabled(*object, true);
    } else if (kind == kSpriteKind || kind == kLoadedMovieKind) {
        // A sprite takes part only when it asks to: an explicit tab index or tabEnabled set.
        const bool considered = tabIndex != -1 || host_.tabEnabled(*object, false);
        if (host_.contentVersion() >= 10 && host_.isTextLine(*object)) {
            focusable = true;
        } else {
            // An explicit index only gets the sprite considered. The second tabEnabled answer can
            // still keep it out.
            focusable = considered && host_.tabEnabled(*object, true);
        }
    }
    // The stage root's own index is not reported; the caller gets the -1 set at the start.
    if (tabIndexOut != nullptr && object != host_.stageRoot()) *tabIndexOut = tabIndex;
    return focusable;
}

// The flag and the list are shared by the whole recursion, so an index found deep in the tree also
// discards candidates from outer levels. With siblings A and B without an index, C with 3 and D
// without, A and B are collected, dropped at C, and D is skipped: only C remains.
size_t StageFocus::collectTabOrder(SObject& root, bool& explicitOrder, std::vector<SObject*>& list) {
    for (SObject* child = root.firstChild(); child != nullptr; child = child->nextSibling()) {
        const int32_t tabIndex = child->auxiliary().tabIndex;
        // The first explicit tab index switches to the explicit order: what was collected goes.
        if (tabIndex != -1 && !explicitOrder) {
            explicitOrder = true;
            list.clear();
        }
        // An invisible object hides its whole subtree from the order, since the walk does not go
        // below it.
        if (!child->has(SObjectFlag::Visible)) continue;
        if (isTabFocusable(child) && (!explicitOrder || tabIndex != -1)) list.push_back(child);
        const int32_t kind = child->kind();
        // Buttons are never entered, sprites only when their tabChildren allows it, and other
        // kinds are entered without asking.
        const bool descend = kind == kLoadedMovieKind || kind == kTimelineRootKind ||
                             (kind == kSpriteKind ? host_.tabChildren(*child) : kind != kButtonKind);
        if (descend) collectTabOrder(*child, explicitOrder, list);
    }
    return list.size();
}

std::vector<TabEntry> StageFocus::buildTabOrder() {
    std::vector<TabEntry> order;
    SObject* root = host_.stageRoot();
    if (root == nullptr) return order;
    bool explicitOrder = false;
    std::vector<SObject*> objects;
    collectTabOrder(*root, explicitOrder, objects);
    order.reserve(objects.size());
    for (SObject* object : objects) {
        TabEntry entry{object, host_.stageBounds(*object), 0};
        const int32_t tabIndex = object->auxiliary().tabIndex;
        // The two sorts of key never mix in one order: once an index has been met, the list holds
        // only objects with one.
        entry.key = tabIndex != -1 ? tabIndex : positionKeyOf(entry.rect);
        order.push_back(entry);
    }
    // Stable: equal keys keep their traversal order.
    std::stable_sort(order.begin(), order.end(), [](const TabEntry& a, const TabEntry& b) { return a.key < b.key; });
    // Indexes 5, 5, 9 become 0, 1, 2. Without this the two fives would share a key, and the strict
    // comparison in tabNavigate would step over the second.
    if (explicitOrder) {
        for (size_t i = 0; i < order.size(); ++i) order[i].key = static_cast<int32_t>(i);
    }
    return order;
}

int32_t StageFocus::startKeyOf(const std::vector<TabEntry>& order) const {
    SObject* focus = tabFocus();
    if (focus == nullptr) {
        if (host_.contentVersion() < 9) return -1;
        // A key before every object on the stage.
        const int32_t s = host_.antialiasScale();
        // With a scale of 1 this is -3 - 20 = -23, the position key of a point at -10, -10.
        return (s * -10) / 3 - 20 * s;
    }
    const int32_t tabIndex = focus->auxiliary().tabIndex;
    // The remembered rectangle is used rather than the present bounds, so navigation goes on from
    // where the focus was recorded.
    if (tabIndex == -1) return positionKeyOf(tabFocusRect_);
    // An explicit order is renumbered: the focus's place in it is its key.
    for (const TabEntry& entry : order) {
        if (entry.object == focus) return entry.key;
    }
    return tabIndex;
}

void StageFocus::tabNavigate(bool backward, int32_t* wrapOut) {
    if (wrapOut != nullptr) *wrapOut = 0;
    // The walk starts from the object that receives keys, if there is one. This must precede the
    // clearing below, which would lose it; setFocus leaves the tab focus alone, so startKeyOf
    // still finds it.
    if (SObject* focus = keyboardFocus()) {
        tabFocus_ = focus;
        tabFocusRect_ = host_.stageBounds(*focus);
    }
    const int32_t version = host_.contentVersion();
    if (version <= 8) setFocus(nullptr, false, FocusReason::Key);

    const std::vector<TabEntry> order = buildTabOrder();
    if (order.empty()) {
        tabFocus_ = nullptr;
        if (wrapOut != nullptr) *wrapOut = backward ? -1 : 1;
        // Older content has already had its keyboard focus cleared above.
        if (version >= 9) changeKeyboardFocus(nullptr);
        return;
    }
    const int32_t startKey = startKeyOf(order);
    const auto count = static_cast<int64_t>(order.size());
    // Steps one entry on; past either end it reports the wrap (when asked to) or wraps around.
    bool wrapped = false;
    auto stepFrom = [&](int64_t index) -> int64_t {
        const int64_t next = backward ? index - 1 : index + 1;
        if (next >= 0 && next < count) return next;
        if (wrapOut != nullptr) {
            *wrapOut = backward ? -1 : 1;
            wrapped = true;
        }
        return backward ? count - 1 : 0;
    };
    // With keys 10, 50, 90 and a start of 50, forward takes the first greater key, 90, and
    // backward the last smaller one, 10. Forward from 90 finds none and steps past the end: to 10,
    // or to a reported 1 when wrapOut is given.
    int64_t chosen = -1;
    if (!backward) {
        for (int64_t i = 0; i < count && chosen < 0; ++i) {
            if (order[i].key > startKey) chosen = i;
        }
        if (chosen < 0) chosen = stepFrom(count - 1);
    } else if (startKey == -1) {
        // Before content version 9, going backward without a focus starts at the last entry, and
        // this is not reported as a wrap.
        chosen = count - 1;
    } else {
        for (int64_t i = count - 1; i >= 0 && chosen < 0; --i) {
            if (order[i].key < startKey) chosen = i;
        }
        if (chosen < 0) chosen = stepFrom(0);
    }
    // The search can land on the focus itself, for instance when it has moved since its rectangle
    // was recorded or is the only entry. One more step then leaves it or wraps.
    if (!wrapped && order[chosen].object == tabFocus()) chosen = stepFrom(chosen);
    if (wrapped) return;

    const TabEntry& entry = order[chosen];
    if (version >= 9) {
        // Content is asked before the chosen entry is recorded, so a refusal leaves the focus
        // where it was.
        if (dispatchFocusChange(*entry.object, FocusChangeKind::Key, host_.currentKeyCode())) return;
        changeKeyboardFocus(nullptr);
    }
    tabFocus_ = entry.object;
    tabFocusRect_ = entry.rect;
    setFocusObject(entry.object, FocusReason::Key);
}

void StageFocus::moveFocus(FocusDirection direction) {
    SObject* current = tabFocus();
    // A copy, taken before setFocus calls out to the host, so that all candidates are measured
    // against the same rectangle.
    const SRECT currentRect = tabFocusRect_;
    const int32_t version = host_.contentVersion();
    if (version <= 8) setFocus(nullptr, false, FocusReason::Key);
    if (current == nullptr) return;

    const TabEntry* best = nullptr;
    const std::vector<TabEntry> order = buildTabOrder();
    for (const TabEntry& candidate : order) {
        if (candidate.object == current || !qualifiesInDirection(direction, currentRect, candidate.rect)) continue;
        if (best == nullptr || beatsBestInDirection(direction, currentRect, candidate.rect, best->rect))
            best = &candidate;
    }
    if (best != nullptr) {
        if (version >= 9) {
            if (dispatchFocusChange(*best->object, FocusChangeKind::Key, host_.currentKeyCode())) return;
            changeKeyboardFocus(nullptr);
        }
        tabFocus_ = best->object;
        tabFocusRect_ = best->rect;
    } else if (version >= 9) {
        // With nothing in that direction, newer content keeps its focus untouched. Older content
        // goes on and focuses the same object again, because its keyboard focus was cleared above.
        return;
    }
    setFocusObject(tabFocus_, FocusReason::Key);
}

bool StageFocus::activateFocus() {
    bool activated = false;
    SObject* focus = tabFocus();
    if (focus != nullptr && (focus->kind() == kButtonKind || host_.behavesAsButton(*focus))) {
        // Press and release follow each other directly, and the click comes only after both. An
        // object without a script object still counts as activated but gets no click.
        setFocus(focus, true, FocusReason::KeyActivation);
        setFocus(focus, false, FocusReason::KeyActivation);
        if (focus->scriptObject() != nullptr) host_.dispatchKeyboardClick(*focus);
        activated = true;
    }
    host_.setPointerState(-1);
    return activated;
}

// The first entry within the tolerance wins and only the tab focus is updated. When none matches,
// the move forward starts from the keyboard focus if there is one, otherwise from no focus at all.
void StageFocus::syncFocusWithRect() {
    for (const TabEntry& entry : buildTabOrder()) {
        if (rectNearlyEqual(entry.rect, tabFocusRect_, kFocusRectTolerance)) {
            tabFocus_ = entry.object;
            tabFocusRect_ = entry.rect;
            return;
        }
    }
    tabFocus_ = nullptr;
    tabNavigate(false);
}

void StageFocus::setFocusObject(SObject* object, FocusReason reason) {
    setFocus(nullptr, false, reason);
    // Checked after the clearing, whose host callback may have torn the object down. A dead object
    // then leaves both focuses empty.
    SObject* target = live(object);
    if (target != nullptr) setFocus(target, false, reason);
    tabFocus_ = target;
    // A text line never shows a tab rectangle.
    if (target == nullptr || target->kind() == SObject::kTextLineKind) {
        tabFocusRect_.setEmpty();
    } else {
        tabFocusRect_ = host_.stageBounds(*target);
    }
    // Told only after the focus and its rectangle are settled.
    host_.notifyLegacyFocusListeners(target);
    host_.setPointerState(-1);
}

void StageFocus::setFocus(SObject* object, bool press, FocusReason reason) {
    const int32_t version = host_.contentVersion();
    const FocusChangeKind changeKind = reason == FocusReason::Pointer ? FocusChangeKind::Mouse : FocusChangeKind::Key;
    const bool asksContent = version >= 9 && !isProgrammaticOrKeyReason(reason);
    if (object != nullptr && object->kind() == kTextFieldKind) {
        // Text fields return from this branch early, so they skip the button tracking and the
        // pointer state below.
        if (keyboardFocus() == object) return;
        if (asksContent && dispatchFocusChange(*object, changeKind, host_.currentKeyCode())) return;
        changeKeyboardFocus(object);
        return;
    }
    focusState_ = 0;
    SObject* current = keyboardFocus();
    if (press && current != nullptr && current->kind() == kTextFieldKind && object != nullptr) {
        // Pressing another object takes the focus from a text field, unless content keeps it.
        if (asksContent && dispatchFocusChange(*object, changeKind, host_.currentKeyCode())) return;
    }
    changeKeyboardFocus(object);
    // Clearing ends here: the focus rectangle and the pointer state keep their values.
    if (object == nullptr) return;
    const int32_t kind = object->kind();
    if (kind != kButtonKind && kind != kSpriteKind && kind != kLoadedMovieKind) return;

    if (host_.trackFocusedButton(*object, press, reason)) {
        // The old area is invalidated before the rectangle is overwritten, otherwise its place
        // would be lost and the old drawing could remain.
        if (!focusRect_.isEmpty()) host_.invalidateFocusArea(focusRect_);
        // The object is checked again because tracking the button may have torn it down.
        if (live(object) != nullptr && host_.showsFocusRect(*object, focusRectDefault)) {
            focusRect_ = host_.stageBounds(*object);
            host_.invalidateFocusArea(focusRect_);
        } else {
            focusRect_.setEmpty();
        }
    }
    host_.setPointerState(press ? 1 : 0);
}

// False lets the change go ahead, also when there is nobody to ask. A live focus owner is asked in
// preference to the keyboard focus, and a change toward the owner itself is asked about only for
// keys.
bool StageFocus::dispatchFocusChange(SObject& object, FocusChangeKind kind, int32_t keyCode) {
    if (&object == focusOwner_ && kind != FocusChangeKind::Key) return false;
    SObject* receiver = live(focusOwner_) != nullptr ? focusOwner_ : keyboardFocus();
    if (receiver == nullptr || !host_.isScriptContent(*receiver)) return false;
    return host_.dispatchFocusChangeEvent(*receiver, kind, object, kind == FocusChangeKind::Key ? keyCode : 0);
}

void StageFocus::saveAndClearForDeactivation() {
    // Saving must come first, since setFocusObject empties both the tab focus and its rectangle.
    saveTabFocus();
    setFocusObject(nullptr, FocusReason::ScriptOther);
}

// Writes the fields directly instead of going through changeKeyboardFocus, so the host hears
// nothing and no area is invalidated. The focusRectDefault setting survives.
void StageFocus::forgetAll() {
    keyboardFocus_ = nullptr;
    tabFocus_ = nullptr;
    tabFocusRect_ = SRECT{};
    savedTabFocus_ = nullptr;
    savedTabFocusRect_ = SRECT{};
    focusRect_ = SRECT{};
    focusState_ = 0;
    focusOwner_ = nullptr;
    highlighted_ = nullptr;
}

}  // namespace lumio
