/*
 * Reads and writes the registers of one stopped frame in place, through the frame's call-stack
 * record. Argument and local access, both reading and writing, starts with layout, which works out
 * afresh on each call where parameters and locals lie; nothing is cached between calls. Register 0
 * is the receiver, then come the parameters, then the locals. Source lookup goes back to the
 * debugger, and register names come from the debug table of the method's pool.
 */
#include "vm/debugger/FrameInspector.h"

#include <algorithm>

#include "vm/core/CallFrameRecord.h"
#include "vm/core/MethodDebugInfo.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/debugger/Debugger.h"
#include "vm/runtime/Coercions.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Fills out only when it returns true; callers must not read it after false.
bool FrameInspector::layout(Layout& out) const {
    MethodInfo* method = record_.method();
    if (method == nullptr || record_.arguments() == nullptr) return false;
    const ResolvedSignature* signature = method->getSignature();
    out.registers = record_.arguments();
    out.paramCount = signature->paramCount();
    // Registers past the receiver and the parameters; a method's local count covers both. A method
    // bound to compiled code has no bytecode frame to count them: its debug table does.
    int32_t registerCount = signature->localCount();
    if (registerCount == 0) {
        const MethodDebugInfo* info = method->pool()->methodDebugInfo(static_cast<uint32_t>(method->methodId()));
        if (info != nullptr) registerCount = info->localCount();
    }
    // With 6 registers and 2 parameters, 6 - 1 - 2 leaves 3 locals, in registers 3 to 5. When
    // neither source gives a count, 0 - 1 - 2 is negative and the clamp makes it 0 locals.
    out.localCount = std::max(registerCount - 1 - out.paramCount, 0);
    out.firstLocalIsArgumentArray =
        out.localCount > 0 && method->hasFlag(MethodInfo::kNeedRest | MethodInfo::kNeedArguments);
    return true;
}

bool FrameInspector::location(SourceFileInfo*& source, int32_t& line) const {
    // The line is written even when the answer is false, so it can be set while source is null.
    line = record_.line();
    source = debugger_.sourceOf(record_);
    return source != nullptr && line > 0;
}

bool FrameInspector::arguments(std::span<const Atom>& values) const {
    Layout frame;
    if (!layout(frame)) return false;
    // A view straight into the frame's registers, not a copy: a later setArgument shows through
    // it.
    values = std::span<const Atom>(frame.registers + 1, static_cast<std::size_t>(frame.paramCount));
    return true;
}

bool FrameInspector::locals(std::span<const Atom>& values) const {
    Layout frame;
    if (!layout(frame)) return false;
    values = std::span<const Atom>(frame.registers + 1 + frame.paramCount, static_cast<std::size_t>(frame.localCount));
    return true;
}

bool FrameInspector::setArgument(int32_t index, Atom value) {
    Layout frame;
    if (!layout(frame) || index < 0 || index >= frame.paramCount) return false;
    // The method's code counts on its parameters having their declared types.
    Traits* type = record_.method()->getSignature()->paramType(index + 1);
    MethodEnv* env = record_.env();
    VmCore& core = *env->core();
    Atom converted = kUndefinedAtom;
    // A conversion that throws a script exception ends here, and the register keeps its old value.
    if (!catchScriptException(
            core, [&] { converted = coerceToType(env->toplevel(), value, type); }, [](ScriptException*) {})) {
        return false;
    }
    frame.registers[1 + index] = converted;
    return true;
}

bool FrameInspector::setLocal(int32_t index, Atom value) {
    Layout frame;
    if (!layout(frame) || index < 0 || index >= frame.localCount) return false;
    // Code may rely on this register holding the array object, so it is not replaced.
    if (index == 0 && frame.firstLocalIsArgumentArray) return false;
    // No conversion happens here, unlike setArgument: the atom is stored as given.
    frame.registers[1 + frame.paramCount + index] = value;
    return true;
}

bool FrameInspector::thisValue(Atom& value) const {
    value = kUndefinedAtom;
    if (record_.method() == nullptr || record_.arguments() == nullptr) return false;
    value = record_.arguments()[0];
    return true;
}

bool FrameInspector::methodName(String*& name) const {
    name = record_.method() != nullptr ? record_.method()->getMethodName() : nullptr;
    return name != nullptr;
}

bool FrameInspector::localName(int32_t reg, String*& name) const {
    name = nullptr;
    MethodInfo* method = record_.method();
    if (method == nullptr) return false;
    const MethodDebugInfo* info = method->pool()->methodDebugInfo(static_cast<uint32_t>(method->methodId()));
    // Here reg counts from the receiver: with 2 parameters, setLocal's index 0 is register 3.
    if (info == nullptr || reg < 0 || reg >= info->namedCount()) return false;
    name = info->localName(reg);
    return true;
}

}  // namespace vexcore
