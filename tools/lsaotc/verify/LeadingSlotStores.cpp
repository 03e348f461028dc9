/*
 * Follows a constructor's instructions from its start with a small model of the operand stack, and
 * collects the offsets of the slots it stores into the receiver before anything else can happen.
 * After start, each instruction is reported in code order, and slotStore must follow a property
 * store before the next instruction does, or the run ends. Once all methods of a block are
 * recorded, a second pass compares these offsets with the default offsets at each construction and
 * super construction.
 */
#include "tools/lsaotc/verify/LeadingSlotStores.h"

#include <algorithm>

namespace lsaotc {

using vexcore::Opcode;

// Resets all state, so one object can serve method after method; with false, every later report is
// ignored until the next start.
void LeadingSlotStores::start(bool objectBaseConstructor) {
    open_ = objectBaseConstructor;
    awaitingStore_ = false;
    lastPc_ = -1;
    stack_.clear();
    offsets_.clear();
}

void LeadingSlotStores::instruction(Opcode opcode, const std::uint8_t* code, std::uint32_t pc) {
    // An instruction at or before the last pc is skipped, so reporting it again neither pushes
    // twice nor ends the run. The comparison is signed so that pc 0 passes the initial -1.
    if (!open_ || static_cast<std::int64_t>(pc) <= lastPc_) return;
    lastPc_ = pc;
    // A setproperty that the verifier did not bind to a slot ends the run.
    if (awaitingStore_) return close();
    const auto pop = [this](Pushed expected) {
        if (stack_.empty() || stack_.back() != expected) return false;
        stack_.pop_back();
        return true;
    };
    switch (opcode) {
        case Opcode::GetLocal0:
            stack_.push_back(Pushed::Receiver);
            return;
        case Opcode::GetLocal1: case Opcode::GetLocal2: case Opcode::GetLocal3: case Opcode::GetLocal:
        case Opcode::PushByte: case Opcode::PushShort: case Opcode::PushInt: case Opcode::PushUint:
        case Opcode::PushDouble: case Opcode::PushNaN: case Opcode::PushTrue: case Opcode::PushFalse:
        case Opcode::PushNull: case Opcode::PushString:
            stack_.push_back(Pushed::Value);
            return;
        // Conversions between numbers (and of constants) leave a value a value; the store's own check
        // decides whether the stored value may run code.
        case Opcode::ConvertD: case Opcode::ConvertI: case Opcode::ConvertU: case Opcode::CoerceD:
        case Opcode::CoerceI: case Opcode::CoerceU:
            if (stack_.empty() || stack_.back() != Pushed::Value) return close();
            return;
        case Opcode::PushScope:
            if (!pop(Pushed::Receiver)) close();
            return;
        // The byte after the opcode is the argument count; with 0, only the receiver is on the
        // stack for this call.
        case Opcode::ConstructSuper:
            // Object's constructor without arguments does nothing with the receiver.
            if (code[pc + 1] != 0 || !pop(Pushed::Receiver)) close();
            return;
        case Opcode::SetProperty: case Opcode::InitProperty:
            // The value was pushed last, so it comes off first: getlocal0, pushbyte, setproperty
            // goes from Receiver, Value to empty. The offset is not known yet, so slotStore has to
            // supply it.
            if (!pop(Pushed::Value) || !pop(Pushed::Receiver)) return close();
            awaitingStore_ = true;
            return;
        case Opcode::DebugLine: case Opcode::DebugFile: case Opcode::Label: case Opcode::Nop:
            return;
        default:
            close();
    }
}

void LeadingSlotStores::slotStore(std::uint32_t offset, bool safe) {
    if (!open_ || !awaitingStore_) return;
    awaitingStore_ = false;
    if (!safe) return close();
    offsets_.push_back(offset);
}

void markConstructionsStoringDefaults(VerifiedBlock& block) {
    // Whether the constructor, a method of the block, stores every slot at offsets in its leading run.
    const auto storesFirst = [&block](std::int32_t constructor, const std::vector<std::uint32_t>& offsets) {
        if (constructor < 0) return false;
        const auto callee = block.find(static_cast<std::uint32_t>(constructor));
        if (callee == block.end()) return false;
        const std::vector<std::uint32_t>& stored = callee->second.leadingSlotStores;
        // Order and extra stores don't matter: offsets 8 and 16 are covered by stores 16, 8, 24,
        // but not by 8 alone. Empty offsets pass for any constructor found in the block.
        return std::all_of(offsets.begin(), offsets.end(), [&](std::uint32_t offset) {
            return std::find(stored.begin(), stored.end(), offset) != stored.end();
        });
    };
    for (auto& [index, method] : block) {
        for (auto& [pc, instruction] : method.instructions) {
            if (instruction.hasConstruct) {
                BoundConstruct& construct = instruction.construct;
                construct.storesDefaultsFirst = storesFirst(construct.constructor.calleeMethod, construct.defaultOffsets);
            }
            if (instruction.hasSuperConstruct) {
                instruction.baseStoresDefaultsFirst =
                    storesFirst(instruction.superConstructor.calleeMethod, instruction.baseDefaultOffsets);
            }
        }
    }
}

}  // namespace lsaotc
