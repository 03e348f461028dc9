#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/core/ScriptObject.h"
#include "vm/workers/ConditionState.h"
#include "vm/workers/MutexObject.h"

namespace vexcore {

class ClassClosure;

// An instance of Condition: the Mutex object it was made with and the condition's state, which lives
// outside every heap like the mutex's.
class ConditionObject final : public ScriptObject {
public:
    ConditionObject(DispatchTable* vtable, ScriptObject* delegate);

    // The constructor's native step: the mutex object and a new state over the mutex's state.
    void init(MutexObject* mutex, ConditionState* state);
    [[nodiscard]] MutexObject* mutex() const { return mutex_.get(); }
    // Null until the constructor ran.
    [[nodiscard]] ConditionState* state() const { return state_.get(); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The creation procedure of Condition: an object without a state yet.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    // A counted reference.
    pelgc::GCMember<MutexObject> mutex_;
    FixedHeapRef<ConditionState> state_;
};

// The native creation of Condition's class object.
ClassClosure* Condition_createClass(DispatchTable* classTable);

}  // namespace vexcore
