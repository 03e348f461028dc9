#pragma once

#include "vm/core/Atom.h"
#include "vm/workers/SharedItem.h"

#include <memory>

namespace vexcore {

class ConditionObject;
class ConditionState;
class MutexObject;
class MutexState;
class Toplevel;

// How values travel between workers. Primitives are copied; a ByteArray shares its bytes when it is
// shareable (else they are copied); a Mutex or Condition shares its state, and arrives in the receiving
// worker as that worker's one script object over the state; everything else is copied through its AMF3
// encoding, so each receipt makes a fresh object graph.
class SharedValues {
public:
    // The item for a value: null for undefined (storing it removes a shared property). Serialisation
    // errors are raised as script errors in the sending toplevel.
    [[nodiscard]] static std::unique_ptr<SharedItem> makeItem(Toplevel& toplevel, Atom value);

    // The core's script object over a mutex or condition state, made and registered on first use.
    [[nodiscard]] static MutexObject* mutexObjectFor(Toplevel& toplevel, MutexState& state);
    [[nodiscard]] static ConditionObject* conditionObjectFor(Toplevel& toplevel, ConditionState& state);
};

}  // namespace vexcore
