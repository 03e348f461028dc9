#pragma once

#include "vm/bytearray/FixedHeapRef.h"
#include "vm/core/ScriptObject.h"
#include "vm/workers/SharedItem.h"

namespace vexcore {

class Toplevel;

// A state shared between workers (a mutex, a condition, a worker record, a channel) sent as a value:
// the item keeps the state alive, and in the receiving toplevel it becomes the one script object that
// objectFor gives for the state there (null when that toplevel cannot show it).
template <typename State, auto objectFor>
class SharedStateItem final : public SharedItem {
public:
    explicit SharedStateItem(State* state) : state_(state) {}
    Atom toAtom(Toplevel& toplevel) override {
        ScriptObject* object = objectFor(toplevel, *state_);
        return object != nullptr ? object->toAtom() : kNullObjectAtom;
    }

private:
    FixedHeapRef<State> state_;
};

}  // namespace vexcore
