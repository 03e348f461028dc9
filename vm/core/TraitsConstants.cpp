// Traits::fixedConstantValue: the constants whose value compiled code may take as it is.

#include "vm/core/BlockByteReader.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TraitsEntryReader.h"

namespace vexcore {

namespace {

// Whether a constant of this kind and pool index is a number or Boolean the pool holds.
[[nodiscard]] bool isNumberOrBooleanConstant(const PoolObject* pool, uint8_t kind, uint32_t index) {
    switch (static_cast<ConstantKind>(kind)) {
        case ConstantKind::Int: return index < pool->intCount();
        case ConstantKind::Uint: return index < pool->uintCount();
        case ConstantKind::Double: return index < pool->doubleCount();
        case ConstantKind::True:
        case ConstantKind::False: return true;
        default: return false;
    }
}

// Whether a method's body may store into a slot or property of the given name: an initproperty of
// the name, any slot write, or a body that does not decode whole.
[[nodiscard]] bool mayStore(PoolObject* pool, MethodInfo* method, const String* name) {
    if (method == nullptr || !method->hasBody()) return false;
    const InstructionDecoder decoder({pool->blockBytes() + method->codePos(), method->codeLength()});
    DecodedInstruction instruction;
    for (uint32_t offset = 0; offset < method->codeLength(); offset = instruction.nextOffset()) {
        if (decoder.decode(offset, instruction) != DecodeStatus::kOk) return true;
        switch (instruction.opcode) {
            case Opcode::SetSlot:
            case Opcode::SetGlobalSlot: return true;
            case Opcode::InitProperty: {
                if (instruction.operand1 >= pool->multinameCount()) return true;
                Multiname stored;
                pool->parseMultiname(stored, instruction.operand1);
                if (stored.name() == nullptr || stored.name() == name) return true;
                break;
            }
            default: break;
        }
    }
    return false;
}

}  // namespace

std::optional<Atom> Traits::fixedConstantValue(uint32_t slotIndex) {
    // The declarer of the slot: the nearest type whose own trait list binds it.
    for (Traits* declarer = this; declarer != nullptr; declarer = declarer->base()) {
        TraitsBindings* bindings = declarer->getTraitsBindings();
        if (slotIndex >= bindings->slotCount()) return std::nullopt;
        const uint32_t listPos = declarer->traitListPos();
        if (listPos == 0) continue;
        PoolObject* pool = declarer->pool();
        TraitsEntryReader entries(BlockByteReader(pool->blockBytes(), pool->blockLength(), listPos, nullptr));
        TraitsEntry entry;
        while (entries.next(entry)) {
            if (!entry.isSlotKind()) continue;
            Multiname name;
            pool->parseMultiname(name, entry.nameIndex);
            const Binding binding = bindings->find(name.name(), name.getNamespace(0));
            if (!isSlotBinding(binding) || bindingIndex(binding) != slotIndex) continue;
            if (bindingKind(binding) != BindingKind::kConst || entry.valueIndex == 0 ||
                !isNumberOrBooleanConstant(pool, entry.valueKind, entry.valueIndex) ||
                mayStore(pool, declarer->init(), name.name())) {
                return std::nullopt;
            }
            return pool->getDefaultValue(nullptr, entry.valueIndex, entry.valueKind, bindings->slotType(slotIndex));
        }
    }
    return std::nullopt;
}

}  // namespace vexcore
