/*
 * Stores what pointer tracking remembers between events: weak target fields, a saved ancestor
 * chain and one state per live touch point. Touch ids and their states sit in two parallel vectors
 * sorted by id; lookup, insertion and removal all go through touchIndex and change both vectors at
 * the same index. trace reports what is held here to the collector in a single call, so a new
 * reference field has to be added there, and to clearReferences if a content reset should drop it.
 */
#include "player/view/PointerState.h"

#include <algorithm>

#include "display/buttons/ButtonTracker.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"

namespace lumio {

void TouchPointState::copyRecord(const TouchRecord& record) {
    // The assignment copies the sample pointer and count too, so both are reset right after it;
    // otherwise the stored record would point into a buffer it doesn't own.
    touch = record;
    touch.samples = nullptr;
    touch.sampleCount = 0;
}

void TouchPointState::trace(pelgc::GC& gc) const {
    overTarget.trace(gc);
    beginTarget.trace(gc);
    drag.trace(gc);
}

PointerState::PointerState(pelgc::GC& gc) : GCRoot(&gc, this, sizeof(*this), true), heap_(gc) {}

PointerState::~PointerState() = default;

bool PointerState::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (const WeakNode* field : {&overTarget, &pressTarget, &clickTarget, &middlePressTarget, &middleClickTarget,
                                  &rightPressTarget, &rightClickTarget, &gestureTarget}) {
        field->trace(*gc);
    }
    // The entries sit in the vector's own buffer, outside this object's memory, so each one is
    // reported by hand. This keeps the weak reference itself, not its node.
    for (pelgc::GCWeakRef* entry : savedOverChain_) gc->traceObject(entry);
    for (const auto& state : touchStates_) state->trace(*gc);
    if (proximity) proximity->trace(*gc);
    drag.trace(*gc);
    for (const std::vector<SObject*>* chain : {&newChain, &oldChain}) {
        for (SObject* node : *chain) gc->traceObject(node);
    }
    if (buttons != nullptr) {
        for (int channel = 0; channel < ButtonTracker::kChannels; ++channel) {
            if (SObject* node = buttons->tracked(channel)) gc->traceObject(node);
        }
    }
    return false;
}

void PointerState::saveOverChain(const std::vector<SObject*>& chain) {
    savedOverChain_.clear();
    for (SObject* node : chain) savedOverChain_.push_back(heap_.getWeakRef(node));
}

void PointerState::takeSavedOverChain(std::vector<SObject*>& out) {
    for (pelgc::GCWeakRef* entry : savedOverChain_) {
        // A node that is gone yields null and is skipped; the others are appended in saved order
        // behind whatever out already holds.
        if (auto* node = entry->get<SObject>(); node != nullptr) out.push_back(node);
    }
    savedOverChain_.clear();
}

std::size_t PointerState::touchIndex(uint32_t id) const {
    // With ids {3, 7, 9}, id 7 gives index 1, id 8 gives 2 (its insertion place) and id 12 gives
    // 3, the size. Callers therefore test the bound before they compare the id.
    return static_cast<std::size_t>(std::lower_bound(touchIds_.begin(), touchIds_.end(), id) - touchIds_.begin());
}

TouchPointState* PointerState::touchPoint(uint32_t id) {
    const std::size_t index = touchIndex(id);
    return index < touchIds_.size() && touchIds_[index] == id ? touchStates_[index].get() : nullptr;
}

TouchPointState& PointerState::beginTouchPoint(uint32_t id) {
    const std::size_t index = touchIndex(id);
    if (index < touchIds_.size() && touchIds_[index] == id) {
        // The id keeps its slot and only the state is replaced. The old state is destroyed here,
        // so a pointer obtained earlier from touchPoint no longer holds.
        touchStates_[index] = std::make_unique<TouchPointState>();
        return *touchStates_[index];
    }
    touchIds_.insert(touchIds_.begin() + static_cast<std::ptrdiff_t>(index), id);
    auto inserted = touchStates_.insert(touchStates_.begin() + static_cast<std::ptrdiff_t>(index),
                                        std::make_unique<TouchPointState>());
    return **inserted;
}

void PointerState::endTouchPoint(uint32_t id) {
    const std::size_t index = touchIndex(id);
    if (index >= touchIds_.size() || touchIds_[index] != id) return;
    touchIds_.erase(touchIds_.begin() + static_cast<std::ptrdiff_t>(index));
    touchStates_.erase(touchStates_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PointerState::clearReferences() {
    for (WeakNode* field : {&overTarget, &pressTarget, &clickTarget, &middlePressTarget, &middleClickTarget,
                            &rightPressTarget, &rightClickTarget, &gestureTarget}) {
        field->clear();
    }
    savedOverChain_.clear();
    touchIds_.clear();
    touchStates_.clear();
    proximity.reset();
    drag.stop();
}

}  // namespace lumio
