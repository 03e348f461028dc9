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
    // Leaves the core's table of shared-state objects, then lets the state go.
    ~ConditionObject() override;

    // The constructor's native step: the mutex object and a new state over the mutex's state.
    void init(MutexObject* mutex, ConditionState* state);
    // Null for a condition received from another worker until its mutex object is first asked for.
    [[nodiscard]] MutexObject* mutex() const { return mutex_.get(); }
    void setMutex(MutexObject* mutex) { mutex_ = mutex; }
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

}  // namespace vexcore
