#pragma once

#include <cstdint>
#include <span>

namespace vexcore {

class PoolObject;
class TextWriter;
struct DecodedInstruction;

// The text in which the "interp" and "verify" traces print one instruction: its mnemonic and its
// operands, with names, constants, methods and classes looked up in the method's pool.
class TraceFormatter {
public:
    // Writes the instruction that starts at offset of code. An instruction cut off by the end of the
    // code is written as far as it goes, followed by " invalid".
    static void formatOpcode(TextWriter& writer, std::span<const uint8_t> code, uint32_t offset, PoolObject* pool);
    // Writes a name operand: "invalid multiname index " and the index for 0 or an index past the
    // pool's multinames, else the name's text form.
    static void formatMultiname(TextWriter& writer, uint32_t index, PoolObject* pool);

private:
    static void formatDecoded(TextWriter& writer, std::span<const uint8_t> code, const DecodedInstruction& instruction,
                              PoolObject* pool);
    static void formatMethod(TextWriter& writer, const DecodedInstruction& instruction, PoolObject* pool);
    static void formatConstant(TextWriter& writer, const DecodedInstruction& instruction, PoolObject* pool);
    static void formatLookupSwitch(TextWriter& writer, std::span<const uint8_t> code,
                                   const DecodedInstruction& instruction);
};

}  // namespace vexcore
