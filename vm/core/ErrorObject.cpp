/*
 * Gives script errors their call stack. The constructor captures it if traces are enabled at that
 * moment, and getStackTrace asks the same question again when the text is read. The two answers
 * can differ, since a debugger may attach or the running code's flags may change in between.
 */
#include "vm/core/ErrorObject.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/VmCore.h"

namespace vexcore {

ErrorObject::ErrorObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {
    VmCore& vm = *core();
    if (stackTracesEnabled(vm)) stackTrace_ = StackTrace::captureFromFrames(vm);
}

ScriptObject* ErrorObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (instances->gc(), instances->traits()) ErrorObject(instances, classObject->prototypePtr());
}

bool ErrorObject::stackTracesEnabled(VmCore& core) {
    const CompatibilityFlags* flags = core.currentCompatibilityFlags();
    const bool fromFrames = flags != nullptr && flags->hasFlags2(CompatibilityFlags::kStackTraceFromFrames);
    return fromFrames || core.throwHooks().debugger() != nullptr;
}

StackTrace* ErrorObject::stackTraceOf(Atom value) {
    if (!isObjectAtom(value)) return nullptr;
    // An object atom may hold some other script object; the cast then gives null and the answer is
    // null.
    auto* error = dynamic_cast<ErrorObject*>(atomObject(value));
    return error != nullptr ? error->stackTrace() : nullptr;
}

String* ErrorObject::getStackTrace() {
    VmCore& vm = *core();
    if (!stackTracesEnabled(vm)) return nullptr;
    String* text = vm.concatStrings(vm.atomToString(toAtom()), vm.newStringLatin1("\n"));
    // An error made while traces were off has no trace, so its text ends after the newline.
    if (StackTrace* trace = stackTrace()) text = vm.concatStrings(text, trace->format(vm));
    return text;
}

bool ErrorObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The native member is visited at cursor 0 only; the base class receives every cursor and its
    // result is passed on.
    if (cursor == 0) stackTrace_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
