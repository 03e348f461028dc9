// Reads, writes and calls through the base class of the class that declares the running method.
#include "vm/core/MethodEnv.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

namespace {

// The table whose bindings super access uses: the base of the declaring class's table.
[[nodiscard]] DispatchTable* superTable(MethodEnv* env) {
    // Starts from the class that declares the method, not from the receiver's class. With C
    // extending B extending A, a method of B running on a C object looks in A; starting at the
    // receiver's class would find B again and could recurse without end.
    DispatchTable* base = env->vtable()->base();
    if (base == nullptr) env->interpreterToplevel()->throwVerifyError(ErrorId::CorruptBlock);
    return base;
}

// The receiver's object; the interpreter has rejected null receivers already.
[[nodiscard]] ScriptObject* receiverObject(MethodEnv* env, Atom receiver) {
    if (!isObjectAtom(receiver)) env->throwNullReceiverError(receiver);
    return atomObject(receiver);
}

}  // namespace

Atom MethodEnv::getsuper(Atom receiver, const Multiname* name) {
    InterpreterToplevel* top = interpreterToplevel();
    DispatchTable* base = superTable(this);
    const Binding binding = top->getBinding(base->traits(), name);
    const uint32_t index = bindingIndex(binding);
    switch (bindingKind(binding)) {
        case BindingKind::kMethod:
            // Reading a method without calling it binds the base's environment to the receiver, so
            // a later call still runs the base version.
            return top->newMethodClosure(base->methodEnv(index), receiver);
        case BindingKind::kVar:
        case BindingKind::kConst:
            // The index comes from the base's traits but is applied to the receiver's own object,
            // which relies on inherited slots keeping their index in derived classes.
            return receiverObject(this, receiver)->getSlotAtom(index);
        case BindingKind::kGetter:
        case BindingKind::kGetterSetter: {
            Atom argv[1] = {receiver};
            // The count passed to invoke leaves out the receiver in argv[0]: 0 for a getter with
            // one array entry, 1 for a setter with two.
            return base->methodEnv(getterIndex(binding))->invoke(0, argv);
        }
        case BindingKind::kSetter:
            top->throwReferenceError(ErrorId::WriteOnlyPropertyRead, name, base->traits());
        default:
            top->throwReferenceError(ErrorId::PropertyNotFound, name, base->traits());
    }
}

void MethodEnv::setsuper(Atom receiver, const Multiname* name, Atom value) {
    InterpreterToplevel* top = interpreterToplevel();
    DispatchTable* base = superTable(this);
    const Binding binding = top->getBinding(base->traits(), name);
    switch (bindingKind(binding)) {
        case BindingKind::kVar:
            receiverObject(this, receiver)->setSlotAtom(bindingIndex(binding), value);
            return;
        case BindingKind::kConst:
        case BindingKind::kGetter:
            // The throw leaves the function, so control does not run on into the method case.
            top->throwReferenceError(ErrorId::ReadOnlyPropertyWrite, name, base->traits());
        case BindingKind::kMethod:
            top->throwReferenceError(ErrorId::CannotAssignToMethod, name, base->traits());
        case BindingKind::kSetter:
        case BindingKind::kGetterSetter: {
            Atom argv[2] = {receiver, value};
            base->methodEnv(setterIndex(binding))->invoke(1, argv);
            return;
        }
        default:
            top->throwReferenceError(ErrorId::CannotCreateProperty, name, base->traits());
    }
}

// argv[0] holds the receiver and argc counts only the arguments after it.
Atom MethodEnv::callsuper(const Multiname* name, int32_t argc, Atom* argv) {
    InterpreterToplevel* top = interpreterToplevel();
    DispatchTable* base = superTable(this);
    const Binding binding = top->getBinding(base->traits(), name);
    const uint32_t index = bindingIndex(binding);
    switch (bindingKind(binding)) {
        case BindingKind::kMethod:
            return base->methodEnv(index)->invoke(argc, argv);
        case BindingKind::kVar:
        case BindingKind::kConst: {
            // A variable or constant holds the function as a value, so it is fetched from the
            // receiver's slot and called with the original argv, which keeps the receiver in
            // place.
            ScriptObject* function = receiverObject(this, argv[0])->getSlotObject(index);
            if (function == nullptr) top->throwTypeError(ErrorId::CallOfNonFunction, "value");
            return function->call(argc, argv);
        }
        case BindingKind::kGetter:
        case BindingKind::kGetterSetter: {
            // The getter gets its own one-entry array, since the caller's arguments are meant for
            // the function it returns, not for the getter.
            Atom getterArgs[1] = {argv[0]};
            const Atom function = base->methodEnv(getterIndex(binding))->invoke(0, getterArgs);
            // Only rules out values that are not objects; how an object responds to being called
            // is left to its own call method.
            if (!isObjectAtom(function)) top->throwTypeError(ErrorId::CallOfNonFunction, "value");
            return atomObject(function)->call(argc, argv);
        }
        case BindingKind::kSetter:
            // Calling needs the value first, so a property with only a setter fails as a read
            // does.
            top->throwReferenceError(ErrorId::WriteOnlyPropertyRead, name, base->traits());
        default:
            top->throwReferenceError(ErrorId::MethodNotFound, name, base->traits());
    }
}

}  // namespace vexcore
