// The native interface's object work: construction, properties, method calls, arrays and vectors.
// Each runs its script work under a try frame, so a script error becomes a result code.
#include <vector>

#include "player/vm/PlayerToplevel.h"
#include "services/extensions/LumioExtension.h"
#include "services/extensions/NativeCallScope.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/VectorBaseObject.h"
#include "vm/core/Binding.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Multiname.h"
#include "vm/core/Traits.h"
#include "vm/core/ErrorId.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

using vexcore::Atom;
using vexcore::ErrorId;
using vexcore::ExtensionContextObject;

namespace lumio::native_call {

// Gives the errorID of a thrown value, or -1 when the value is not an object or the read itself
// throws. A script may throw anything: a thrown string gives -1, and callers then fall back to the
// general script error.
int32_t thrownErrorId(ExtensionContextObject& context, Atom thrown) {
    if (!vexcore::isObjectAtom(thrown)) return -1;
    vexcore::Toplevel& toplevel = context.callToplevel();
    int32_t id = -1;
    // The property read can run script code of the thrown object, so it needs a try frame of its
    // own; the frame that caught the first error has ended by now.
    const auto failed = runScript(context, [&] {
        const Atom value = toplevel.getPublicProperty(thrown, toplevel.core()->internConstantStringLatin1("errorID"));
        id = toplevel.core()->atomToInt32(value);
    });
    return failed ? -1 : id;
}

}  // namespace lumio::native_call

namespace {

using lumio::native_call::runScript;
using lumio::native_call::storeThrown;
using lumio::native_call::thrownErrorId;

bool thrownHasErrorId(ExtensionContextObject& context, Atom thrown, ErrorId id) {
    return thrownErrorId(context, thrown) == static_cast<int32_t>(id);
}

// False when the builtin class is not to be had, so a caller then reports the less specific result
// code.
bool isInstanceOfBuiltin(ExtensionContextObject& context, Atom value, vexcore::BuiltinClassId id) {
    vexcore::ClassClosure* errorClass = context.callToplevel().builtinClass(id);
    return errorClass != nullptr && errorClass->isInstance(value);
}

// The argument handles as values, or false when one is not valid.
bool argumentHandleValues(const ExtensionContextObject& context, uint32_t argc, LREObject argv[], std::vector<Atom>& values) {
    // Values are appended after what the caller put in the vector, which keeps slot 0 for the
    // receiver. With argc 0 the loop does not run, so a null argv is fine then; with argc above 0
    // a null argv counts as an invalid handle.
    for (uint32_t i = 0; i < argc; ++i) {
        Atom value = 0;
        if (argv == nullptr || !context.handleToAtom(argv[i], &value)) return false;
        values.push_back(value);
    }
    return true;
}

// The callers run this inside their runScript body, so that an error raised while the string is
// made is caught as well. They have ruled out a null name before.
vexcore::String* internedMemberName(ExtensionContextObject& context, const uint8_t* name) {
    return context.callToplevel().core()->internStringUTF8(reinterpret_cast<const char*>(name));
}

// The Array or Vector a handle names: its code when it is none.
LREResult arrayOrVectorOf(ExtensionContextObject& context, LREObject handle, vexcore::ScriptObject** out) {
    // Checked before the handle is looked at: while a bitmap or byte array is acquired, the call
    // is refused whatever the handle is.
    if (context.hasAcquiredObjects()) return LREResultIllegalState;
    Atom value = 0;
    if (!context.handleToAtom(handle, &value)) return LREResultInvalidObject;
    // The atom must be known to hold an object before atomObject may take the pointer out of it.
    if (!vexcore::isObjectAtom(value)) return LREResultTypeMismatch;
    vexcore::ScriptObject* object = vexcore::atomObject(value);
    // The test is on the native class, so an ordinary object that merely has a length property is
    // refused.
    if (dynamic_cast<vexcore::ArrayObject*>(object) == nullptr && dynamic_cast<vexcore::VectorBaseObject*>(object) == nullptr) {
        return LREResultTypeMismatch;
    }
    *out = object;
    return LREResultOk;
}

// An element access that threw: a RangeError is an index out of range.
LREResult elementFailure(ExtensionContextObject& context, Atom thrown) {
    return isInstanceOfBuiltin(context, thrown, vexcore::BuiltinClassId::RangeError) ? LREResultInvalidArgument
                                                                                   : LREResultScriptError;
}

// A property write or read that threw: a read-only property, or one a sealed object cannot create
// (a write) or does not have (a read).
LREResult propertyFailure(ExtensionContextObject& context, Atom thrown) {
    // The ID is read once and then compared, since each read may run script code. An ID of -1
    // matches none of the cases and ends as a script error.
    const int32_t id = thrownErrorId(context, thrown);
    if (id == static_cast<int32_t>(ErrorId::ReadOnlyPropertyWrite)) return LREResultReadOnly;
    if (id == static_cast<int32_t>(ErrorId::CannotCreateProperty) || id == static_cast<int32_t>(ErrorId::PropertyNotFound)) {
        return LREResultNoSuchName;
    }
    return LREResultScriptError;
}

// The name a native write of the property goes to: the class's protected member of that name when it
// declares one, else the public name.
vexcore::Multiname writtenPropertyName(vexcore::Toplevel& toplevel, vexcore::DispatchTable* vtable, vexcore::String* name) {
    vexcore::Traits* traits = vtable->traits();
    // Classes without a protected namespace go straight to the public name. Otherwise the binding
    // lookup decides: a protected member "state" is chosen when the class's traits bind that name
    // in the protected namespace, and any other name stays public, including one that can only be
    // created dynamically.
    if (vexcore::Namespace* protectedNamespace = traits->protectedNamespace()) {
        const vexcore::Multiname protectedName(protectedNamespace, name);
        if (vexcore::bindingKind(toplevel.getBinding(traits, &protectedName)) != vexcore::BindingKind::kNone) return protectedName;
    }
    return toplevel.publicName(name);
}

// The receiver of a property access: an object or a string.
LREResult receiverOf(ExtensionContextObject& context, LREObject handle, Atom* receiver) {
    // Strings are let through so that their properties and methods can be used, for example the
    // length of a text. Numbers and booleans give a type mismatch.
    if (!context.handleToAtom(handle, receiver)) return LREResultInvalidObject;
    if (!vexcore::isObjectAtom(*receiver) && !vexcore::isStringAtom(*receiver)) return LREResultTypeMismatch;
    return LREResultOk;
}

}  // namespace

// Checks run from the cheapest to the costliest: open context, acquired objects, required
// pointers, argument handles, and only then script code. The refusals before the script step leave
// both object and thrownException untouched.
LREResult LREConstructObject(const uint8_t* className, uint32_t argc, LREObject argv[], LREObject* object,
                             LREObject* thrownException) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (context->hasAcquiredObjects()) return LREResultIllegalState;
    if (className == nullptr || object == nullptr) return LREResultInvalidArgument;
    // Slot 0 is the receiver; an invalid argument stops before any script runs.
    std::vector<Atom> values{vexcore::kNullObjectAtom};
    // After this the vector holds argc + 1 values: two arguments make three slots, while the count
    // passed to construct stays 2.
    if (!argumentHandleValues(*context, argc, argv, values)) return LREResultInvalidObject;
    auto& toplevel = static_cast<lumio::PlayerToplevel&>(context->callToplevel());
    Atom made = vexcore::kNullObjectAtom;
    // The class lookup is inside the frame too, because an unknown class shows up as a thrown
    // error and not as a null result.
    const auto thrown = runScript(*context, [&] {
        vexcore::ClassClosure* classObject = toplevel.getClassByName(toplevel.core()->newStringUTF8(reinterpret_cast<const char*>(className)));
        // The class takes the place of the null put in slot 0, which could not be filled before
        // the lookup.
        values[0] = classObject->toAtom();
        made = classObject->construct(static_cast<int32_t>(argc), values.data());
    });
    if (thrown) {
        storeThrown(thrownException, *thrown);
        // Both the error's class and its ID must match, so a thrown object of some other class
        // that carries the same errorID is still a script error.
        const bool missingClass = isInstanceOfBuiltin(*context, *thrown, vexcore::BuiltinClassId::ReferenceError) &&
                                  thrownHasErrorId(*context, *thrown, ErrorId::UndefinedVariable);
        return missingClass ? LREResultNoSuchName : LREResultScriptError;
    }
    // On success the exception output is cleared to null, so a handle left there by an earlier
    // call is not taken for a new error. The result becomes a handle only now, when nothing can
    // throw it away.
    storeThrown(thrownException, vexcore::kNullObjectAtom);
    *object = context->registerHandle(made);
    return LREResultOk;
}

// Reads through the public name and hands the value out as a new handle. When the read throws,
// value keeps its contents and propertyFailure turns the error into a code.
LREResult LREReadProperty(LREObject object, const uint8_t* propertyName, LREObject* value, LREObject* thrownException) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (context->hasAcquiredObjects()) return LREResultIllegalState;
    if (propertyName == nullptr || value == nullptr) return LREResultInvalidArgument;
    Atom receiver = 0;
    if (const LREResult refused = receiverOf(*context, object, &receiver); refused != LREResultOk) return refused;
    vexcore::Toplevel& toplevel = context->callToplevel();
    Atom read = vexcore::kUndefinedAtom;
    // A getter may run here, so any script error it throws arrives in thrown and not in the native
    // caller.
    const auto thrown = runScript(*context, [&] { read = toplevel.getPublicProperty(receiver, internedMemberName(*context, propertyName)); });
    if (thrown) {
        storeThrown(thrownException, *thrown);
        return propertyFailure(*context, *thrown);
    }
    storeThrown(thrownException, vexcore::kNullObjectAtom);
    *value = context->registerHandle(read);
    return LREResultOk;
}

// Stores a value under the name writtenPropertyName picks, which may be a protected member. Script
// code can run here through a setter, and its error is handed out as in a read.
LREResult LREWriteProperty(LREObject object, const uint8_t* propertyName, LREObject value, LREObject* thrownException) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (context->hasAcquiredObjects()) return LREResultIllegalState;
    if (propertyName == nullptr) return LREResultInvalidArgument;
    Atom receiver = 0;
    if (const LREResult refused = receiverOf(*context, object, &receiver); refused != LREResultOk) return refused;
    Atom written = 0;
    // The value's handle is checked before any script runs, so a bad handle leaves the property as
    // it was.
    if (!context->handleToAtom(value, &written)) return LREResultInvalidObject;
    vexcore::Toplevel& toplevel = context->callToplevel();
    const auto thrown = runScript(*context, [&] {
        // One dispatch table serves both steps: the name is chosen from the traits of the same
        // class that the write then goes to.
        vexcore::DispatchTable* vtable = toplevel.toVTable(receiver);
        const vexcore::Multiname name = writtenPropertyName(toplevel, vtable, internedMemberName(*context, propertyName));
        toplevel.setproperty(receiver, &name, written, vtable);
    });
    if (thrown) {
        storeThrown(thrownException, *thrown);
        return propertyFailure(*context, *thrown);
    }
    storeThrown(thrownException, vexcore::kNullObjectAtom);
    return LREResultOk;
}

// Calls a method by its public name. The receiver travels twice, as the object the name is looked
// up on and as slot 0 of the values, and argc counts the arguments alone.
LREResult LRECallMethod(LREObject object, const uint8_t* methodName, uint32_t argc, LREObject argv[], LREObject* result,
                        LREObject* thrownException) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (context->hasAcquiredObjects()) return LREResultIllegalState;
    if (methodName == nullptr || result == nullptr) return LREResultInvalidArgument;
    Atom receiver = 0;
    // The receiver is settled first because it becomes the first element of the values; the
    // argument handles are appended behind it.
    if (const LREResult refused = receiverOf(*context, object, &receiver); refused != LREResultOk) return refused;
    // Slot 0 is the receiver.
    std::vector<Atom> values{receiver};
    if (!argumentHandleValues(*context, argc, argv, values)) return LREResultInvalidObject;
    vexcore::Toplevel& toplevel = context->callToplevel();
    Atom returned = vexcore::kUndefinedAtom;
    // Name, dispatch table and call share one frame, so an error from any of these steps ends in
    // the same mapping below.
    const auto thrown = runScript(*context, [&] {
        const vexcore::Multiname name = toplevel.publicName(internedMemberName(*context, methodName));
        returned = toplevel.callproperty(receiver, &name, static_cast<int32_t>(argc), values.data(), toplevel.toVTable(receiver));
    });
    if (thrown) {
        // The error is stored before its ID is read, since that read can run script code of its
        // own.
        storeThrown(thrownException, *thrown);
        // A method the object does not have: ReferenceError 1069 on a sealed object, TypeError 1006 (not
        // a function) on a dynamic one.
        const int32_t id = thrownErrorId(*context, *thrown);
        const bool missing = id == static_cast<int32_t>(ErrorId::PropertyNotFound) || id == static_cast<int32_t>(ErrorId::CallOfNonFunction);
        return missing ? LREResultNoSuchName : LREResultScriptError;
    }
    storeThrown(thrownException, vexcore::kNullObjectAtom);
    *result = context->registerHandle(returned);
    return LREResultOk;
}

// Has no exception output, so a thrown error is reduced to a result code and the error object is
// not handed on.
LREResult LREReadArrayLength(LREObject arrayOrVector, uint32_t* length) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (length == nullptr) return LREResultInvalidArgument;
    vexcore::ScriptObject* array = nullptr;
    if (const LREResult refused = arrayOrVectorOf(*context, arrayOrVector, &array); refused != LREResultOk) return refused;
    vexcore::Toplevel& toplevel = context->callToplevel();
    uint32_t read = 0;
    // The length is read as an ordinary property, which lets one path serve arrays and vectors
    // alike. It goes into a local first, so the caller's variable is not changed when the read
    // throws.
    const auto thrown = runScript(*context, [&] {
        read = toplevel.core()->toUInt32(
            toplevel.getPublicProperty(vexcore::objectAtom(array), toplevel.core()->internConstantStringLatin1("length")));
    });
    if (thrown) return LREResultScriptError;
    *length = read;
    return LREResultOk;
}

// Sets the length through the same property that LREReadArrayLength reads, leaving it to the
// object to grow, shrink or refuse.
LREResult LREWriteArrayLength(LREObject arrayOrVector, uint32_t length) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    vexcore::ScriptObject* array = nullptr;
    if (const LREResult refused = arrayOrVectorOf(*context, arrayOrVector, &array); refused != LREResultOk) return refused;
    vexcore::Toplevel& toplevel = context->callToplevel();
    const auto thrown = runScript(*context, [&] {
        // The length goes through a double because that holds every 32-bit unsigned number
        // exactly: 4294967295 would not fit a signed 32-bit integer.
        toplevel.setPublicProperty(vexcore::objectAtom(array), toplevel.core()->internConstantStringLatin1("length"),
                                   toplevel.core()->doubleToAtom(length));
    });
    if (!thrown) return LREResultOk;
    // A refusal by a vector of fixed length and a lack of memory have codes of their own; these
    // are told apart by error ID, and whatever is left is a script error.
    if (thrownHasErrorId(*context, *thrown, ErrorId::VectorFixed)) return LREResultReadOnly;
    if (thrownHasErrorId(*context, *thrown, ErrorId::OutOfMemory)) return LREResultOutOfMemory;
    return LREResultScriptError;
}

// Reads by number and not by property name. Whether an index is out of range is left to the
// object: a RangeError becomes an invalid argument, and a read that does not throw is a success
// whatever value it gave.
LREResult LREReadArrayElement(LREObject arrayOrVector, uint32_t index, LREObject* value) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (value == nullptr) return LREResultInvalidArgument;
    vexcore::ScriptObject* array = nullptr;
    if (const LREResult refused = arrayOrVectorOf(*context, arrayOrVector, &array); refused != LREResultOk) return refused;
    Atom element = vexcore::kUndefinedAtom;
    const auto thrown = runScript(*context, [&] { element = array->getUintProperty(index); });
    if (thrown) return elementFailure(*context, *thrown);
    *value = context->registerHandle(element);
    return LREResultOk;
}

// The target is checked before the new element, so with both handles bad the code returned speaks
// of the target.
LREResult LREWriteArrayElement(LREObject arrayOrVector, uint32_t index, LREObject value) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    vexcore::ScriptObject* array = nullptr;
    if (const LREResult refused = arrayOrVectorOf(*context, arrayOrVector, &array); refused != LREResultOk) return refused;
    Atom element = 0;
    // A bad element handle stops here, before the array or vector is touched.
    if (!context->handleToAtom(value, &element)) return LREResultInvalidObject;
    // The store itself can throw, for an index the object refuses among other causes;
    // elementFailure keeps that case apart from the rest.
    const auto thrown = runScript(*context, [&] { array->setUintProperty(index, element); });
    if (thrown) return elementFailure(*context, *thrown);
    return LREResultOk;
}
