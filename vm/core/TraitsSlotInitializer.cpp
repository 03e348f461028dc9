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
    void visit(Atom value, uint32_t slotIndex, Traits* /*slotType*/) override { object_->setSlotAtom(slotIndex, value); }

private:
    ScriptObject* object_;
};

}  // namespace

void Traits::initializeSlots(ScriptObject* object, BlockErrorReporter* toplevel) {
    resolveSignatures(toplevel);
    SlotStore store(object);
    visitSlotDefaults(store, toplevel, getTraitsBindings());
}

}  // namespace vexcore
