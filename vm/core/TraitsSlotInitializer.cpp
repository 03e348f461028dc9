// Traits::initializeSlots: the slot initialiser that initialiser invocations run on their receiver,
// from the type's slot template.

#include "vm/core/ScriptObject.h"
#include "vm/core/SlotTemplate.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore {

namespace {

// Records each visited initial value in a template.
class TemplateRecorder final : public Traits::SlotDefaultVisitor {
public:
    TemplateRecorder(SlotTemplate& slots, const TraitsBindings* bindings) : slots_(slots), bindings_(bindings) {}
    void visit(Atom value, uint32_t slotIndex, Traits* slotType) override {
        slots_.add(makeSlotDescriptor(bindings_->slotOffset(slotIndex), bindings_->slotStorage(slotIndex)), slotType,
                   value);
    }

private:
    SlotTemplate& slots_;
    const TraitsBindings* bindings_;
};

}  // namespace

void SlotTemplate::apply(ScriptObject* object) const {
    for (const SlotValue& slot : values_) object->setSlotAtomAt(slot.descriptor, slot.slotType, slot.value);
}

void Traits::initializeSlots(ScriptObject* object, BlockErrorReporter* toplevel) {
    // A type without nonzero initial values skips even the template on every later construction (a
    // zero-filled object holds them all already).
    if ((flags_ & kNoSlotDefaults) != 0) return;
    if (slotTemplate_ == nullptr) {
        resolveSignatures(toplevel);
        TraitsBindings* bindings = getTraitsBindings();
        auto made = std::make_unique<SlotTemplate>();
        TemplateRecorder recorder(*made, bindings);
        visitSlotDefaults(recorder, toplevel, bindings);
        // Only a resolved type's template is final (an unresolved one may not have its types yet).
        if (!isResolved()) return made->apply(object);
        if (made->empty()) {
            flags_ |= kNoSlotDefaults;
            return;
        }
        slotTemplate_ = std::move(made);
    }
    slotTemplate_->apply(object);
}

}  // namespace vexcore
