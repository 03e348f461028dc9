/*
 * Creates regular expression objects by pairing a source text with its compiled expression.
 * Construction from text and the instance creator given to the base class both end in newInstance,
 * which compiles and then allocates. Two paths go round it: the constructor builds the prototype
 * directly, and copying a RegExp shares the compiled expression instead of compiling again.
 */
#include "vm/builtins/RegExpClass.h"

#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpObject.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

RegExpClass::RegExpClass(DispatchTable* classTable) : ClassClosure(classTable, &createRegExpInstance) {
    VmCore& vm = *core();
    String* source = vm.internStringLatin1("(?:)", 4);
    Toplevel& toplevel = static_cast<Toplevel&>(classToplevel());
    CompiledRegExp* compiled = CompiledRegExp::compile(vm, &toplevel, source, vm.constant(CoreString::kEmpty));
    DispatchTable* instances = instanceTable();
    // Built by hand because newInstance would read this class's prototype, which is only being set
    // here. The object delegates to Object's prototype instead.
    setPrototypePtr(new (gc(), instances->traits())
                        RegExpObject(instances, classToplevel().objectPrototype(), source, compiled));
}

// Static, with the class object passed in, so that a subclass gets its own instance table and
// prototype.
RegExpObject* RegExpClass::newInstance(ClassClosure* classObject, String* source, String* flags) {
    VmCore& vm = *classObject->core();
    // Compiled first: a compilation that throws (native stack exhausted) leaves no object behind.
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    CompiledRegExp* compiled = CompiledRegExp::compile(vm, &toplevel, source, flags);
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        RegExpObject(instances, classObject->prototypePtr(), source, compiled);
}

RegExpObject* RegExpClass::newRegExp(String* source, String* flags) { return newInstance(this, source, flags); }

ScriptObject* RegExpClass::createRegExpInstance(ClassClosure* classObject) {
    String* empty = classObject->core()->constant(CoreString::kEmpty);
    return newInstance(classObject, empty, empty);
}

uint32_t RegExpClass::execIndex() {
    // The field is a signed 64-bit value, so -1 can mean "not found yet" without colliding with
    // any 32-bit index.
    if (execIndex_ < 0) {
        // RegExp declares exec once, in the builtin namespace.
        const TraitsBindings* bindings = instanceTable()->traits()->getTraitsBindings();
        execIndex_ = bindingIndex(bindings->findByName(core()->internStringLatin1("exec")).binding);
    }
    return static_cast<uint32_t>(execIndex_);
}

Atom RegExpClass::construct(int32_t argc, Atom* argv) {
    VmCore& vm = *core();
    // A missing argument is read as undefined, so no arguments and an explicit undefined pattern
    // act alike.
    const Atom pattern = argc >= 1 ? argv[1] : kUndefinedAtom;
    const Atom flags = argc >= 2 ? argv[2] : kUndefinedAtom;

    // 1. A RegExp is copied (same source and compiled expression, lastIndex 0); it takes no flags.
    if (RegExpObject* other = RegExpObject::fromAtom(pattern)) {
        // The test is for undefined, not for absence: null or an empty string as flags also
        // throws.
        if (!isUndefinedAtom(flags)) {
            static_cast<Toplevel&>(classToplevel()).throwTypeError(ErrorId::RegExpFlagsArgument);
        }
        DispatchTable* instances = instanceTable();
        auto* copy = new (gc(), instances->traits())
            RegExpObject(instances, prototypePtr(), other->source(), other->compiled());
        return copy->toAtom();
    }

    // 2. Any other pattern is its text (undefined: the empty text); undefined flags are none given.
    String* source = isUndefinedAtom(pattern) ? vm.constant(CoreString::kEmpty) : vm.atomToString(pattern);
    // Null and empty text differ here. With null, the source "/ab/gi" has its second slash at
    // index 3, so the letters from index 4 on set global and caseless. Any flags text, even an
    // empty one, turns that reading off.
    String* flagsText = isUndefinedAtom(flags) ? nullptr : vm.atomToString(flags);
    return newRegExp(source, flagsText)->toAtom();
}

Atom RegExpClass::call(int32_t argc, Atom* argv) {
    // A RegExp without flags is answered as it is.
    if (argc >= 1 && RegExpObject::fromAtom(argv[1]) != nullptr && (argc == 1 || isUndefinedAtom(argv[2]))) {
        return argv[1];
    }
    // A RegExp with defined flags also arrives here, and construct throws the TypeError for it.
    return construct(argc, argv);
}

}  // namespace vexcore
