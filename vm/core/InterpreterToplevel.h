#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/ErrorId.h"

namespace vexcore {

class BlockErrorReporter;
class ClassClosure;
class DispatchTable;
class MethodEnv;
class Multiname;
class ScriptObject;
class String;
class Traits;
class VmCore;

// What running code uses of the toplevel, beyond what class objects use: the interpreter, the method
// and script environments and the name caches read, write, call and construct properties by binding,
// find the dispatch table, prototype or traits of any value, implement instanceof, in and the generic
// add, make arrays and method closures, and throw the builtin errors. The runtime's Toplevel
// implements it; every toplevel a method environment sees is one.
class InterpreterToplevel : public ClassClosureToplevel {
public:
    // ---- Class objects ---------------------------------------------------------------------------------

    [[nodiscard]] virtual ClassClosure* objectClass() const = 0;
    [[nodiscard]] virtual ClassClosure* classClass() const = 0;
    [[nodiscard]] virtual ClassClosure* functionClass() const = 0;
    [[nodiscard]] virtual ClassClosure* namespaceClass() const = 0;
    [[nodiscard]] virtual ClassClosure* arrayClass() const = 0;

    // The method closure of env bound to receiver (cached per environment and receiver).
    [[nodiscard]] virtual Atom newMethodClosure(MethodEnv* env, Atom receiver) = 0;
    // A new Array of count values (the values are copied).
    [[nodiscard]] virtual ScriptObject* newArray(Atom* values, int32_t count) = 0;

    // ---- Property access by binding --------------------------------------------------------------------

    // The binding of name in traits (none for null traits, attribute or runtime names, names without
    // a local name or namespace); an ambiguous namespace-set match throws TypeError #1008.
    [[nodiscard]] virtual Binding getBinding(Traits* traits, const Multiname* name) = 0;
    // getBinding that also reports the traits that declared it (null when none).
    [[nodiscard]] virtual Binding findBindingStrict(Traits* traits, const Multiname* name, Traits** declarer) = 0;

    virtual Atom getproperty(Atom object, const Multiname* name, DispatchTable* vtable) = 0;
    virtual void setproperty(Atom object, const Multiname* name, Atom value, DispatchTable* vtable) = 0;
    // The binding of name in vtable's traits, then callpropertyWithBinding.
    virtual Atom callproperty(Atom receiver, const Multiname* name, int32_t argc, Atom* argv,
                              DispatchTable* vtable) = 0;
    virtual Atom callpropertyWithBinding(Atom receiver, const Multiname* name, int32_t argc, Atom* argv,
                                         DispatchTable* vtable, Binding binding) = 0;
    // Constructs the value of property name of argv[0]; the new object replaces argv[0] and is returned.
    virtual Atom constructprop(const Multiname* name, int32_t argc, Atom* argv, DispatchTable* vtable) = 0;

    // ---- Values and their classes ----------------------------------------------------------------------

    // An object's dispatch table; the instance table of a primitive's class (TypeError #1009/#1010
    // for null and undefined).
    [[nodiscard]] virtual DispatchTable* toVTable(Atom value) = 0;
    [[nodiscard]] virtual Traits* toTraits(Atom value) = 0;
    [[nodiscard]] virtual ScriptObject* toPrototype(Atom value) = 0;
    [[nodiscard]] virtual Traits* toClassInstanceTraits(Atom value) = 0;
    // instanceof: the true or false atom.
    [[nodiscard]] virtual Atom instanceOf(Atom value, Atom type) = 0;
    // in: the true or false atom.
    [[nodiscard]] virtual Atom inOperator(Atom name, Atom object) = 0;
    // The generic +: numeric addition, string concatenation, or XMLList concatenation.
    [[nodiscard]] virtual Atom add(Atom left, Atom right) = 0;
    // The XML multiname of a value (null/undefined: TypeError #1010).
    virtual void makeXMLName(Atom value, Multiname* out) = 0;

    // ---- Throwers (never return) -----------------------------------------------------------------------

    [[noreturn]] void throwError(ErrorId id, const String* a1 = nullptr);
    [[noreturn]] void throwTypeError(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr);
    // With a C-string name made a public multiname's text.
    [[noreturn]] void throwTypeError(ErrorId id, const char* name);
    [[noreturn]] void throwRangeError(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr,
                                      const String* a3 = nullptr);
    [[noreturn]] void throwReferenceError(ErrorId id, const Multiname* name, const Traits* traits = nullptr);
    // Through the reporter (in verify-only mode: the message to the console, then exit status 1).
    [[noreturn]] void throwVerifyError(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr,
                                       const String* a3 = nullptr);

    [[nodiscard]] virtual ErrorClass& rangeErrorClass() = 0;
    // The reporter of the failures met while a method's signature or a block is resolved.
    [[nodiscard]] virtual BlockErrorReporter* reporter() = 0;

    // The qualified name of a type in error messages ("*" for null).
    [[nodiscard]] virtual String* typeName(const Traits* traits) = 0;
    [[nodiscard]] virtual String* multinameText(const Multiname* name) = 0;
    [[nodiscard]] virtual VmCore* core() const = 0;
};

}  // namespace vexcore
