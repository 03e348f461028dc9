// Traits::initializeSlots: the slot initialiser that initialiser invocations run on their receiver,
// from the type's slot template.

#include <bit>
#include <cstring>

#include "vm/core/ScriptObject.h"
#include "vm/core/SlotTemplate.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Records each visited initial value in a template.
class TemplateRecorder final : public Traits::SlotDefaultVisitor {
public:
    TemplateRecorder(SlotTemplate& slots, const TraitsBindings* bindings, VmCore& core)
        : slots_(slots), bindings_(bindings), core_(core) {}
    void visit(Atom value, uint32_t slotIndex, Traits* slotType) override {
        slots_.add(core_, makeSlotDescriptor(bindings_->slotOffset(slotIndex), bindings_->slotStorage(slotIndex)),
                   slotType, value);
    }

private:
    SlotTemplate& slots_;
    const TraitsBindings* bindings_;
    VmCore& core_;
};

}  // namespace

void SlotTemplate::add(VmCore& core, uint32_t descriptor, Traits* slotType, Atom value) {
    const uint32_t offset = slotDescriptorOffset(descriptor);
    // The conversions of ScriptObject::setSlotAtomAt for the native storages.
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kInt:
        case SlotStorage::kUint:
            natives_.push_back({offset, 4, core.toUInt32(value)});
            return;
        case SlotStorage::kBoolean:
            natives_.push_back({offset, 4, VmCore::atomToBoolean(value) ? 1u : 0u});
            return;
        case SlotStorage::kNumber:
            natives_.push_back({offset, 8, std::bit_cast<uint64_t>(core.atomToNumber(value))});
            return;
        default:
            values_.push_back({descriptor, slotType, value});
            return;
    }
}

void SlotTemplate::apply(ScriptObject* object) const {
    for (const NativeValue& slot : natives_) {
        if (slot.width == 4) {
            const auto word = static_cast<uint32_t>(slot.bytes);
            std::memcpy(reinterpret_cast<char*>(object) + slot.offset, &word, sizeof(word));
        } else {
            std::memcpy(reinterpret_cast<char*>(object) + slot.offset, &slot.bytes, sizeof(slot.bytes));
        }
    }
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
        TemplateRecorder recorder(*made, bindings, *core());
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
