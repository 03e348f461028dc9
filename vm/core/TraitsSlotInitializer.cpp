// Traits::initializeSlots: the slot initialiser that initialiser invocations run on their receiver.

#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore {

namespace {

// Stores each visited initial value into its slot of one object.
class SlotStore final : public Traits::SlotDefaultVisitor {
public:
    explicit SlotStore(ScriptObject* object) : object_(object) {}
    void visit(Atom value, uint32_t slotIndex, Traits* /*slotType*/) override {
        object_->setSlotAtom(slotIndex, value);
        stored_ = true;
    }
    [[nodiscard]] bool stored() const { return stored_; }

private:
    ScriptObject* object_;
    bool stored_ = false;
};

}  // namespace

void Traits::initializeSlots(ScriptObject* object, BlockErrorReporter* toplevel) {
    // A type without nonzero initial values skips the walk over its trait list on every later
    // construction (a zero-filled object holds them all already).
    if ((flags_ & kNoSlotDefaults) != 0) return;
    resolveSignatures(toplevel);
    SlotStore store(object);
    visitSlotDefaults(store, toplevel, getTraitsBindings());
    if (!store.stored() && isResolved()) flags_ |= kNoSlotDefaults;
}

}  // namespace vexcore
