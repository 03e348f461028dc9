/*
 * Steps through an object's slot array and hands out the slots that have names, ending the walk
 * when the saved array or layout number no longer matches the object.
 */
#include "player/legacy/ScriptObjectIterator.h"

#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariableArray.h"

namespace lumio {

ScriptObjectIterator::ScriptObjectIterator(ScriptObject* object, bool backwards) : object_(object) {
    // Position and end both stay 0 here, so next returns null before it touches object_.
    if (object == nullptr || object->slotArray() == nullptr) return;
    slots_ = object->slotArray();
    layout_ = object->slotLayout();
    const auto capacity = static_cast<int32_t>(object->slotCapacity());
    if (backwards) {
        position_ = capacity - 1;
        end_ = -1;
        step_ = -1;
    } else {
        end_ = capacity;
    }
}

ScriptVariable* ScriptObjectIterator::next() {
    if (position_ == end_ || object_->slotArray() != slots_ || object_->slotLayout() != layout_) return nullptr;
    for (; position_ != end_; position_ += step_) {
        ScriptVariable& candidate = (*slots_)[static_cast<uint32_t>(position_)];
        if (candidate.hasName()) {
            // Advanced before returning, so the next call starts past this slot.
            position_ += step_;
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace lumio
