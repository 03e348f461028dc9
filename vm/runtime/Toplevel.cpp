/*
 * Gives the engine its builtin classes, property access by name, XML names and thrown errors.
 * Access by name goes in two steps: getBinding looks the name up in the traits, then a switch on
 * the binding's kind reads a slot, calls a method or accessor, or turns to dynamic properties and
 * prototypes. Builtin classes come from a table that initBuiltinClassTable has to create first,
 * with resolveBuiltinClass as the function that finds a class by running its defining script. Null
 * and undefined have no class, so the conversions to a class, traits or prototype throw a
 * TypeError for them.
 */
#include "vm/runtime/Toplevel.h"

#include <cmath>
#include <cstdlib>

#include "platform/gc/GC.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/DomainManager.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/NativeClassTable.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"
#include "vm/format/VarInt.h"
#include "vm/runtime/BuiltinObjectFactory.h"
#include "vm/runtime/Coercions.h"

namespace vexcore {

Toplevel* Toplevel::create(BlockEnv* blockEnv) { return new (blockEnv->core().gc()) Toplevel(blockEnv); }

// One error class view is made for each id from kFirstErrorClass to kLastErrorClass and stored at
// id minus kFirstErrorClass. The verifier environment is handed the TypeError view, so
// errorClasses_ has to be initialised before it.
Toplevel::Toplevel(BlockEnv* blockEnv)
    : blockEnv_(blockEnv),
      core_(&blockEnv->core()),
      errorClasses_([this] {
          decltype(errorClasses_) views;
          for (int32_t id = kFirstErrorClass; id <= kLastErrorClass; ++id) {
              const auto classId = static_cast<BuiltinClassId>(id);
              views[id - kFirstErrorClass] = std::make_unique<ToplevelErrorClass>(*this, classId);
          }
          return views;
      }()),
      verifierEnvironment_(*this, *errorClasses_[builtinClassIndex(BuiltinClassId::TypeError) - kFirstErrorClass]) {}

// A toplevel lives as long as its collector; the counted references die with the heap.
Toplevel::~Toplevel() = default;

PoolObject* Toplevel::pool() const { return blockEnv_->pool(); }

DomainEnv* Toplevel::domainEnv() const { return blockEnv_->domainEnv(); }

// AMF0 is refused in both directions: reading and writing throw an ArgumentError that names
// objectEncoding.
Atom Toplevel::readAmf0Object(DataInput& /*input*/) {
    throwArgumentError(ErrorId::InvalidArgument, core()->internConstantStringLatin1("objectEncoding"));
}

void Toplevel::writeAmf0Object(DataOutput& /*output*/, Atom /*value*/) {
    throwArgumentError(ErrorId::InvalidArgument, core()->internConstantStringLatin1("objectEncoding"));
}

// Every collected object the toplevel refers to has to be traced here, the cached classes
// included. A new collected member needs its own line, or its object could be collected while the
// toplevel still points to it. All members are traced in one call, whatever the cursor.
bool Toplevel::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    blockEnv_.trace(gc);
    builtinClasses_.trace(gc);
    mainEntryPoint_.trace(gc);
    for (const pelgc::GCMember<ClassClosure>& cached : cachedClasses_) cached.trace(gc);
    return false;
}

// ---- Class registry -------------------------------------------------------------------------------------

void Toplevel::initBuiltinClassTable(PoolObject* builtinPool) {
    // A repeated call keeps the first table, even when it is given another pool.
    if (builtinClasses_ != nullptr) return;
    // The toplevel passes itself as the owner, which resolveBuiltinClass gets back as an untyped
    // pointer and casts to Toplevel.
    builtinClasses_ = NativeClassTable::create(gc(), builtinPool, this, &resolveBuiltinClass);
}

ClassClosure* Toplevel::builtinClass(int32_t classId) {
    if (builtinClasses_ == nullptr) BlockErrorReporter::stop("builtin class requested before the class table exists");
    return builtinClasses_->lookupClass(classId);
}

// Answers null where builtinClass could not give a class: no table yet, no builtin pool, an index
// past the pool's classes, or a name that no script, or more than one, defines. The real lookup is
// made only after these checks, because it can run the defining script.
ClassClosure* Toplevel::builtinClassIfDefined(BuiltinClassId id) {
    if (builtinClasses_ == nullptr) return nullptr;
    PoolObject* builtinPool = core_->builtinPool();
    const auto index = static_cast<uint32_t>(builtinClassIndex(id));
    // The index was cast to unsigned, so a negative one has become very large and this single
    // comparison refuses it as well.
    if (builtinPool == nullptr || index >= builtinPool->classCount()) return nullptr;
    Traits* instanceTraits = builtinPool->getClass(index)->instanceTraits();
    ScriptEnv* script =
        DomainManager::lookupScriptDefinition(blockEnv_, instanceTraits->name(), instanceTraits->ns());
    if (script == nullptr || script == DomainManager::kAmbiguousScriptEnv) return nullptr;
    return builtinClass(id);
}

ClassClosure* Toplevel::resolveBuiltinClass(void* owner, Traits* instanceTraits) {
    auto* toplevel = static_cast<Toplevel*>(owner);
    // 1. The script that defines the class, run when it has not run yet.
    ScriptEnv* script =
        DomainManager::lookupScriptDefinition(toplevel->blockEnv(), instanceTraits->name(), instanceTraits->ns());
    // The ambiguous result is a marker and not an environment, so it has to be refused along with
    // null before initGlobal is called.
    if (script == nullptr || script == DomainManager::kAmbiguousScriptEnv) return nullptr;
    ScriptObject* global = script->initGlobal();
    // 2. The class object it bound to the class's name.
    Multiname name(instanceTraits->ns(), instanceTraits->name());
    const Atom value = toplevel->getproperty(global->toAtom(), &name, global->vtable());
    // A name bound to a primitive, or to an object that is no class, answers null.
    return isObjectAtom(value) ? atomObject(value)->asClassClosure() : nullptr;
}

void Toplevel::setCachedClass(CachedClass which, ClassClosure* classObject) {
    cachedClasses_[static_cast<int32_t>(which)] = classObject;
}

void Toplevel::setMainEntryPoint(ScriptEnv* env) { mainEntryPoint_ = env; }

// Null until setMainEntryPoint has been given an environment.
ScriptObject* Toplevel::global() const { return mainEntryPoint_ != nullptr ? mainEntryPoint_->global() : nullptr; }

// ---- Error classes ----------------------------------------------------------------------------------------

ErrorClass& Toplevel::errorClassById(BuiltinClassId id) {
    const int32_t index = builtinClassIndex(id);
    // An id outside the range would index before or past the array, so it ends in an abort and not
    // in a wrong error class.
    if (index < kFirstErrorClass || index > kLastErrorClass) pelgc::GC::consistencyAbort("not a builtin error class");
    return *errorClasses_[index - kFirstErrorClass];
}

ErrorClass& Toplevel::errorClass() { return errorClassById(BuiltinClassId::Error); }
ErrorClass& Toplevel::typeErrorClass() { return errorClassById(BuiltinClassId::TypeError); }
ErrorClass& Toplevel::referenceErrorClass() { return errorClassById(BuiltinClassId::ReferenceError); }
ErrorClass& Toplevel::argumentErrorClass() { return errorClassById(BuiltinClassId::ArgumentError); }
ErrorClass& Toplevel::verifyErrorClass() { return errorClassById(BuiltinClassId::VerifyError); }

// ---- Objects -------------------------------------------------------------------------------------------------

ScriptObject* Toplevel::objectPrototype() {
    // Null while the Object class does not exist yet; newObject aborts in the same situation.
    ClassClosure* objects = objectClass();
    return objects != nullptr ? objects->prototypePtr() : nullptr;
}

ScriptObject* Toplevel::newObject() {
    ClassClosure* objects = objectClass();
    if (objects == nullptr) pelgc::GC::consistencyAbort("new Object before the Object class exists");
    DispatchTable* table = objects->instanceTable();
    return new (gc(), table->traits()) ScriptObject(table, objects->prototypePtr());
}

ScriptObject* Toplevel::newArray(Atom* values, int32_t count) {
    // A negative count is taken as an empty list.
    if (count < 0) count = 0;
    // The Array class once it exists; while the builtin block makes its first classes, a plain
    // object with the indexed values and a length.
    ClassClosure* arrays = arrayClass();
    if (arrays != nullptr) {
        // Array instances are made by the object factory, so it has to be set by the time the
        // Array class exists.
        if (objectFactory_ == nullptr) pelgc::GC::consistencyAbort("an Array class without a builtin object factory");
        return objectFactory_->newArray(arrays, values, static_cast<uint32_t>(count));
    }
    ScriptObject* array = newObject();
    // Three values become the properties 0, 1 and 2, followed by a length of 3.
    for (int32_t i = 0; i < count; ++i) array->setUintProperty(static_cast<uint32_t>(i), values[i]);
    array->setAtomProperty(stringAtom(core_->constant(CoreString::kLength)), VmCore::intToAtom(count));
    return array;
}

// The qualification is needed to reach the free function: inside the class the plain name means
// this member.
Atom Toplevel::coerceToType(Atom value, Traits* type) { return vexcore::coerceToType(this, value, type); }

Atom Toplevel::add(Atom left, Atom right) { return addAtoms(this, left, right); }

Atom Toplevel::invoke(MethodEnv* env, int32_t argc, Atom* argv) { return env->invoke(argc, argv); }

Atom Toplevel::newMethodClosure(MethodEnv* env, Atom receiver) {
    ClassClosure* closures = methodClosureClass();
    // The cached class may not be set yet; the class table then supplies it.
    if (closures == nullptr) closures = builtinClass(BuiltinClassId::MethodClosure);
    if (objectFactory_ == nullptr) pelgc::GC::consistencyAbort("method closures without a builtin object factory");
    return objectFactory_->newMethodClosure(closures, env, receiver)->toAtom();
}

// ---- Names ---------------------------------------------------------------------------------------------------

Multiname Toplevel::publicName(String* name) const {
    // The namespace is that of the API version current at the moment of the call, so the same text
    // can give a different name after the version changes.
    return Multiname(core_->publicNamespaceForVersion(core_->currentApiVersion()), name);
}

Binding Toplevel::getBinding(Traits* traits, const Multiname* name) {
    return verifierEnvironment_.getBindingFromTraits(traits, *name);
}

// Looks the name up and, when declarer is given, also finds the class that introduced the binding.
// Suppose C extends B, B extends A, and B introduces x: starting at C, B gives the same binding
// and A does not, so the declarer is B. Declarer is set to null when the name is not bound.
Binding Toplevel::findBindingStrict(Traits* traits, const Multiname* name, Traits** declarer) {
    if (declarer != nullptr) *declarer = nullptr;
    const Binding binding = getBinding(traits, name);
    if (binding == kNoBinding || declarer == nullptr) return binding;
    // The declarer: the outermost base that still binds the name the same way.
    Traits* found = traits;
    for (Traits* base = traits->base(); base != nullptr; base = base->base()) {
        // Bases are compared by binding value, so an override that keeps its base's binding does
        // not count as a new declaration. The walk ends at the first base that differs, even if
        // one further up matches again.
        if (getBinding(base, name) != binding) break;
        found = base;
    }
    *declarer = found;
    return binding;
}

// ---- Values and their classes ----------------------------------------------------------------------------

void Toplevel::throwNullOrUndefined(Atom value) {
    // Whatever is not undefined is reported as null, so callers have to rule out real values
    // first.
    throwTypeError(isUndefinedAtom(value) ? ErrorId::ConvertUndefinedToObject : ErrorId::ConvertNullToObject);
}

// Takes values that are not objects. An object Atom would match no case and be reported as null,
// which is why the callers test isObjectAtom first.
ClassClosure* Toplevel::primitiveClass(Atom value) {
    // The class objects cache themselves when they are made; the table makes them otherwise.
    const auto cachedOr = [this](CachedClass which, BuiltinClassId id) {
        ClassClosure* cached = cachedClass(which);
        return cached != nullptr ? cached : builtinClass(id);
    };
    switch (atomTag(value)) {
        case kStringTag:
            // The tag alone does not prove a string. A value with this tag that is no string Atom
            // leaves the switch and throws as null or undefined; namespaces are handled the same
            // way.
            if (isStringAtom(value)) return cachedOr(CachedClass::kString, BuiltinClassId::String);
            break;
        case kNamespaceTag:
            if (isNamespaceAtom(value)) return cachedOr(CachedClass::kNamespace, BuiltinClassId::Namespace);
            break;
        case kBooleanTag: return cachedOr(CachedClass::kBoolean, BuiltinClassId::Boolean);
        // Integer and double Atoms share one class, so 5 and 5.5 both answer Number.
        case kIntegerTag:
        case kDoubleTag: return cachedOr(CachedClass::kNumber, BuiltinClassId::Number);
        default: break;
    }
    throwNullOrUndefined(value);
}

DispatchTable* Toplevel::toVTable(Atom value) {
    if (isObjectAtom(value)) return atomObject(value)->vtable();
    return primitiveClass(value)->instanceTable();
}

// Gets a primitive's traits from the block loader, so unlike toVTable it does not need the class
// object to exist.
Traits* Toplevel::toTraits(Atom value) {
    if (isObjectAtom(value)) return atomObject(value)->traits();
    BlockLoader& loader = core_->blockLoader();
    switch (atomTag(value)) {
        case kStringTag:
            if (isStringAtom(value)) return loader.builtinTraits(BuiltinType::kString);
            break;
        case kNamespaceTag:
            if (isNamespaceAtom(value)) return loader.builtinTraits(BuiltinType::kNamespace);
            break;
        case kBooleanTag: return loader.builtinTraits(BuiltinType::kBoolean);
        case kIntegerTag:
        case kDoubleTag: return loader.builtinTraits(BuiltinType::kNumber);
        default: break;
    }
    throwNullOrUndefined(value);
}

Traits* Toplevel::builtinTraits(BuiltinType type) { return core_->blockLoader().builtinTraits(type); }

// An object answers its own delegate, which is null at the end of a chain; a primitive answers the
// prototype of its class.
ScriptObject* Toplevel::toPrototype(Atom value) {
    if (isObjectAtom(value)) return atomObject(value)->delegate();
    return primitiveClass(value)->prototypePtr();
}

// The place where a dynamic lookup starts: an object can hold properties itself, while a
// primitive's lookup begins at its class's prototype.
ScriptObject* Toplevel::objectOrPrototype(Atom value) {
    return isObjectAtom(value) ? atomObject(value) : toPrototype(value);
}

// Undefined and null each get their own error before the class test, which would otherwise report
// both as a right operand that is not a class.
Traits* Toplevel::toClassInstanceTraits(Atom value) {
    if (isUndefinedAtom(value)) throwTypeError(ErrorId::ConvertUndefinedToObject);
    if (isNullAtom(value)) throwTypeError(ErrorId::ConvertNullToObject);
    ClassClosure* classObject = isObjectAtom(value) ? atomObject(value)->asClassClosure() : nullptr;
    if (classObject == nullptr) throwTypeError(ErrorId::OperatorRightNotClass);
    return classObject->instanceTraits();
}

Atom Toplevel::instanceOf(Atom value, Atom type) {
    ClassClosure* classObject = isObjectAtom(type) ? atomObject(type)->asClassClosure() : nullptr;
    // The type is checked before the value, so a right operand that is no class throws even when
    // the value is null.
    if (classObject == nullptr) throwTypeError(ErrorId::InstanceofRightNotClass);
    // Only null answers false here; undefined goes on to toPrototype, which throws.
    if (isNullAtom(value)) return kFalseAtom;
    ScriptObject* prototype = classObject->prototypePtr();
    // The search starts at the value's prototype and not at the value. For an instance of B, where
    // B extends A, the links are B's prototype and then A's, so a test against A succeeds at the
    // second.
    for (ScriptObject* link = toPrototype(value); link != nullptr; link = link->delegate()) {
        if (link == prototype) return kTrueAtom;
    }
    return kFalseAtom;
}

Atom Toplevel::inOperator(Atom name, Atom object) {
    ScriptObject* receiver = objectOrPrototype(object);
    // A primitive whose class has no prototype object has nothing to search.
    if (receiver == nullptr) return kFalseAtom;
    // 1. Array indexes.
    if (InterpreterOps::isElementIndex(name)) {
        // An index is asked of the receiver alone; the walk along the delegates below is not made
        // for it.
        return atomFromBool(receiver->hasUintProperty(InterpreterOps::elementIndex(name)));
    }
    // 2. Object keys of dictionary-like receivers stay objects.
    if (isObjectAtom(name) && core_->isDictionary(receiver->toAtom())) {
        // This has to come before internAtom, which would turn the object key into its text and
        // look for a string key.
        return atomFromBool(receiver->hasAtomProperty(name));
    }
    // 3. Declared public members (none in a type that declares no public name), then the dynamic
    //    properties along the delegates.
    String* text = core_->internAtom(name);
    // The traits are those of the original value: for a primitive the receiver is the prototype,
    // whose traits are not the ones that declare the primitive's members.
    if (Traits* traits = toTraits(object); traits->bindsPublicNames()) {
        const Multiname declared = publicName(text);
        if (getBinding(traits, &declared) != kNoBinding) return kTrueAtom;
    }
    for (ScriptObject* link = receiver; link != nullptr; link = link->delegate()) {
        if (link->hasAtomProperty(stringAtom(text))) return kTrueAtom;
    }
    return kFalseAtom;
}

// Calling a class as a function converts the one argument to its instance type. The argument is
// argv[1], because argv[0] holds the receiver; with two arguments the error carries the text "2".
Atom Toplevel::coerceCall(ClassClosure* classObject, int32_t argc, Atom* argv) {
    if (argc != 1) throwArgumentError(ErrorId::CoerceArgumentCount, core_->intToString(argc));
    return coerceToType(argv[1], classObject->instanceTraits());
}

// ---- Property access by binding ---------------------------------------------------------------------------

Atom Toplevel::slotValue(Atom object, const Multiname* name, Binding binding) {
    // A primitive has no slots, so a variable or constant bound in its type is reported as not
    // found.
    if (!isObjectAtom(object)) throwReferenceError(ErrorId::PropertyNotFound, name, toTraits(object));
    return atomObject(object)->getSlotAtom(bindingIndex(binding));
}

// The binding is taken from vtable while the value is read from object, so the two have to belong
// together: a wrong table would pick a slot or method index meant for another type.
Atom Toplevel::getproperty(Atom object, const Multiname* name, DispatchTable* vtable) {
    const Binding binding = getBinding(vtable->traits(), name);
    switch (bindingKind(binding)) {
        case BindingKind::kNone: {
            // An object resolves an unbound name itself, its dynamic properties and delegates
            // included. The code below serves primitives.
            if (isObjectAtom(object)) return atomObject(object)->getMultinameProperty(name);
            // A primitive's unbound name can be found only if it is a plain public one; other
            // names go straight to the error.
            if (isPlainPublicName(name)) {
                const Atom key = ScriptObject::keyForName(core_, stringAtom(name->name()));
                Atom value = kUndefinedAtom;
                for (ScriptObject* link = toPrototype(object); link != nullptr; link = link->delegate()) {
                    // The answer tells whether the property exists, so one that holds undefined
                    // still ends the walk and is returned.
                    if (link->getOwnDynamicProperty(key, &value)) return value;
                }
            }
            throwReferenceError(ErrorId::PropertyNotFound, name, toTraits(object));
        }
        case BindingKind::kMethod: {
            // On XML and XMLList a plain public name goes to the object's own lookup even when a
            // method has that name, so a child element named like a method stays readable. Calls
            // make no such exception and reach the method.
            if (isPlainPublicName(name) && (core_->isBuiltinType(object, BuiltinType::kXML) ||
                                            core_->isBuiltinType(object, BuiltinType::kXMLList))) {
                return atomObject(object)->getMultinameProperty(name);
            }
            return newMethodClosure(vtable->methodEnv(bindingIndex(binding)), object);
        }
        case BindingKind::kVar:
        case BindingKind::kConst: return slotValue(object, name, binding);
        case BindingKind::kGetter:
        case BindingKind::kGetterSetter: {
            // The count leaves out the receiver: a getter is invoked with 0 arguments and an array
            // of one Atom.
            Atom argv[1] = {object};
            return vtable->methodEnv(getterIndex(binding))->invoke(0, argv);
        }
        case BindingKind::kSetter: throwReferenceError(ErrorId::WriteOnlyPropertyRead, name, vtable->traits());
        // An inert binding behaves as if it held nothing: reading gives undefined, writing is
        // ignored, and hasPropertyWithBinding answers false.
        case BindingKind::kInert: break;
    }
    return kUndefinedAtom;
}

void Toplevel::setproperty(Atom object, const Multiname* name, Atom value, DispatchTable* vtable) {
    const Binding binding = getBinding(vtable->traits(), name);
    switch (bindingKind(binding)) {
        case BindingKind::kNone:
            // Properties cannot be added to a primitive; an object decides for itself what to do
            // with an unbound name.
            if (!isObjectAtom(object)) throwReferenceError(ErrorId::CannotCreateProperty, name, toTraits(object));
            atomObject(object)->setMultinameProperty(name, value);
            return;
        case BindingKind::kMethod:
            // The counterpart of the exception in getproperty: assigning to such a name on XML or
            // XMLList is left to the object and does not count as overwriting a method.
            if (isPlainPublicName(name) && (core_->isBuiltinType(object, BuiltinType::kXML) ||
                                            core_->isBuiltinType(object, BuiltinType::kXMLList))) {
                atomObject(object)->setMultinameProperty(name, value);
                return;
            }
            throwReferenceError(ErrorId::CannotAssignToMethod, name, vtable->traits());
        case BindingKind::kVar:
            if (!isObjectAtom(object)) throwReferenceError(ErrorId::CannotCreateProperty, name, toTraits(object));
            atomObject(object)->setSlotAtom(bindingIndex(binding), value);
            return;
        case BindingKind::kConst:
        // Constants and getters without a setter refuse the write with the same error.
        case BindingKind::kGetter: throwReferenceError(ErrorId::ReadOnlyPropertyWrite, name, vtable->traits());
        case BindingKind::kSetter:
        case BindingKind::kGetterSetter: {
            // The setter is invoked with a count of 1, although the array holds two Atoms, the
            // receiver and the value.
            Atom argv[2] = {object, value};
            (void)vtable->methodEnv(setterIndex(binding))->invoke(1, argv);
            return;
        }
        case BindingKind::kInert: return;
    }
}

bool Toplevel::hasPropertyByBinding(Atom object, const Multiname* name, DispatchTable* vtable) {
    return hasPropertyWithBinding(object, name, getBinding(vtable->traits(), name));
}

// Takes a binding the caller has already looked up, so the traits are not searched again.
bool Toplevel::hasPropertyWithBinding(Atom object, const Multiname* name, Binding binding) {
    // This test has to come first: an inert binding differs from kNoBinding, so the next line
    // would answer true for it.
    if (bindingKind(binding) == BindingKind::kInert) return false;
    if (binding != kNoBinding) return true;
    // A name that is not plain public can be present only through a binding, so the delegates are
    // not searched for it.
    if (!isPlainPublicName(name)) return false;
    for (ScriptObject* link = objectOrPrototype(object); link != nullptr; link = link->delegate()) {
        if (link->hasMultinameProperty(name)) return true;
    }
    return false;
}

Atom Toplevel::callproperty(Atom receiver, const Multiname* name, int32_t argc, Atom* argv, DispatchTable* vtable) {
    return callpropertyWithBinding(receiver, name, argc, argv, vtable, getBinding(vtable->traits(), name));
}

// The arguments are argv[1] to argv[argc]. The caller has to leave argv[0] free, because the
// receiver is written there.
Atom Toplevel::callpropertyWithBinding(Atom receiver, const Multiname* name, int32_t argc, Atom* argv,
                                       DispatchTable* vtable, Binding binding) {
    argv[0] = receiver;
    // The value to call, for the bindings that do not call a method directly.
    Atom callee = kUndefinedAtom;
    switch (bindingKind(binding)) {
        // A bound method is invoked directly, without making a method closure for it as
        // getproperty does.
        case BindingKind::kMethod: return vtable->methodEnv(bindingIndex(binding))->invoke(argc, argv);
        case BindingKind::kVar:
        case BindingKind::kConst: callee = slotValue(receiver, name, binding); break;
        case BindingKind::kGetter:
        case BindingKind::kGetterSetter: {
            // The getter gets an array of its own, so the arguments waiting in argv for the actual
            // call stay as they are.
            Atom getterArgs[1] = {receiver};
            callee = vtable->methodEnv(getterIndex(binding))->invoke(0, getterArgs);
            break;
        }
        case BindingKind::kSetter: throwReferenceError(ErrorId::WriteOnlyPropertyRead, name, vtable->traits());
        case BindingKind::kNone:
            // The prototype serves only to find the function; the primitive itself stays the
            // receiver of the call.
            if (isObjectAtom(receiver)) return atomObject(receiver)->callProperty(name, argc, argv);
            // A primitive's dynamic methods are its prototype's.
            callee = toPrototype(receiver)->getMultinameProperty(name);
            break;
        case BindingKind::kInert: break;
    }
    // Covers values that are no object as well as inert bindings, for which callee is still
    // undefined.
    if (!isObjectAtom(callee)) throwTypeError(ErrorId::CallOfNonFunction, multinameText(name));
    argv[0] = receiver;
    return atomObject(callee)->call(argc, argv);
}

// argv[0] plays three parts in turn: it comes in as the object that holds the name, is replaced by
// the constructor for the construct call, and ends as the new object, which is also returned. The
// receiver is therefore saved first.
Atom Toplevel::constructprop(const Multiname* name, int32_t argc, Atom* argv, DispatchTable* vtable) {
    const Atom receiver = argv[0];
    const Binding binding = getBinding(vtable->traits(), name);
    Atom constructor = kUndefinedAtom;
    switch (bindingKind(binding)) {
        // A method can be called but not constructed, so it throws here before any closure is
        // made.
        case BindingKind::kMethod: throwTypeError(ErrorId::CannotCallMethodAsConstructor, multinameText(name));
        case BindingKind::kVar:
        case BindingKind::kConst: constructor = slotValue(receiver, name, binding); break;
        case BindingKind::kGetter:
        case BindingKind::kGetterSetter: {
            Atom getterArgs[1] = {receiver};
            constructor = vtable->methodEnv(getterIndex(binding))->invoke(0, getterArgs);
            break;
        }
        case BindingKind::kSetter: throwReferenceError(ErrorId::WriteOnlyPropertyRead, name, vtable->traits());
        // An unbound name is read like an ordinary property, so a class held in a dynamic property
        // can be constructed too.
        case BindingKind::kNone: constructor = getproperty(receiver, name, vtable); break;
        case BindingKind::kInert: break;
    }
    // Also reached with undefined after an inert binding.
    if (!isObjectAtom(constructor)) throwTypeError(ErrorId::ConstructOfNonFunction);
    argv[0] = constructor;
    const Atom made = atomObject(constructor)->construct(argc, argv);
    argv[0] = made;
    return made;
}

// Like the two property helpers that follow, this qualifies the name through publicName and takes
// the table from toVTable, so a null or undefined receiver throws a TypeError before the name is
// looked up.
Atom Toplevel::callPublicMethod(Atom receiver, String* name) {
    const Multiname method = publicName(name);
    Atom argv[1] = {receiver};
    return callproperty(receiver, &method, 0, argv, toVTable(receiver));
}

Atom Toplevel::getPublicProperty(Atom receiver, String* name) {
    const Multiname property = publicName(name);
    return getproperty(receiver, &property, toVTable(receiver));
}

void Toplevel::setPublicProperty(Atom receiver, String* name, Atom value) {
    const Multiname property = publicName(name);
    setproperty(receiver, &property, value, toVTable(receiver));
}

// ---- XML names ---------------------------------------------------------------------------------------------

Namespace* Toplevel::defaultXMLNamespace() {
    Namespace* ns = core_->defaultXmlNamespace();
    // Callers can use the answer without a null test, because having no default namespace throws.
    if (ns == nullptr) throwTypeError(ErrorId::NoDefaultNamespace);
    return ns;
}

void Toplevel::makeXMLName(Atom value, Multiname* out) {
    // Null is reported with the same error as undefined.
    if (isNullOrUndefinedAtom(value)) throwTypeError(ErrorId::ConvertUndefinedToObject);
    // (A QName's attribute flag is not visible through the object model; QNames name elements.)
    String* any = core_->constant(CoreString::kAsterisk);
    *out = Multiname();
    if (ScriptObject* qname = core_->atomToQName(value)) {
        ObjectModelHooks& objects = core_->requireObjectModel();
        const Atom uri = objects.qnameUri(qname);
        String* local = objects.qnameLocalName(qname);
        // A QName without a URI gets a null namespace, which is different from a namespace with an
        // empty URI. A given URI becomes an interned public namespace.
        out->setNamespace(isNullAtom(uri) ? nullptr
                                          : core_->internNamespace(core_->newNamespaceFromString(
                                                core_->atomToString(uri), Namespace::kPublic)));
        out->setName(local == any ? nullptr : local);
        return;
    }
    // A Namespace value contributes its URI as the text of the name.
    String* text = isNamespaceAtom(value) ? atomNamespace(value)->uri() : core_->atomToString(value);
    out->setNamespace(core_->publicNamespace());
    // "@id" becomes the attribute name "id". "@*" leaves "*" after the cut, which the last line
    // turns into a null name, so it stands for any attribute.
    if (text->length() > 0 && text->codeUnitAt(0) == u'@') {
        out->setAttribute(true);
        text = core_->internSubstring(text, 1, text->length());
    } else {
        // The text has to be interned on both branches, because the comparison with "*" below is
        // by pointer.
        text = core_->internString(text);
    }
    out->setName(text == any ? nullptr : text);
}

// Builds in out the form of a name used for XML lookups, leaving in as it is. The namespaces are
// settled first, then the attribute flag is copied, and last the name, whose "@" prefix can still
// turn the flag on.
void Toplevel::coerceXMLMultiname(const Multiname* in, Multiname* out) {
    *out = Multiname();
    // 1. Namespaces: a qualified name keeps its own; none stays none; otherwise the default XML
    //    namespace joins the candidates unless one of them has its URI and kind.
    if (in->isQualified() && !in->hasNamespaceSet()) {
        out->setNamespace(in->singleNamespace());
    } else if (in->namespaceCount() == 0 || (in->hasNamespaceSet() && in->namespaceSet() == nullptr) ||
               (!in->hasNamespaceSet() && in->singleNamespace() == nullptr)) {
        out->setNamespace(nullptr);
    } else {
        // This throws when there is no default namespace, so only names that reach this branch
        // depend on one being set.
        Namespace* fallback = defaultXMLNamespace();
        const int32_t count = in->namespaceCount();
        bool found = false;
        for (int32_t i = 0; i < count && !found; ++i) {
            const Namespace* ns = in->getNamespace(i);
            // URIs are compared by pointer, which relies on equal URIs being the same String
            // object.
            found = ns != nullptr && ns->uri() == fallback->uri() && ns->kind() == fallback->kind();
        }
        if (found) {
            // A single candidate is stored as a plain namespace, even if it came in a set of one.
            if (count == 1) {
                out->setNamespace(in->getNamespace(0));
            } else {
                out->setNamespaceSet(in->namespaceSet());
            }
        } else {
            // A new set is filled because the old one still belongs to the incoming name. Two
            // candidates without the default give a set of three, with the default at index 2.
            NamespaceSet* set = NamespaceSet::create(gc(), count + 1);
            for (int32_t i = 0; i < count; ++i) set->setAt(i, in->getNamespace(i));
            set->setAt(count, fallback);
            out->setNamespaceSet(set);
        }
    }
    out->setAttribute(in->isAttribute());
    // 2. The name: "*" is any name; "@name" an attribute name (unless already one).
    String* name = in->name();
    String* any = core_->constant(CoreString::kAsterisk);
    if (name == any) {
        out->setName(nullptr);
    } else if (name != nullptr && !in->isAttribute() && name->length() > 0 && name->codeUnitAt(0) == u'@') {
        // Replaces the false copied from the incoming name just before.
        out->setAttribute(true);
        String* rest = core_->internSubstring(name, 1, name->length());
        // For "@*" the rest is "*", so the result is an attribute with a null name.
        out->setName(rest == any ? nullptr : rest);
    } else {
        out->setName(name);
    }
}

// ---- Throwers -----------------------------------------------------------------------------------------------

void Toplevel::throwTypeErrorNullParameter(const char* parameterName) {
    typeErrorClass().throwError(ErrorId::ParameterNull, core_->internStringLatin1(parameterName));
}

void Toplevel::throwReferenceError(ErrorId id, String* name, const Traits* traits) {
    // A bare string is qualified as a public name first, so that the overload taking a Multiname
    // can report it.
    const Multiname property = publicName(name);
    throwReferenceError(id, &property, traits);
}

void Toplevel::throwReferenceError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    referenceErrorClass().throwError(id, a1, a2, a3);
}

void Toplevel::throwArgumentError(ErrorId id, const String* a1, const String* a2) {
    argumentErrorClass().throwError(id, a1, a2);
}

void Toplevel::throwArgumentError(ErrorId id, const char* name) {
    argumentErrorClass().throwError(id, core_->internStringLatin1(name));
}

void Toplevel::throwIOError(ErrorId id) { errorClassById(BuiltinClassId::IOError).throwError(id); }
void Toplevel::throwMemoryError(ErrorId id) { errorClassById(BuiltinClassId::MemoryError).throwError(id); }
void Toplevel::throwIllegalOperationError(ErrorId id) {
    errorClassById(BuiltinClassId::IllegalOperationError).throwError(id);
}
void Toplevel::throwEOFError(ErrorId id) { errorClassById(BuiltinClassId::EOFError).throwError(id); }

void Toplevel::throwVerifyError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    if (core_->settings.verifyOnly != 0) {
        // Verify-only runs report the first failure and end.
        String* message = core_->formatErrorMessage(errorNumber(id), a1, a2, a3);
        core_->console().writeCString("VERIFY FAILED: ").writeString(message).writeChar('\n');
        std::exit(1);
    }
    verifyErrorClass().throwError(id, a1, a2, a3);
}

uint32_t Toplevel::readU30(const uint8_t** position, const uint8_t* end) {
    // A fifth byte ends the value whatever its continuation bit; all its bits count towards the limit.
    const VarIntRead read = readVarInt(*position, end);
    // The throw comes before *position moves, so a refused value leaves the reader at its first
    // byte.
    if (read.status == VarIntStatus::kTruncated || read.value >= kU30Limit) throwVerifyError(ErrorId::CorruptBlock);
    *position += read.length;
    // The limit check has passed, so the value fits in 32 bits. The bytes AC 02, for example, give
    // 44 + 2 * 128 = 300 and move the position by 2.
    return read.u32();
}

// ---- Printable forms -------------------------------------------------------------------------------------

String* Toplevel::describeValue(Atom value) {
    // Primitives use the ordinary string conversion, while objects write their own printable form
    // through format.
    if (!isObjectAtom(value)) return core_->atomToString(value);
    TextBuilder text(core_);
    atomObject(value)->format(text);
    return text.toString();
}

String* Toplevel::typeName(const Traits* traits) {
    // Null traits mean an untyped value, written as "*".
    if (traits == nullptr) return core_->constant(CoreString::kAsterisk);
    // The cast is there because formatClassName is not a const method.
    return const_cast<Traits*>(traits)->formatClassName();
}

String* Toplevel::multinameText(const Multiname* name) {
    TextBuilder text(core_);
    name->format(text, Multiname::Format::kNameOnly);
    return text.toString();
}

}  // namespace vexcore
