/*
 * Implements class objects: how they get a prototype, choose an instance creation procedure, and
 * answer construct, calls and type tests. The constructor saves the chosen procedure in the class
 * object and puts the trampoline in the instance table. The first construct therefore runs the
 * trampoline, which fills in a missing prototype, moves the saved procedure into the table and
 * calls it; later ones reach that procedure directly. Clearing the prototype puts the trampoline
 * back. The table's procedure and the saved one can thus differ, and code that inherits a
 * procedure must read the saved one.
 */
#include "vm/core/ClassClosure.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/PlainInstances.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/String.h"
#include "vm/core/TextWriter.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The instance traits flag that the native class table sets on classes that blocks other than their
// own may not extend with instantiable subclasses.
constexpr uint16_t kRestrictedInheritance = 0x80;

}  // namespace

// Null makes the other constructor read the procedure from the instance table. It does so before
// installing the trampoline there; in the reverse order the class would save the trampoline as its
// own procedure, and the trampoline would call itself without end.
ClassClosure::ClassClosure(DispatchTable* classTable) : ClassClosure(classTable, nullptr) {}

ClassClosure::ClassClosure(DispatchTable* classTable, CreateInstanceProc createInstance)
    : ScriptObject(classTable, nullptr) {
    DispatchTable* instances = classTable->instanceTable();
    // Without an instance table there is nothing to install, and the saved procedure stays null.
    if (instances == nullptr) return;
    // 1. The procedure this class makes its instances with, kept in the class object.
    createInstance_ = chooseCreateInstanceProc(instances, createInstance != nullptr ? createInstance
                                                                                     : instances->createInstance());
    // 2. The instance table goes through the trampoline until the class has a prototype.
    instances->setCreateInstance(&createInstanceTrampoline);
}

ClassClosure* ClassClosure::createScriptClassClosure(DispatchTable* classTable) {
    // 1. The inherited procedure, 2. the object sized for the class traits, with a plain prototype.
    const CreateInstanceProc inherited = inheritedCreateInstanceProc(classTable);
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, inherited);
    // Storing a prototype does not take the trampoline out of the table. The first creation still
    // passes through it, finds the prototype present and only swaps the procedure.
    classObject->createPlainPrototype();
    return classObject;
}

ClassClosureToplevel& ClassClosure::classToplevel() const {
    auto* toplevel = this->toplevel().asClassClosureToplevel();
    if (toplevel == nullptr) pelgc::GC::consistencyAbort("class object whose toplevel does not serve class objects");
    return *toplevel;
}

Traits* ClassClosure::instanceTraits() const {
    DispatchTable* instances = instanceTable();
    return instances != nullptr ? instances->traits() : nullptr;
}

String* ClassClosure::instanceName() const {
    // A class without instance traits is named by its class traits, and one without any name by
    // the empty string, so the result can go straight into a message.
    const Traits* named = instanceTraits() != nullptr ? instanceTraits() : traits();
    String* name = named != nullptr ? named->name() : nullptr;
    return name != nullptr ? name : core()->constant(CoreString::kEmpty);
}

// ---- Prototype -----------------------------------------------------------------------------------------

void ClassClosure::setPrototypePtr(ScriptObject* prototype) {
    prototype_ = prototype;
    // Only null touches the instance table. The next creation then goes through the trampoline
    // again and gives the class the Object class's prototype.
    if (prototype == nullptr) installTrampoline();
}

void ClassClosure::installTrampoline() {
    if (DispatchTable* instances = instanceTable()) instances->setCreateInstance(&createInstanceTrampoline);
}

void ClassClosure::createPlainPrototype() { setPrototypePtr(classToplevel().newObject()); }

void ClassClosure::initPrototypeConstructor() {
    ScriptObject* prototype = prototypePtr();
    if (prototype == nullptr) return;
    const Atom name = stringAtom(core()->constant(CoreString::kConstructor));
    prototype->setAtomProperty(name, toAtom());
    // The property is written first, then marked, so the mark applies to a property that already
    // exists.
    prototype->setAtomPropertyIsEnumerable(name, false);
}

Atom ClassClosure::getPrototype() const {
    ScriptObject* prototype = prototypePtr();
    return prototype != nullptr ? prototype->toAtom() : kUndefinedAtom;
}

void ClassClosure::setPrototype(Atom value) {
    if (isNullOrUndefinedAtom(value)) {
        // Until the next instance is made the getter answers undefined; after that it answers the
        // Object class's prototype.
        setPrototypePtr(nullptr);
        return;
    }
    if (!isObjectAtom(value)) toplevel().typeErrorClass().throwError(ErrorId::PrototypeNotPlainObject);
    setPrototypePtr(atomObject(value));
}

// ---- Creation procedures -------------------------------------------------------------------------------

ScriptObject* ClassClosure::createPlainInstance(ClassClosure* classObject) {
    // The short path works from the kept recipe and gives null while there is none. The first call
    // then tries to keep one and makes its instance the long way. A class whose recipe is refused
    // takes the long way each time.
    if (ScriptObject* instance = newKeptPlainInstance(classObject)) [[likely]] return instance;
    classObject->keepPlainInstanceRecipe();
    return newPlainInstance(classObject);
}

void ClassClosure::keepPlainInstanceRecipe() {
    DispatchTable* instances = instanceTable();
    // The procedure can also be called directly while the table holds another one. A recipe is
    // kept only if the table itself names the plain procedure at this moment.
    if (instances == nullptr || instances->createInstance() != &createPlainInstance) return;
    keepInstanceRecipe(sizeof(ScriptObject));
}

void ClassClosure::keepInstanceRecipe(std::size_t instanceBytes) {
    DispatchTable* instances = instanceTable();
    const Traits* type = instances != nullptr ? instances->traits() : nullptr;
    if (type == nullptr || type->instanceSizeClass() == Traits::kNoSizeClass) return;
    // A native instance may hold more than its type's slots (a vector's list): it takes the larger size.
    const std::size_t bytes = std::max<std::size_t>(instanceBytes, type->totalSize());
    // The limit applies to the larger of the two sizes: 48 instance bytes with a type of 40 are
    // checked and allocated as 48. An instance above the limit leaves both kept fields as they
    // were.
    if (bytes > pelgc::SizeClasses::kLargestSize) return;
    keptInstanceAllocator_ = &gc()->allocatorFor(bytes, pelgc::RCObject::kDefaultFlags);
    keptInstanceTable_ = instances;
}

ScriptObject* ClassClosure::createCorruptInstance(ClassClosure* classObject) {
    classObject->toplevel().typeErrorClass().throwError(ErrorId::CorruptBlock);
}

ScriptObject* ClassClosure::createNotInstantiable(ClassClosure* classObject) {
    classObject->classToplevel().argumentErrorClass().throwError(ErrorId::ClassCannotBeInstantiated,
                                                                 classObject->instanceName());
}

ScriptObject* ClassClosure::createInstanceTrampoline(ClassClosure* classObject) {
    // A class still without a prototype shares the Object class's.
    if (classObject->prototypePtr() == nullptr) {
        classObject->setPrototypePtr(classObject->classToplevel().objectPrototype());
    }
    // From now on the class's own procedure makes its instances.
    const CreateInstanceProc createInstance = classObject->createInstance_;
    if (createInstance == nullptr) return createCorruptInstance(classObject);
    // The table is switched before the call because createPlainInstance keeps its recipe only when
    // it finds itself in the table. With the trampoline still there, the first instance would keep
    // none.
    classObject->instanceTable()->setCreateInstance(createInstance);
    return createInstance(classObject);
}

ClassClosure::CreateInstanceProc ClassClosure::chooseCreateInstanceProc(DispatchTable* instanceTable,
                                                                        CreateInstanceProc createInstance) {
    // (The Array creator variants for Array itself and for its sealed subclasses of older content join
    // here with the Array class.)
    // A subclass from another block of a class whose native table restricts inheritance.
    Traits* instances = instanceTable->traits();
    Traits* base = instances != nullptr ? instances->base() : nullptr;
    // All three conditions must hold. With base flags 0x81 the test gives 0x80, so a subclass from
    // another pool gets the refusing procedure, while one from the base's own pool keeps the
    // procedure passed in.
    if (base != nullptr && (base->flags() & kRestrictedInheritance) != 0 && base->pool() != instances->pool()) {
        return &createNotInstantiable;
    }
    return createInstance;
}

// Returns the base class's saved procedure, since its table may still hold the trampoline. A
// refusal chosen for the base is passed on the same way, so classes derived from a refused class
// are refused too, even if their direct base lacks the flag.
ClassClosure::CreateInstanceProc ClassClosure::inheritedCreateInstanceProc(DispatchTable* classTable) {
    DispatchTable* instances = classTable->instanceTable();
    if (instances == nullptr || instances->base() == nullptr) return &createPlainInstance;
    // The class's scope ends with its base class object.
    ScopeChain* scope = classTable->scope();
    // With three scope entries this reads index 2. A missing or empty scope gives undefined, which
    // is no class object and ends in the VerifyError below.
    const Atom last = scope != nullptr && scope->size() > 0 ? scope->scope(scope->size() - 1) : kUndefinedAtom;
    ClassClosure* baseClass = isObjectAtom(last) ? atomObject(last)->asClassClosure() : nullptr;
    if (baseClass == nullptr) {
        auto* toplevel = classTable->toplevel()->asClassClosureToplevel();
        if (toplevel == nullptr) pelgc::GC::consistencyAbort("class table whose toplevel does not serve class objects");
        toplevel->verifyErrorClass().throwError(ErrorId::CorruptBlock);
    }
    // (The Array variants map back to the plain Array creator here, with the Array class.)
    return baseClass->createInstance_;
}

// ---- Construction and calls ------------------------------------------------------------------------------

Atom ClassClosure::construct(int32_t argc, Atom* argv) {
    DispatchTable* instances = instanceTable();
    // Uses the table's current procedure, so a pending trampoline runs here. Without an instance
    // table the substitute throws, so constructNative never reaches its unchecked use of that
    // table.
    return constructNative(instances != nullptr ? instances->createInstance() : &createCorruptInstance, argc, argv);
}

Atom ClassClosure::constructNative(CreateInstanceProc createInstance, int32_t argc, Atom* argv) {
    // 1. The instance, as the constructor's receiver.
    ScriptObject* instance = createInstance(this);
    const Atom atom = instance->toAtom();
    // Overwrites whatever the caller put in the receiver slot, so argv needs argc + 1 entries even
    // when argc is 0.
    argv[0] = atom;
    // 2. The constructor body.
    if (MethodEnv* constructor = instanceTable()->init()) classToplevel().invoke(constructor, argc, argv);
    // The constructor's own result is dropped; the answer is the new instance.
    return atom;
}

ScriptObject* ClassClosure::constructEmpty() {
    Atom argv[1] = {kNullObjectAtom};
    const Atom result = construct(0, argv);
    // construct is virtual, so an override may answer something other than an object.
    if (!isObjectAtom(result)) {
        classToplevel().argumentErrorClass().throwError(ErrorId::ClassCannotBeInstantiated, instanceName());
    }
    return atomObject(result);
}

Atom ClassClosure::call(int32_t argc, Atom* argv) {
    // argc leaves out the receiver, so the single value is argv[1]. A call with two values has
    // argc 2 and throws with "2" in the message.
    if (argc != 1) classToplevel().argumentErrorClass().throwError(ErrorId::CoerceArgumentCount, core()->intToString(argc));
    return coerce(argv[1]);
}

Atom ClassClosure::coerce(Atom value) {
    Traits* type = instanceTraits();
    // Without instance traits the value passes unchanged. One that already has the type is
    // returned as it is, with no conversion.
    if (type == nullptr || core()->istype(value, type)) return value;
    return classToplevel().coerceToType(value, type);
}

bool ClassClosure::isInstance(Atom value) const { return core()->istype(value, instanceTraits()); }

Atom ClassClosure::asType(Atom value) const { return isInstance(value) ? value : kNullObjectAtom; }

// ---- The object protocol -----------------------------------------------------------------------------------

bool ClassClosure::trace(pelgc::GC* gc, std::size_t cursor) {
    // Tracing may take several calls with a growing cursor; the prototype belongs to the first,
    // and the base class gets every cursor.
    if (cursor == 0) prototype_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

// Counts the class's dispatch table as part of the class object's size.
std::size_t ClassClosure::bytesUsed() const { return ScriptObject::bytesUsed() + vtable()->bytesUsed(); }

String* ClassClosure::toObjectString() {
    VmCore* vm = core();
    // For a class named Foo the first step gives "[class Foo" and the second adds the bracket.
    String* opened = vm->concatStrings(vm->newStringLatin1("[class "), instanceName());
    return vm->concatStrings(opened, vm->newStringLatin1("]"));
}

void ClassClosure::format(TextWriter& writer) {
    if (traits()->name() != nullptr) {
        traits()->print(writer);
        return;
    }
    writer.writeCString("CC{}@").writeHex(toAtom());
}

}  // namespace vexcore
