#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gc/GCMember.h"
#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorId.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/Multiname.h"
#include "vm/runtime/ToplevelErrorClass.h"
#include "vm/runtime/TypeDescriber.h"
#include "vm/runtime/VerifierEnvironment.h"

namespace vexcore {

class AtomTableHolder;
class BlockEnv;
class BuiltinObjectFactory;
class ByteArrayObject;
class ClassClosure;
class MultiByteCharsets;
class DataInput;
class DataOutput;
class DispatchTable;
class DomainEnv;
class HostExtension;
class MethodEnv;
class Namespace;
class NativeClassTable;
class PoolObject;
class ScriptEnv;
class ScriptObject;
class String;
class Traits;
class VmCore;

// The global runtime environment one group of loaded blocks shares: the builtin class objects by
// builtin class id, the most used class objects, and the operations through which the interpreter,
// the compiled code's support calls and native code read, write, call and construct properties by
// class binding, find the prototype, traits or dispatch table of any value, implement instanceof, in,
// is and as, and throw the builtin error classes. Every dispatch table names its toplevel, so every
// object reaches it.
//
// A toplevel lives on the collected heap as long as its collector (it is never destroyed before);
// the host's core keeps it reachable.
class Toplevel : public InterpreterToplevel, public BlockErrorReporter, public TypeDescriber::Host {
public:
    // The cached class objects, each set by the constructor of its class object.
    enum class CachedClass : int32_t {
        kObject,
        kClass,
        kFunction,
        kMethodClosure,
        kString,
        kNumber,
        kBoolean,
        kNamespace,
        kArray,
        kCount,
    };

    // A new toplevel for the block environment it is created for (the builtin block's, for the
    // builtin toplevel).
    [[nodiscard]] static Toplevel* create(BlockEnv* blockEnv);
    explicit Toplevel(BlockEnv* blockEnv);
    ~Toplevel() override;

    [[nodiscard]] BlockEnv* blockEnv() const { return blockEnv_; }
    [[nodiscard]] VmCore* core() const override { return core_; }
    [[nodiscard]] PoolObject* pool() const;
    [[nodiscard]] DomainEnv* domainEnv() const;

    // ---- Class registry -----------------------------------------------------------------------------

    // Makes the table of builtin class objects (over the builtin pool), filled on first lookup.
    void initBuiltinClassTable(PoolObject* builtinPool);
    [[nodiscard]] NativeClassTable* builtinClassTable() const { return builtinClasses_; }
    // The builtin class object of a builtin class id (made by running the defining script on first use).
    [[nodiscard]] ClassClosure* builtinClass(int32_t classId);
    [[nodiscard]] ClassClosure* builtinClass(BuiltinClassId id) { return builtinClass(builtinClassIndex(id)); }
    // The builtin class object when a script of this toplevel defines the class, else null (while
    // the builtin block's scripts are being set up).
    [[nodiscard]] ClassClosure* builtinClassIfDefined(BuiltinClassId id);

    [[nodiscard]] ClassClosure* cachedClass(CachedClass which) const {
        return cachedClasses_[static_cast<int32_t>(which)];
    }
    // Called by the constructors of the cached class objects.
    void setCachedClass(CachedClass which, ClassClosure* classObject);

    [[nodiscard]] ClassClosure* objectClass() const override { return cachedClass(CachedClass::kObject); }
    [[nodiscard]] ClassClosure* classClass() const override { return cachedClass(CachedClass::kClass); }
    [[nodiscard]] ClassClosure* functionClass() const override { return cachedClass(CachedClass::kFunction); }
    [[nodiscard]] ClassClosure* methodClosureClass() const { return cachedClass(CachedClass::kMethodClosure); }
    [[nodiscard]] ClassClosure* stringClass() const { return cachedClass(CachedClass::kString); }
    [[nodiscard]] ClassClosure* numberClass() const { return cachedClass(CachedClass::kNumber); }
    [[nodiscard]] ClassClosure* booleanClass() const { return cachedClass(CachedClass::kBoolean); }
    [[nodiscard]] ClassClosure* namespaceClass() const override { return cachedClass(CachedClass::kNamespace); }
    [[nodiscard]] ClassClosure* arrayClass() const override { return cachedClass(CachedClass::kArray); }

    // The environment of the builtin block's entry script (its global object is the global scope of
    // the builtin classes).
    [[nodiscard]] ScriptEnv* mainEntryPoint() const { return mainEntryPoint_; }
    void setMainEntryPoint(ScriptEnv* env);
    // The global object of the main entry point (null before the bootstrap made it).
    [[nodiscard]] ScriptObject* global() const;

    // ---- Seams: what script objects and class objects use ------------------------------------------

    [[nodiscard]] ErrorClass& errorClass() override;
    [[nodiscard]] ErrorClass& typeErrorClass() override;
    [[nodiscard]] ErrorClass& referenceErrorClass() override;
    [[nodiscard]] ErrorClass& argumentErrorClass() override;
    [[nodiscard]] ErrorClass& verifyErrorClass() override;
    [[nodiscard]] ErrorClass& rangeErrorClass() override { return errorClassById(BuiltinClassId::RangeError); }
    // The throwing view of a builtin error class (Error to EOFError).
    [[nodiscard]] ErrorClass& errorClassById(BuiltinClassId id);

    Atom callPublicMethod(Atom receiver, String* name) override;
    Atom getPublicProperty(Atom receiver, String* name) override;
    void setPublicProperty(Atom receiver, String* name, Atom value) override;
    [[nodiscard]] ScriptObject* objectPrototype() override;
    [[nodiscard]] ScriptObject* newObject() override;
    Atom coerceToType(Atom value, Traits* type) override;
    void setClassClass(ClassClosure* classObject) override { setCachedClass(CachedClass::kClass, classObject); }
    Atom invoke(MethodEnv* env, int32_t argc, Atom* argv) override;

    // The factory of the arrays and method closures below, installed by the layer that makes the
    // toplevel before any builtin class exists.
    void setObjectFactory(BuiltinObjectFactory* factory) { objectFactory_ = factory; }
    // The method closure of env bound to receiver (cached per environment and receiver).
    [[nodiscard]] Atom newMethodClosure(MethodEnv* env, Atom receiver) override;
    // A new Array of count values (the values are copied).
    [[nodiscard]] ScriptObject* newArray(Atom* values, int32_t count) override;

    // ---- Property access by binding ------------------------------------------------------------------

    // The public name in the current API version's public namespace.
    [[nodiscard]] Multiname publicName(String* name) const;
    // The binding of name in traits (none for null traits, attribute or runtime names, names without
    // a local name or namespace); an ambiguous namespace-set match throws TypeError #1008.
    [[nodiscard]] Binding getBinding(Traits* traits, const Multiname* name) override;
    // getBinding that also reports the traits that declared it (null when none).
    [[nodiscard]] Binding findBindingStrict(Traits* traits, const Multiname* name, Traits** declarer) override;

    Atom getproperty(Atom object, const Multiname* name, DispatchTable* vtable) override;
    void setproperty(Atom object, const Multiname* name, Atom value, DispatchTable* vtable) override;
    // The binding of name in vtable's traits, then callpropertyWithBinding.
    Atom callproperty(Atom receiver, const Multiname* name, int32_t argc, Atom* argv, DispatchTable* vtable) override;
    Atom callpropertyWithBinding(Atom receiver, const Multiname* name, int32_t argc, Atom* argv,
                                 DispatchTable* vtable, Binding binding) override;
    // Constructs the value of property name of argv[0]; the new object replaces argv[0] and is returned.
    Atom constructprop(const Multiname* name, int32_t argc, Atom* argv, DispatchTable* vtable) override;
    // The engine's call of a function value on its own behalf (listeners, callbacks, timers): the
    // core's timing jitter first, then function's call with receiver and args[0 .. argc); TypeError
    // #1006 when function is no object.
    Atom callFunctionAtom(Atom function, Atom receiver, int32_t argc, const Atom* args);
    [[nodiscard]] bool hasPropertyByBinding(Atom object, const Multiname* name, DispatchTable* vtable);
    // The same with name's binding in the object's traits already known (getBinding's answer, which
    // stays the same for given traits and name), for callers that look one name up on many values.
    [[nodiscard]] bool hasPropertyWithBinding(Atom object, const Multiname* name, Binding binding);

    // ---- Values and their classes ----------------------------------------------------------------------

    // An object's dispatch table; the instance table of a primitive's class (TypeError #1009/#1010
    // for null and undefined).
    [[nodiscard]] DispatchTable* toVTable(Atom value) override;
    [[nodiscard]] Traits* toTraits(Atom value) override;
    [[nodiscard]] ScriptObject* toPrototype(Atom value) override;
    [[nodiscard]] Traits* toClassInstanceTraits(Atom value) override;
    // instanceof: the true or false atom.
    [[nodiscard]] Atom instanceOf(Atom value, Atom type) override;
    // in: the true or false atom.
    [[nodiscard]] Atom inOperator(Atom name, Atom object) override;
    // The generic + (Coercions' addAtoms).
    [[nodiscard]] Atom add(Atom left, Atom right) override;
    // The class coercion call shared by class objects: exactly one argument (#1112), then coerce.
    Atom coerceCall(ClassClosure* classObject, int32_t argc, Atom* argv);

    // ---- XML names ---------------------------------------------------------------------------------------

    // The default XML namespace of the running code; TypeError #1082 without one.
    [[nodiscard]] Namespace* defaultXMLNamespace();
    // The XML multiname of a value (null/undefined: TypeError #1010).
    void makeXMLName(Atom value, Multiname* out) override;
    void coerceXMLMultiname(const Multiname* in, Multiname* out);

    // ---- Throwers (never return) ------------------------------------------------------------------------
    // (throwError, throwTypeError, throwRangeError and the multiname's throwReferenceError are
    // InterpreterToplevel's.)

    [[noreturn]] void throwTypeErrorNullParameter(const char* parameterName);
    using InterpreterToplevel::throwReferenceError;
    [[noreturn]] void throwReferenceError(ErrorId id, String* name, const Traits* traits = nullptr);
    [[noreturn]] void throwArgumentError(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr);
    [[noreturn]] void throwArgumentError(ErrorId id, const char* name);
    [[noreturn]] void throwIOError(ErrorId id);
    [[noreturn]] void throwMemoryError(ErrorId id);
    [[noreturn]] void throwIllegalOperationError(ErrorId id);
    [[noreturn]] void throwEOFError(ErrorId id);
    // In verify-only mode, "VERIFY FAILED: " and the message to the console, then exit status 1.
    // (Also the block error reporter's verify errors.)
    [[noreturn]] void throwVerifyError(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr,
                                       const String* a3 = nullptr) override;
    // The block error reporter's reference errors (message arguments as given).
    [[noreturn]] void throwReferenceError(ErrorId id, const String* a1, const String* a2, const String* a3) override;

    // A variable-length unsigned integer of the bytecode format, read from [*position, end);
    // VerifyError #1107 when it runs past end or past 30 bits.
    [[nodiscard]] uint32_t readU30(const uint8_t** position, const uint8_t* end);

    // ---- Printable forms ----------------------------------------------------------------------------------

    // The text of a value in error messages.
    [[nodiscard]] String* describeValue(Atom value);
    // The qualified name of a type in error messages ("*" for null).
    [[nodiscard]] String* typeName(const Traits* traits) override;
    [[nodiscard]] String* multinameText(const Multiname* name) override;

    // What the verifier needs of this toplevel (its errors and name lookups).
    [[nodiscard]] VerifierEnvironment& verifierEnvironment() { return verifierEnvironment_; }

    // ---- TypeDescriber::Host ---------------------------------------------------------------------------

    [[nodiscard]] Traits* builtinTraits(BuiltinType type) override;
    [[nodiscard]] BlockErrorReporter* reporter() override { return this; }

    // ---- Host hooks (the player's toplevel overrides them) -----------------------------------------------

    [[nodiscard]] virtual bool samplerAllowed() { return true; }
    // What the host layer keeps for this toplevel (the player's API classes of its security domain),
    // or null when the host keeps nothing per toplevel.
    [[nodiscard]] virtual HostExtension* hostExtension() const { return nullptr; }
    // The toplevel's own rules for text in named charsets, or null for the VM's (MultiByteText).
    [[nodiscard]] virtual MultiByteCharsets* multiByteCharsets() { return nullptr; }
    [[nodiscard]] virtual String* convertText(const char* /*text*/) { return nullptr; }
    // A new ByteArray (of ByteArray or a subclass) before its constructor runs: the player fills it
    // with the binary data its class is bound to.
    virtual void initEmbeddedByteArray(ByteArrayObject& /*bytes*/) {}
    // One value in AMF0, for streams whose objectEncoding is below 3. This toplevel has no AMF0
    // serialiser: ArgumentError 1508 naming "objectEncoding".
    [[nodiscard]] virtual Atom readAmf0Object(DataInput& input);
    virtual void writeAmf0Object(DataOutput& output, Atom value);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // The value of a variable or constant binding of name on object: its slot, read at once (the
    // calls and constructions through such a binding would otherwise look the binding up again).
    // ReferenceError #1069 when object is no object.
    [[nodiscard]] Atom slotValue(Atom object, const Multiname* name, Binding binding);

    // The first and last builtin error class ids.
    static constexpr int32_t kFirstErrorClass = builtinClassIndex(BuiltinClassId::Error);
    static constexpr int32_t kLastErrorClass = builtinClassIndex(BuiltinClassId::EOFError);

    [[nodiscard]] static ClassClosure* resolveBuiltinClass(void* owner, Traits* instanceTraits);
    // The value's ToObject view: objects themselves; primitives their prototype.
    [[nodiscard]] ScriptObject* objectOrPrototype(Atom value);
    // The builtin class of a primitive value (TypeError #1009/#1010 for null and undefined).
    [[nodiscard]] ClassClosure* primitiveClass(Atom value);
    [[noreturn]] void throwNullOrUndefined(Atom value);

    pelgc::GCMember<BlockEnv> blockEnv_;
    VmCore* core_;
    pelgc::GCMember<NativeClassTable> builtinClasses_;
    pelgc::GCMember<ScriptEnv> mainEntryPoint_;
    // Counted references.
    pelgc::GCMember<ClassClosure> cachedClasses_[static_cast<int32_t>(CachedClass::kCount)];
    // The throwing views of the builtin error classes, by id from Error on.
    std::array<std::unique_ptr<ToplevelErrorClass>, kLastErrorClass - kFirstErrorClass + 1> errorClasses_;
    VerifierEnvironment verifierEnvironment_;
    // Outside the collected heap; null until installed.
    BuiltinObjectFactory* objectFactory_ = nullptr;
};

}  // namespace vexcore
