#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "platform/gc/GCRoot.h"
#include "api/events/InputRecords.h"
#include "player/view/PointerDrag.h"
#include "player/view/WeakNode.h"

namespace lumio {

class ButtonTracker;
class SObject;

// The state of one live touch point (or of the hovering pen): its roll target, the target of its
// begin, a copy of its last record (which never owns samples) and its touch drag.
struct TouchPointState {
    WeakNode overTarget;
    WeakNode beginTarget;
    TouchRecord touch;
    PointerDrag drag;

    // Keeps the record's values, never its samples.
    void copyRecord(const TouchRecord& record);
    void trace(pelgc::GC& gc) const;
};

// The player's pointer state that links a release to its press, a click to the previous one, the
// pointer to the object it is over, every touch point to its own targets and a gesture to the target
// of its first record. Every node reference is weak, so a removed display object never stays alive
// through it. An exact root over its own memory keeps the weak references themselves.
class PointerState final : public pelgc::GCRoot {
public:
    explicit PointerState(pelgc::GC& gc);
    ~PointerState() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] pelgc::GC& heap() const { return heap_; }
    void set(WeakNode& field, SObject* node) { field.set(heap_, node); }

    WeakNode overTarget;
    WeakNode pressTarget;
    WeakNode clickTarget;
    WeakNode middlePressTarget;
    WeakNode middleClickTarget;
    WeakNode rightPressTarget;
    WeakNode rightClickTarget;
    // The millisecond time of the last single click; 0 when no double-click window is open.
    int32_t doubleClickTime = 0;

    // The ancestor chain of the over object, saved when that object left the stage (target first).
    void saveOverChain(const std::vector<SObject*>& chain);
    // Moves the saved chain's live entries into out, emptying it.
    void takeSavedOverChain(std::vector<SObject*>& out);
    void dropSavedOverChain() { savedOverChain_.clear(); }
    [[nodiscard]] bool hasSavedOverChain() const { return !savedOverChain_.empty(); }

    // ---- Touch points ------------------------------------------------------------------------------
    // The state of a touch point, or null.
    [[nodiscard]] TouchPointState* touchPoint(uint32_t id);
    // A fresh state for the id, replacing one with the same id.
    TouchPointState& beginTouchPoint(uint32_t id);
    void endTouchPoint(uint32_t id);
    [[nodiscard]] std::size_t touchPointCount() const { return touchIds_.size(); }
    std::unique_ptr<TouchPointState> proximity;
    WeakNode gestureTarget;
    // The mouse drag.
    PointerDrag drag;

    // The roll chains of the call being dispatched (target first). They hold their nodes strongly
    // until the call empties them, and keep their storage so that a move allocates nothing once
    // they have grown.
    std::vector<SObject*> newChain;
    std::vector<SObject*> oldChain;

    // Content reset: every node reference and touch point goes.
    void clearReferences();

    // The view's button tracking, whose tracked buttons this root keeps alive while tracked (null
    // when the stage tracks no buttons).
    const ButtonTracker* buttons = nullptr;

private:
    [[nodiscard]] std::size_t touchIndex(uint32_t id) const;

    pelgc::GC& heap_;
    std::vector<pelgc::GCWeakRef*> savedOverChain_;
    // Touch point ids ascending, with their states in the same order.
    std::vector<uint32_t> touchIds_;
    std::vector<std::unique_ptr<TouchPointState>> touchStates_;
};

}  // namespace lumio
