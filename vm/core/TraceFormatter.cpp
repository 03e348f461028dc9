/*
 * Decodes one bytecode instruction and writes it as a line of trace text without a line end.
 * formatOpcode decodes and deals with truncated code, then formatDecoded chooses a layout by the
 * opcode's operand display and passes the longer ones to helpers. Pool indexes are compared with
 * the pool's counts before a lookup, and a null pool is treated like an index out of range, so
 * malformed code still gives readable output. Text goes straight to the writer, so whatever was
 * written before a problem is found stays in the output.
 */
#include "vm/core/TraceFormatter.h"

#include "vm/core/InstructionDecoder.h"
#include "vm/core/InstructionReader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/TextWriter.h"
#include "vm/core/Traits.h"
#include "vm/format/OperandDisplay.h"

namespace vexcore {

void TraceFormatter::formatOpcode(TextWriter& writer, std::span<const uint8_t> code, uint32_t offset,
                                  PoolObject* pool) {
    InstructionDecoder decoder(code);
    DecodedInstruction instruction;
    const DecodeStatus status = decoder.decode(offset, instruction);
    // Only truncation is handled apart; any other status goes on to formatDecoded. The opcode and
    // its info are read even after a truncated decode.
    if (status == DecodeStatus::kTruncated) {
        // The case table is written as far as whole displacements remain.
        if (instruction.opcode == Opcode::LookupSwitch && instruction.caseTableOffset != 0) {
            formatLookupSwitch(writer, code, instruction);
            return;
        }
        writer.writeCString(instruction.info().mnemonic).writeCString(" invalid");
        return;
    }
    formatDecoded(writer, code, instruction, pool);
}

void TraceFormatter::formatMultiname(TextWriter& writer, uint32_t index, PoolObject* pool) {
    // Index 0 is refused although the count covers it: with a count of 5, indexes 1 to 4 are
    // looked up. Constants and strings follow the same rule, while methods and classes start at 0.
    if (pool == nullptr || index == 0 || index >= pool->multinameCount()) {
        writer.writeCString("invalid multiname index ").writeUint(index);
        return;
    }
    Multiname name;
    pool->parseMultiname(name, index);
    writer.writeMultiname(name);
}

void TraceFormatter::formatDecoded(TextWriter& writer, std::span<const uint8_t> code,
                                   const DecodedInstruction& instruction, PoolObject* pool) {
    const OpcodeInfo& info = instruction.info();
    // Each case returns after writing its own mnemonic, except kNumbers, which breaks out to the
    // plain numeric layout at the end.
    switch (operandDisplay(instruction.opcode)) {
        case OperandDisplay::kName:
            writer.writeCString(info.mnemonic).writeChar(' ');
            formatMultiname(writer, instruction.operand1, pool);
            return;
        case OperandDisplay::kNameAndCount:
            writer.writeCString(info.mnemonic).writeChar(' ');
            formatMultiname(writer, instruction.operand1, pool);
            writer.writeChar(' ').writeUint(instruction.operand2);
            return;
        case OperandDisplay::kMethod:
            formatMethod(writer, instruction, pool);
            return;
        case OperandDisplay::kClass:
            // Nothing at all for an index out of range.
            if (pool != nullptr && instruction.operand1 < pool->classCount()) {
                writer.writeCString(info.mnemonic).writeChar(' ');
                // An index in range can still have no class, which prints "null" after the
                // mnemonic.
                if (Traits* traits = pool->getClass(instruction.operand1)) {
                    traits->print(writer);
                } else {
                    writer.writeCString("null");
                }
            }
            return;
        case OperandDisplay::kSwitch:
            formatLookupSwitch(writer, code, instruction);
            return;
        case OperandDisplay::kSignedByte:
            // The cast restores the sign of the operand byte: 0xFF prints as -1, not 255.
            writer.writeCString(info.mnemonic).writeChar(' ').writeInt(static_cast<int8_t>(instruction.firstByte));
            return;
        case OperandDisplay::kConstant:
            formatConstant(writer, instruction, pool);
            return;
        case OperandDisplay::kString:
            writer.writeCString(info.mnemonic);
            if (pool == nullptr || instruction.operand1 == 0 || instruction.operand1 >= pool->stringCount()) {
                writer.writeCString(" invalid string index=").writeUint(instruction.operand1);
            } else {
                writer.writeCString(" \"").writeString(pool->getString(instruction.operand1)).writeChar('"');
            }
            return;
        case OperandDisplay::kBranchTarget:
            writer.writeCString(info.mnemonic).writeChar(' ').writeInt64(instruction.branchTarget());
            return;
        case OperandDisplay::kNumbers:
            break;
    }
    writer.writeCString(info.mnemonic);
    // Operands print as unsigned decimals, and an opcode without operands leaves the mnemonic
    // alone.
    if (info.operandCount >= 1) writer.writeChar(' ').writeUint(instruction.operand1);
    if (info.operandCount == 2) writer.writeChar(' ').writeUint(instruction.operand2);
}

void TraceFormatter::formatMethod(TextWriter& writer, const DecodedInstruction& instruction, PoolObject* pool) {
    const uint32_t index = instruction.operand1;
    // Method 0 is valid, so only the upper bound is checked.
    const bool valid = pool != nullptr && index < pool->methodCount();
    writer.writeCString(instruction.info().mnemonic);
    // The index and argument count still follow the word, as in " invalid method_id=9 argc=2";
    // just the name is left out, since looking it up needs a valid index.
    if (!valid) writer.writeCString(" invalid");
    writer.writeCString(" method_id=").writeUint(index);
    if (instruction.opcode == Opcode::CallStatic) writer.writeCString(" argc=").writeUint(instruction.operand2);
    if (!valid) return;
    MethodInfo* method = pool->getMethod(index);
    // A missing method and a method without a name both end up as " null".
    String* name = method != nullptr ? method->getMethodName() : nullptr;
    if (name != nullptr) {
        writer.writeChar(' ').writeString(name);
    } else {
        writer.writeCString(" null");
    }
}

void TraceFormatter::formatConstant(TextWriter& writer, const DecodedInstruction& instruction, PoolObject* pool) {
    const uint32_t index = instruction.operand1;
    // Stays 0 without a pool, so the single range test below also rejects every index in that case
    // and the pool is not touched afterwards.
    uint32_t count = 0;
    if (pool != nullptr) {
        switch (instruction.opcode) {
            case Opcode::PushInt: count = pool->intCount(); break;
            case Opcode::PushUint: count = pool->uintCount(); break;
            case Opcode::PushDouble: count = pool->doubleCount(); break;
            // Every constant opcode other than the three above is treated as a namespace, here and
            // in the second switch; a new constant kind needs a case in both.
            default: count = pool->namespaceCount(); break;
        }
    }
    writer.writeCString(instruction.info().mnemonic);
    if (index == 0 || index >= count) {
        writer.writeCString(instruction.opcode == Opcode::PushDouble ? " invalid_index=" : " invalid index=")
            .writeUint(index);
        return;
    }
    writer.writeChar(' ');
    switch (instruction.opcode) {
        case Opcode::PushInt: writer.writeInt(pool->getInt(index)); break;
        case Opcode::PushUint: writer.writeUint(pool->getUint(index)); break;
        // The pool hands doubles out as atoms, so the number is unwrapped before it is written.
        case Opcode::PushDouble: writer.writeDouble(numericAtomValue(pool->getDouble(index))); break;
        default: {
            Namespace* ns = pool->getNamespace(index);
            // A null namespace passes a null string on, which prints "(null)" and not "null".
            writer.writeString(ns != nullptr ? ns->uri() : nullptr);
            break;
        }
    }
}

void TraceFormatter::formatLookupSwitch(TextWriter& writer, std::span<const uint8_t> code,
                                        const DecodedInstruction& instruction) {
    // Switch targets count from the lookupswitch opcode itself.
    const int64_t base = instruction.offset;
    // Targets are printed as absolute offsets: a switch at 100 with displacement 12 shows
    // default:112. The sum is 64-bit and signed, so a target before the start of the code prints
    // as a negative number instead of wrapping.
    writer.writeCString(instruction.info().mnemonic)
        .writeCString(" default:")
        .writeInt64(base + instruction.displacement)
        .writeCString(" maxcase:")
        .writeUint(instruction.operand2 & 0x3FFFFFF);
    InstructionReader reader(code, instruction.caseTableOffset);
    for (uint64_t i = 0; i < instruction.caseCount(); ++i) {
        int32_t displacement = 0;
        // Each entry takes three bytes. With seven bytes left, two targets are written and the
        // third read fails, ending the line with " invalid". This also ends the loop early when
        // the count claims far more cases than the code holds.
        if (reader.readS24(displacement) != InstructionReader::Status::kOk) {
            writer.writeCString(" invalid");
            return;
        }
        writer.writeChar(' ').writeInt64(base + displacement);
    }
}

}  // namespace vexcore
