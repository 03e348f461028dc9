/*
 * Decides whether a method is traced, and writes a two-line console record for an instruction: the
 * registers, scopes and operand stack, then its offset and text.
 */
#include "vm/core/InterpreterTrace.h"

#include <span>

#include "vm/core/MethodFilter.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TraceFormatter.h"
#include "vm/core/VmCore.h"

namespace vexcore {

bool InterpreterTrace::isVerbose(VmCore& core, uint32_t bits, MethodInfo* method) {
    if ((core.verboseFlags() & bits) == 0) return false;
    // With no rules the flag bits alone decide, and the method's name is not built.
    if (core.verboseOnlyRules().empty()) return true;
    StringUtf8Buffer name(method->getMethodName());
    MethodSubject subject;
    subject.id = static_cast<uint32_t>(method->methodId());
    // The view points into name's buffer, so name has to outlive the check below.
    subject.displayName = std::string_view(name.data(), static_cast<std::size_t>(name.length()));
    return core.isVerbose(bits, &subject);
}

void InterpreterTrace::traceInstruction(VmCore& core, PoolObject* pool, const Atom* registers, int32_t registerCount,
                                        const Atom* scopeBase, int32_t scopeDepth, const Atom* stackBase,
                                        const Atom* sp, const uint8_t* code, uint32_t codeLength, uint32_t pc) {
    TextWriter& out = core.console();
    // 1. Registers and the scope entries in use.
    for (int i = 0; i < 26; ++i) out.writeChar(' ');
    out.writeChar('[');
    for (int32_t i = 0; i < registerCount; ++i) {
        if (i > 0) out.writeChar(' ');
        out.writeAtom(registers[i]);
    }
    out.write("] {");
    for (int32_t i = 0; i < scopeDepth; ++i) {
        if (i > 0) out.writeChar(' ');
        out.writeAtom(scopeBase[i]);
    }
    out.write("} (");
    // 2. The operand stack, bottom to top, only its top values when deep.
    const int64_t depth = sp - stackBase + 1;
    const Atom* first = stackBase;
    // With 25 values on the stack this writes "...4: " and starts at sp - 20, which leaves the top
    // 21. An empty stack has sp at stackBase - 1, so depth is 0 and the loop below writes nothing.
    if (depth > kShownStackValues) {
        out.write("...").writeInt64(depth - kShownStackValues).write(": ");
        first = sp - kShownStackValues + 1;
    }
    for (const Atom* value = first; value <= sp; ++value) {
        if (value > first) out.writeChar(' ');
        out.writeAtom(*value);
    }
    // 3.-4. The instruction.
    out.write(")\n  ");
    out.writeUint(pc).writeChar(':');
    TraceFormatter::formatOpcode(out, std::span<const uint8_t>(code, codeLength), pc, pool);
    out.writeChar('\n');
}

}  // namespace vexcore
