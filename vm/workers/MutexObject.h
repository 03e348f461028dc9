#pragma once

#include "vm/bytearray/FixedHeapRef.h"
#include "vm/core/ScriptObject.h"
#include "vm/workers/MutexState.h"

namespace vexcore {

class ClassClosure;

// An instance of Mutex: a script object over a lock state that lives outside every heap, so that the
// same lock can be shared with other workers (each of them sees its own object over the same state).
class MutexObject final : public ScriptObject {
public:
    MutexObject(DispatchTable* vtable, ScriptObject* delegate);
    // Undoes the locks the destroying thread still holds, then lets the state go.
    ~MutexObject() override;

    // Gives the object its state (the constructor's native step).
    void setState(MutexState* state) { state_.assign(state); }
    // Null until the constructor ran.
    [[nodiscard]] MutexState* state() const { return state_.get(); }

    // The creation procedure of Mutex: an object without a state yet.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    FixedHeapRef<MutexState> state_;
};

}  // namespace vexcore
