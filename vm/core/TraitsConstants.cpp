// Traits::fixedConstantValue: the constants whose value compiled code may take as it is.

#include <cmath>
#include <optional>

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

// A number or Boolean literal: its value, and whether it is a Boolean.
struct Literal {
    double value = 0;
    bool boolean = false;
    [[nodiscard]] bool operator==(const Literal& other) const {
        // -0 and 0 are different Numbers to keep.
        return boolean == other.boolean && value == other.value && std::signbit(value) == std::signbit(other.value);
    }
};

// The literal of a constant the pool holds (isNumberOrBooleanConstant).
[[nodiscard]] Literal constantLiteral(const PoolObject* pool, uint8_t kind, uint32_t index) {
    switch (static_cast<ConstantKind>(kind)) {
        case ConstantKind::Int: return {static_cast<double>(pool->getInt(index))};
        case ConstantKind::Uint: return {static_cast<double>(pool->getUint(index))};
        case ConstantKind::Double: return {numericAtomValue(pool->getDouble(index))};
        case ConstantKind::True: return {1, true};
        default: return {0, true};
    }
}

// The literal a push instruction leaves; none for any other instruction.
[[nodiscard]] std::optional<Literal> pushedLiteral(const PoolObject* pool, const DecodedInstruction& instruction) {
    const uint32_t index = instruction.operand1;
    switch (instruction.opcode) {
        case Opcode::PushByte: return Literal{static_cast<double>(static_cast<int8_t>(instruction.firstByte))};
        case Opcode::PushShort: return Literal{static_cast<double>(static_cast<int16_t>(index))};
        case Opcode::PushTrue: return Literal{1, true};
        case Opcode::PushFalse: return Literal{0, true};
        case Opcode::PushInt:
            if (index < pool->intCount()) return constantLiteral(pool, static_cast<uint8_t>(ConstantKind::Int), index);
            return std::nullopt;
        case Opcode::PushUint:
            if (index < pool->uintCount()) return constantLiteral(pool, static_cast<uint8_t>(ConstantKind::Uint), index);
            return std::nullopt;
        case Opcode::PushDouble:
            if (index < pool->doubleCount()) return constantLiteral(pool, static_cast<uint8_t>(ConstantKind::Double), index);
            return std::nullopt;
        default: return std::nullopt;
    }
}

// Whether a method's body may store into a slot or property of the given name another value than
// the constant's own: any slot write, an initproperty of the name (or of a name known only at run
// time) unless the instruction before pushes that very literal (the compiler initialises a
// constant so even where its trait holds the value), or a body that does not decode whole.
[[nodiscard]] bool mayStore(PoolObject* pool, MethodInfo* method, const String* name, const Literal& own) {
    if (method == nullptr || !method->hasBody()) return false;
    const InstructionDecoder decoder({pool->blockBytes() + method->codePos(), method->codeLength()});
    DecodedInstruction instruction;
    std::optional<Literal> pushed;
    for (uint32_t offset = 0; offset < method->codeLength(); offset = instruction.nextOffset()) {
        if (decoder.decode(offset, instruction) != DecodeStatus::kOk) return true;
        switch (instruction.opcode) {
            case Opcode::SetSlot:
            case Opcode::SetGlobalSlot: return true;
            case Opcode::InitProperty: {
                if (instruction.operand1 >= pool->multinameCount()) return true;
                Multiname stored;
                pool->parseMultiname(stored, instruction.operand1);
                if (stored.name() == nullptr) return true;
                if (stored.name() == name && pushed != own) return true;
                break;
            }
            default: break;
        }
        pushed = pushedLiteral(pool, instruction);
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
                mayStore(pool, declarer->init(), name.name(), constantLiteral(pool, entry.valueKind, entry.valueIndex))) {
                return std::nullopt;
            }
            return pool->getDefaultValue(nullptr, entry.valueIndex, entry.valueKind, bindings->slotType(slotIndex));
        }
    }
    return std::nullopt;
}

}  // namespace vexcore
