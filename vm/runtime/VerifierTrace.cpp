// The verifier's verbose trace and the texts of its error messages.

#include <cstring>

#include "vm/core/MethodInfo.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/TraceFormatter.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Verifier.h"

namespace vexcore {

namespace {

// The label and its offset share this width and a longer label is not cut. "B" at offset 12 writes
// "B12:", 4 characters, so 19 spaces follow before the bracket.
constexpr int32_t kLabelColumns = 23;
constexpr int32_t kShownStackEntries = 20;

}  // namespace

TextWriter& Verifier::console() const { return core_->console(); }

void Verifier::printType(Traits* type) {
    if (type == nullptr) {
        console().write("*");
    } else {
        type->print(console());
    }
}

// A null type prints as a bare "*" and gets no mark, whatever notNull says; the null test has to
// come before the traits are asked about.
void Verifier::printValue(const VerifierValue& value) {
    printType(value.type);
    // "~" marks a reference known not to be null (value types never are).
    if (value.notNull && value.type != nullptr && !Traits::isValueType(value.type) && value.type != nullType() &&
        !value.type->isBuiltin(BuiltinType::kVoid)) {
        console().write("~");
    }
}

// Writes one line per state: locals in square brackets, scopes in braces, the operand stack in
// parentheses with its top last, then the target marks. An empty group still prints its brackets,
// so the columns keep their meaning.
void Verifier::printState(const char* label, uint32_t offset, const VerifierState& state) {
    TextWriter& out = console();
    // The label, left-justified in its column.
    int32_t written = static_cast<int32_t>(std::strlen(label));
    out.write(label);
    // An empty label prints no offset either: the line is then indented by the full 23 spaces.
    if (written > 0) {
        char digits[16];
        const int count = std::snprintf(digits, sizeof digits, "%u:", offset);
        out.write(digits);
        written += count;
    }
    for (; written < kLabelColumns; ++written) out.write(" ");
    out.write("[");
    for (int32_t i = 0; i < state.localCount(); ++i) {
        if (i > 0) out.write(" ");
        printValue(state.value(i));
    }
    out.write("] {");
    for (int32_t i = 0; i < state.scopeDepth; ++i) {
        if (i > 0) out.write(" ");
        printValue(state.scopeValue(i));
    }
    out.write("} (");
    int32_t first = 0;
    // Only the topmost entries are shown, after the value index of the first one. With a depth of
    // 25 and a stack base of 10, first is 5, so "...15: " precedes entries 5 to 24.
    if (state.stackDepth > kShownStackEntries) {
        first = state.stackDepth - kShownStackEntries;
        out.write("...").writeInt(state.stackBase() + first).write(": ");
    }
    for (int32_t i = first; i < state.stackDepth; ++i) {
        if (i > first) out.write(" ");
        printValue(state.value(state.stackBase() + i));
    }
    out.write(")");
    if (state.backwardTarget) out.write(" B");
    if (state.catchTarget) out.write(" E");
    out.write("\n");
}

void Verifier::printInstruction(uint32_t pc) {
    console().write("  ").writeUint(pc).write(":");
    TraceFormatter::formatOpcode(console(), code_, pc, pool_);
    console().write("\n");
}

void Verifier::printScopeTypes(const char* label, const ScopeTypeList* list) {
    TextWriter& out = console();
    out.write("  ").write(label).write(" = ");
    if (list == nullptr || list->fullSize() == 0) {
        out.write("null\n");
        return;
    }
    out.write("[");
    for (int32_t i = 0; i < list->fullSize(); ++i) {
        if (i > 0) out.write(" ");
        // A null entry prints as "*!" here, unlike the plain "*" of printType.
        if (list->type(i) == nullptr) {
            out.write("*!");
        } else {
            list->type(i)->print(out);
        }
    }
    out.write("]\n");
}

// Uses the same Traits::print as the trace, but collects the text in a TextBuilder to return it as
// a String.
String* Verifier::typeNameText(Traits* type) {
    if (type == nullptr) return core_->newStringLatin1("*");
    TextBuilder text(core_);
    type->print(text);
    return text.toString();
}

String* Verifier::methodName(MethodInfo* method) {
    String* name = method->getMethodName();
    return name != nullptr ? name : core_->newStringLatin1("?");
}

// The longest value, -9223372036854775808, takes 20 characters and a terminator, so 24 bytes are
// enough.
String* Verifier::number(int64_t value) {
    char digits[24];
    (void)std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    return core_->newStringLatin1(digits);
}

}  // namespace vexcore
