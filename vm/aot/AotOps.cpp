/*
 * Carries out the operations of compiled methods on Atoms, from names, calls and creation to
 * slots, conversions, arithmetic and global memory. Most take the running method's MethodState,
 * which leads to its environment, core, frame and scope stack. An access by name usually asks the
 * block's name caches first; a name they do not hold is loaded from the pool, completed from
 * run-time parts on the operand stack and given to the general lookup. Operands lie upwards from
 * base: the receiver, the name's parts, then the value or the arguments. Much of the arithmetic
 * only passes the core on to shared helpers.
 */
#include "vm/aot/AotOps.h"

#include <cstring>

#include "vm/aot/AotConversions.h"
#include "vm/aot/AotCreation.h"
#include "vm/aot/AotFrames.h"
#include "vm/aot/AotProperties.h"
#include "vm/core/AtomFastPaths.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockNameCaches.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/GlobalMemoryOps.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StoredMultinameArray.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/runtime/AotBridge.h"
#include "vm/runtime/AotValue.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {


namespace {

// The block's name caches as the running method sees them. Inline: every access by name makes them,
// and most read two or three of their fields.
[[nodiscard, gnu::always_inline]] inline BlockNameCaches cachesOf(const MethodState& st) {
    return BlockNameCaches(st.blockEnv(), st.pool());
}

// Pool name index, completed from the run-time parts that lie on the stack at base[1 .. parts].
void loadName(MethodState& st, uint32_t index, Multiname& name, Atom* base, int32_t parts) {
    (void)cachesOf(st).nameOf(index, name);
    // completeName is given the address of the last part: with two parts, in base[1] and base[2],
    // it gets base + 2.
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
}

// The lowest `with` scope on the scope stack, or null.
[[nodiscard]] Atom* withScopes(const MethodState& st) { return st.withBase >= 0 ? st.scopes + st.withBase : nullptr; }

// Run-time name parts of a loaded (not yet completed) name.
[[nodiscard]] bool isBareRuntimeName(const Multiname& name) { return Multiname::isRuntimeNameAlone(name.flags()); }

// Accepts integer Atoms from 0 to 4294967295, so that the callers' cast to uint32_t loses nothing;
// -1 and 4294967296 are refused and go on as names.
[[nodiscard]] bool isUintKey(Atom key) {
    return isIntegerAtom(key) && atomIntegerValue(key) >= 0 && atomIntegerValue(key) <= int64_t{0xFFFFFFFF};
}

// The receiver of a run-time name when it is an instance of Object itself, the key a String, and
// Object's bindings have nothing of that name in the name's namespace set (which holds the public
// namespace): the access is then of the object's own dynamic property, as the complete lookup would
// find, reached without completing the name or asking the receiver's class again. A key not
// interned yet is replaced by its interned String, as the complete lookup interns it.
[[nodiscard]] ScriptObject* plainObjectReceiver(VmCore& core, const Multiname& name, Atom object, Atom& key) {
    const NamespaceSet* set = name.hasNamespaceSet() ? name.namespaceSet() : nullptr;
    // Each failed test returns null, which only sends the caller on to the complete lookup; null
    // here is no error.
    if (set == nullptr || !set->containsPublic() || name.isAttribute() || !isStringAtom(key)) return nullptr;
    // atomObject needs an object Atom, which the callers have tested before they come here.
    ScriptObject* holder = atomObject(object);
    if (holder->traits()->builtinType() != BuiltinType::kObject) return nullptr;
    String* text = atomString(key);
    // key is a reference, so the caller goes on with the interned String and not with the one it
    // passed. Interning must come before the search of the bindings below, which is made with the
    // interned text.
    if (!text->isInterned()) {
        text = core.internString(text);
        key = stringAtom(text);
    }
    const TraitsBindings* bindings = holder->traits()->getTraitsBindings();
    // A binding found means that the name is declared by the class and not dynamic, so the
    // complete lookup has to handle it; missing bindings are treated the same way.
    return bindings != nullptr && bindings->findInNamespaceSet(text, set) == kNoBinding ? holder : nullptr;
}

// Counts the scopes from the lowest `with` scope up to the top: withBase 2 at depth 5 gives 3, and
// a negative withBase, meaning no such scope, gives 0.
[[nodiscard]] int32_t withCount(const MethodState& st, int32_t depth) { return st.withBase >= 0 ? depth - st.withBase : 0; }

// A type name already known costs one lookup; otherwise it is resolved with the toplevel's
// reporter at hand for errors.
[[nodiscard]] Traits* typeNamed(MethodState& st, uint32_t typeName) {
    if (Traits* known = st.pool()->knownTypeName(typeName)) [[likely]] return known;
    return st.pool()->resolveTypeName(typeName, st.toplevel()->reporter());
}

}  // namespace

// ---- Entry and exit -----------------------------------------------------------------------------------------

void initArgumentRegister(MethodState& st, Atom* registers, int32_t paramCount, Atom* rest, int32_t restCount) {
    // The new array or arguments object goes into the register right after the parameters,
    // registers[3] for two of them. A method without kNeedRest gets an arguments object, so the
    // caller must come here only for a method that uses one of the two.
    if (st.env->method()->hasFlag(MethodInfo::kNeedRest)) {
        registers[paramCount + 1] = objectAtom(aotNewRestArray(st.env, rest, restCount));
    } else {
        registers[paramCount + 1] = objectAtom(aotCreateArguments(st.env, rest, restCount));
    }
}

// The value is coerced even when the return type is void, so whatever the coercion does or raises
// still happens; only then is its word replaced by undefined. A null type means that no return
// type is resolved, and the coerced word is returned.
uint64_t returnWord(MethodState& st, Atom value) {
    Traits* type = st.env->resolvedSignature()->returnType();
    const uint64_t word = AotBridge::coercedWord(st.env, type, value);
    return type != nullptr && type->builtinType() == BuiltinType::kVoid ? kUndefinedAtom : word;
}

// The word does not tell its own type, so the kind is taken from the signature; index must be the
// parameter that the word was passed for.
Atom boxParameter(MethodState& st, int32_t index, uint64_t word) {
    Traits* type = st.env->resolvedSignature()->paramType(index);
    return AotValue::box(*st.core, AotValue::kindOf(type), word);
}

// The traits are those of the class that declares the constructor, not those of the instance: when
// a base class constructor runs on a subclass instance, the base class traits are used.
void initializeDeclaredSlots(MethodEnv* constructor, Atom instance) {
    constructor->method()->declaringTraits()->initializeSlots(atomObject(instance), constructor->toplevel());
}

// ---- Scopes ---------------------------------------------------------------------------------------------------

// ---- Constants ------------------------------------------------------------------------------------------------

Atom poolInt(MethodState& st, uint32_t index) { return VmCore::intToAtom(st.pool()->getInt(index)); }
Atom poolUint(MethodState& st, uint32_t index) { return VmCore::uintToAtom(st.pool()->getUint(index)); }
// Returned without boxing, unlike the int and uint constants: the pool already gives Number
// constants as Atoms.
Atom poolDouble(MethodState& st, uint32_t index) { return st.pool()->getDouble(index); }
Atom poolNamespace(MethodState& st, uint32_t index) { return namespaceAtom(st.pool()->getNamespace(index)); }

// ---- Names and properties -------------------------------------------------------------------------------------

// The resolution of findDef's slow path, with frame (when not null: a frame linked on demand) linked
// while it runs, as the definition's script may run first.
static ScriptObject* resolveDefinition(MethodEnv* env, CallFrame* frame, uint32_t name) {
    // Without a frame to link, the resolution runs under the frame list as it stands.
    if (frame == nullptr) return aotResolveDefinitionCache(env, name);
    // The frame linked while the definition's script may run (and raise an error), then the frame
    // list as it was; an error unwinds to a try frame, which puts the list back itself.
    VmCore& core = *env->core();
    // Read before the linking, which changes the innermost frame; read afterwards, it could not
    // restore the caller's list.
    CallFrame* outer = core.innermostFrame();
    aotLinkFrameOnDemand(frame, core, env);
    ScriptObject* definition = aotResolveDefinitionCache(env, name);
    core.setInnermostFrame(outer);
    return definition;
}

// The definition of name, from the block's cache or resolved.
static ScriptObject* findDefinition(MethodEnv* env, CallFrame* frameOnDemand, uint32_t name) {
    ScriptObject* definition = aotCachedDefinition(env->blockEnv(), env->method()->pool(), name);
    return definition != nullptr ? definition : resolveDefinition(env, frameOnDemand, name);
}

// A note may be written when it is free, that is when the environment's notes belong to another
// generation or this one still has name 0. The core's generation must also still be the one passed
// in: if the caller read 7 and a script run by the lookup raised it to 8, the answer is not noted,
// as it may be out of date.
bool mayNote(MethodEnv* env, uint32_t note, uint64_t generation) {
    const bool free = env->notedGeneration() != generation || env->notedName(note) == 0;
    return free && *env->core()->definitionGeneration() == generation;
}

ScriptObject* findAndNoteDefinition(MethodEnv* env, CallFrame* frameOnDemand, uint32_t name, uint32_t note,
                                    uint64_t generation) {
    ScriptObject* definition = findDefinition(env, frameOnDemand, name);
    // Tested after the lookup, since the lookup may run a script that changes the generation or
    // fills this very note. The definition is returned whether or not it is noted.
    if (mayNote(env, note, generation)) env->noteDefinition(note, name, generation, definition);
    return definition;
}

ScriptObject* findAndNoteClass(MethodEnv* env, CallFrame* frameOnDemand, uint32_t name, uint32_t note, uint32_t offset,
                               uint64_t generation) {
    // The slot can still hold no class; the null is then returned without a note, so that a later
    // call looks again.
    ScriptObject* classObject = classInSlot(findDefinition(env, frameOnDemand, name), offset);
    // Noted as findAndNoteDefinition notes a definition, once the class is made.
    if (classObject != nullptr && mayNote(env, note, generation)) {
        // The kClassNoteName flag keeps a class note apart from a definition note of the same
        // name, whose value is the definition and not the class in its slot.
        env->noteDefinition(note, name | kClassNoteName, generation, classObject);
    }
    return classObject;
}

// Tries the cheapest way first: a cached name, then a key that goes straight to the object, and
// last the completed name with the general lookup. Only the last one uses the frame.
Atom getProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    if (caches.isCachedName(index)) {
        // Cached names are read with base[0] alone, without a look at parts. A false answer from
        // readPlainObjectProperty means only that its shortcut does not apply, and the cache's
        // full access follows.
        Atom value;
        if (caches.readPlainObjectProperty(index, base[0], value)) return value;
        return caches.getProperty(st.toplevel(), index, base[0], name);
    }
    (void)caches.nameOf(index, name);
    // Array indexes and object keys go to the object itself.
    if (parts == 1 && isBareRuntimeName(name) && isObjectAtom(base[0])) {
        // The shortcuts need a name whose only run-time part is the name itself, and that part is
        // then the key in base[1].
        Atom key = base[1];
        // Reads object[3] as element 3 without making the String "3" first.
        if (isUintKey(key)) return atomObject(base[0])->getUintProperty(static_cast<uint32_t>(atomIntegerValue(key)));
        // Only a dictionary takes the object itself as the key; for other receivers an object key
        // goes on to completeName.
        if (isObjectAtom(key) && st.core->isDictionary(base[0])) return atomObject(base[0])->getAtomProperty(key);
        // May replace key by its interned String, so the access must use key as it is after this
        // call and not base[1].
        if (ScriptObject* plain = plainObjectReceiver(*st.core, name, base[0], key)) return plain->getAtomProperty(key);
    }
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
    return aotGetProperty(st.frame, &name, base[0]);
}

void setProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    // The value lies above the name's parts: with one part, base[0] is the receiver, base[1] the
    // key and base[2] the value.
    const Atom value = base[parts + 1];
    if (caches.isCachedName(index)) {
        caches.setProperty(st.toplevel(), index, base[0], value, name);
        return;
    }
    (void)caches.nameOf(index, name);
    // The shortcuts and their order match those of getProperty, so that a key is written where a
    // read of the same key looks for it. Changing one of the two alone would let them disagree.
    if (parts == 1 && isBareRuntimeName(name) && isObjectAtom(base[0])) {
        Atom key = base[1];
        if (isUintKey(key)) {
            atomObject(base[0])->setUintProperty(static_cast<uint32_t>(atomIntegerValue(key)), value);
            return;
        }
        if (isObjectAtom(key) && st.core->isDictionary(base[0])) {
            atomObject(base[0])->setAtomProperty(key, value);
            return;
        }
        if (ScriptObject* plain = plainObjectReceiver(*st.core, name, base[0], key)) {
            plain->setAtomProperty(key, value);
            return;
        }
    }
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
    aotSetProperty(st.frame, &name, base[0], value);
}

void initProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    // Initialization uses neither the caches' access nor the key shortcuts: the name is completed
    // and given to the general operation in each case.
    loadName(st, index, name, base, parts);
    aotInitProperty(st.frame, &name, base[0], base[parts + 1]);
}

Atom deleteProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    (void)cachesOf(st).nameOf(index, name);
    // Deleting has the uint and dictionary shortcuts but not the one for plain objects, so String
    // keys are completed like other names.
    if (parts == 1 && isBareRuntimeName(name) && isObjectAtom(base[0])) {
        const Atom key = base[1];
        if (isUintKey(key)) {
            // The object answers with a bool, which becomes a Boolean Atom because the result goes
            // back to the script as a value.
            return atomFromBool(atomObject(base[0])->delUintProperty(static_cast<uint32_t>(atomIntegerValue(key))));
        }
        if (isObjectAtom(key) && st.core->isDictionary(base[0])) {
            return atomFromBool(atomObject(base[0])->deleteAtomProperty(key));
        }
        // An XMLList as the key is refused here, before completeName could turn it into a name.
        if (st.core->atomToXMLList(key) != nullptr) InterpreterOps::throwDeleteUnsupported(st.env, key);
    }
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
    return st.env->deleteproperty(base[0], &name);
}

Atom getSuper(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    // Tested after the name is completed, so an error from the name's parts comes before the one
    // for a null receiver; setSuper and callSuper keep the same order.
    InterpreterOps::nullCheck(st.env, base[0]);
    return st.env->getsuper(base[0], &name);
}

void setSuper(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    InterpreterOps::nullCheck(st.env, base[0]);
    st.env->setsuper(base[0], &name, base[parts + 1]);
}

Atom getDescendants(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    return st.env->getdescendants(base[0], &name);
}

// There is no receiver yet, as finding it is the purpose, so the name's parts start at base[0] and
// not at base[1]. The scopes searched are the first depth entries of st.scopes, with the `with`
// scopes marked by their lowest one.
Atom findProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts, int32_t depth, bool strict) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    if (caches.isCachedName(index)) {
        return caches.findProperty(st.env, index, strict, st.isScriptLevel(), st.scopes, depth, withScopes(st), name);
    }
    (void)caches.nameOf(index, name);
    // Hence the last part is at base + parts - 1: for a single part, base itself.
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts - 1);
    // The strict form raises a ReferenceError when nothing has the name, as a plain read of an
    // unknown variable must; the other form still gives an object to work on.
    return strict ? aotFindPropertyStrict(nullptr, &name, st.env, st.withBase, depth, st.scopes)
                  : aotFindProperty(nullptr, &name, st.env, st.withBase, depth, st.scopes);
}

// Finds the object that has the name, strictly, and reads the property from it in one operation.
// It takes no operands, so nothing is completed from run-time parts.
Atom getLex(MethodState& st, uint32_t index, int32_t depth) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    if (caches.isCachedName(index)) {
        const Atom object =
            caches.findProperty(st.env, index, true, st.isScriptLevel(), st.scopes, depth, withScopes(st), name);
        // The read uses the same index as the search, so both steps go through the caches with one
        // name.
        return caches.getProperty(st.toplevel(), index, object, name);
    }
    (void)caches.nameOf(index, name);
    const Atom object = aotFindPropertyStrict(nullptr, &name, st.env, st.withBase, depth, st.scopes);
    return aotGetProperty(st.frame, &name, object);
}

// ---- Calls ----------------------------------------------------------------------------------------------------

namespace {

// The name of a call completed from the parts between receiver and arguments; the arguments then
// move down right after the receiver.
void completeCallName(MethodState& st, uint32_t index, Multiname& name, Atom* base, int32_t parts, int32_t argc) {
    (void)cachesOf(st).nameOf(index, name);
    // Without parts the arguments already follow the receiver, and nothing has to move.
    if (parts == 0) return;
    (void)InterpreterOps::completeName(st.env, name, base + parts);
    // Must come after completeName, as it overwrites the parts. The ranges overlap when there are
    // more arguments than parts, hence memmove: with one part and two arguments, receiver, name,
    // a, b becomes receiver, a, b, with the old b left over above them.
    std::memmove(base + 1, base + 1 + parts, sizeof(Atom) * static_cast<std::size_t>(argc));
}

}  // namespace

Atom callProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts, int32_t argc, CallKind kind) {
    Multiname name;
    // The lexical call stays out of the caches because it needs the function as a value, to call
    // it with another receiver than the object it was found on.
    if (kind != CallKind::kPropLex) {
        const BlockNameCaches caches = cachesOf(st);
        if (caches.isCachedName(index)) {
            return kind == CallKind::kProperty ? caches.callProperty(st.toplevel(), index, argc, base, name)
                                               : caches.constructProperty(st.toplevel(), index, argc, base, name);
        }
    }
    completeCallName(st, index, name, base, parts, argc);
    switch (kind) {
        // The count includes the receiver in base[0], so two arguments are passed as 3.
        case CallKind::kProperty: return aotCallProperty(st.frame, &name, argc + 1, base);
        case CallKind::kPropLex: {
            // Read while base[0] still holds the object; the null stored there afterwards becomes
            // the receiver of the call, so the function does not get the object it was found on as
            // its this.
            const Atom function = aotGetProperty(st.frame, &name, base[0]);
            if (!isObjectAtom(function)) InterpreterOps::throwNotAFunction(st.env);
            base[0] = kNullObjectAtom;
            return atomObject(function)->call(argc, base);
        }
        // Leaves the switch for the return below it, which serves constructing calls only.
        case CallKind::kConstructProp: break;
    }
    return aotConstructProperty(st.frame, &name, argc + 1, base);
}

Atom callSuper(MethodState& st, uint32_t index, Atom* base, int32_t parts, int32_t argc) {
    Multiname name;
    completeCallName(st, index, name, base, parts, argc);
    InterpreterOps::nullCheck(st.env, base[0]);
    // Unlike aotCallProperty, callsuper takes the number of arguments without the receiver, though
    // base starts with it here too.
    return st.env->callsuper(&name, argc, base);
}

// The stack holds the function, then the receiver, then the arguments. Passing base + 1 puts the
// receiver first, and argc does not count it.
Atom call(MethodState& st, Atom* base, int32_t argc) {
    if (!isObjectAtom(base[0])) InterpreterOps::throwNotAFunction(st.env);
    return atomObject(base[0])->call(argc, base + 1);
}

Atom construct(MethodState& st, Atom* base, int32_t argc) {
    if (!isObjectAtom(base[0])) InterpreterOps::throwNotAConstructor(st.env);
    // Here base is passed whole: the constructor itself stands in the receiver's place, and the
    // arguments start at base[1].
    return atomObject(base[0])->construct(argc, base);
}

Atom callStatic(MethodState& st, uint32_t method, Atom* base, int32_t argc) {
    MethodEnv* callee = st.env->blockEnv()->methodEnv(method);
    // A method index without an environment is an error of the block and is raised before the
    // receiver is looked at.
    if (callee == nullptr) st.toplevel()->throwVerifyError(ErrorId::CorruptBlock);
    InterpreterOps::nullCheck(st.env, base[0]);
    return callee->invoke(argc, base);
}

// Finds the method that the receiver's own dispatch table binds to the name, so an override in the
// receiver's class is the one returned. Null tells the caller to make the call by name instead; a
// null or undefined receiver raises its error first.
MethodEnv* interfaceCallee(MethodState& st, uint32_t index, Atom receiver) {
    InterpreterOps::nullCheck(st.env, receiver);
    const BlockNameCaches caches = cachesOf(st);
    if (!caches.isCachedName(index)) return nullptr;
    // The cached answer for this receiver saves the search of the bindings below.
    if (MethodEnv* method = caches.cachedCallee(index, receiver)) return method;
    Multiname scratch;
    DispatchTable* vtable = BlockNameCaches::vtableOf(st.toplevel(), receiver);
    const Binding binding = caches.bindingOf(st.toplevel(), index, vtable, scratch).binding;
    // Only a method can be called directly through the table. A name bound to something else, such
    // as a variable that holds a function, must be read first, so it gives null.
    return bindingKind(binding) == BindingKind::kMethod ? vtable->methodEnv(bindingIndex(binding)) : nullptr;
}

void constructSuper(MethodState& st, Atom* base, int32_t argc) {
    InterpreterOps::nullCheck(st.env, base[0]);
    // As with aotConstructProperty, the count includes the receiver in base[0].
    aotConstructSuper(st.frame, argc + 1, base);
}

// The generic class lies in base[0] and its type arguments from base[1] on, which argc counts
// alone.
Atom applyType(MethodState& st, Atom* base, int32_t argc) {
    if (!isObjectAtom(base[0])) InterpreterOps::throwNotParameterized(st.env);
    return atomObject(base[0])->applyTypeArgs(argc, base + 1);
}

// ---- Creation ---------------------------------------------------------------------------------------------------

Atom newObject(MethodState& st, Atom* base, int32_t pairs) { return objectAtom(aotNewObject(st.frame, 2 * pairs, base)); }

Atom newArray(MethodState& st, Atom* base, int32_t count) { return objectAtom(aotNewArray(st.frame, count, base)); }

// The new function gets the current scopes, depth of them, along with how many of these belong to
// `with`, since names in its body are looked up through them later.
Atom newFunction(MethodState& st, uint32_t method, int32_t depth) {
    return objectAtom(aotNewFunction(st.env, method, depth, withCount(st, depth), st.scopes));
}

Atom newClass(MethodState& st, uint32_t classIndex, Atom base, int32_t depth) {
    // A base that is not an object Atom is passed on as a null baseClass, as is an object for
    // which asClassClosure gives null.
    ClassClosure* baseClass = isObjectAtom(base) ? atomObject(base)->asClassClosure() : nullptr;
    return objectAtom(aotNewClass(st.env, classIndex, baseClass, depth, withCount(st, depth), st.scopes));
}

Atom newActivation(MethodState& st) { return objectAtom(aotNewActivation(st.env)); }

Atom newCatch(MethodState& st, uint32_t nameIndex, uint32_t typePos) {
    // The record packs the variable's name and the type's position into the form that
    // aotResolveType takes; the resolved type then shapes the catch scope.
    const AotCatchTypeRecord record{0, nameIndex, typePos};
    return aotNewCatchScope(st.frame, aotResolveType(st.env, &record));
}

// Type name 0 stands for any type and gives null without a lookup, so callers must take null as
// "catches everything" and not as a failure.
Traits* handlerType(MethodState& st, uint32_t typeName) { return typeName == 0 ? nullptr : typeNamed(st, typeName); }

// ---- Slots ------------------------------------------------------------------------------------------------------

Atom getSlot(MethodState& st, Atom object, uint32_t slot) {
    InterpreterOps::nullCheck(st.env, object);
    // Slots are numbered from 1 in the code and from 0 in the object, so slot 1 is read at 0; slot
    // must be at least 1.
    return atomObject(object)->getSlotAtom(slot - 1);
}

void setSlot(MethodState& st, Atom object, uint32_t slot, Atom value) {
    InterpreterOps::nullCheck(st.env, object);
    // The same shift as in getSlot, so that both reach the same slot for one number.
    atomObject(object)->setSlotAtom(slot - 1, value);
}

// The global object takes the same way as any other receiver, with its null check and its slot
// numbering.
Atom getGlobalSlot(MethodState& st, uint32_t slot) { return getSlot(st, st.globalObject(), slot); }

void setGlobalSlot(MethodState& st, uint32_t slot, Atom value) { setSlot(st, st.globalObject(), slot, value); }

// ---- for-in -----------------------------------------------------------------------------------------------------

Atom nextName(MethodState& st, Atom object, Atom index) { return st.env->nextname(object, int32OfAtom(*st.core, index)); }
Atom nextValue(MethodState& st, Atom object, Atom index) { return st.env->nextvalue(object, int32OfAtom(*st.core, index)); }
Atom hasNext(MethodState& st, Atom object, Atom index) {
    // Gives the next index as an int Atom, and 0 once there is nothing left, which is what ends
    // the loop.
    return VmCore::intToAtom(st.env->hasnext(object, int32OfAtom(*st.core, index)));
}
// object and index point to the caller's own variables, and both may change: hasnext2 can move on
// to another object, such as the next one on the prototype chain. The index is written back
// whether or not there is more, so the caller must not keep older copies of either.
Atom hasNext2(MethodState& st, Atom* object, Atom* index) {
    auto value = static_cast<int32_t>(uint32OfAtom(*st.core, *index));
    const bool more = st.env->hasnext2(object, &value);
    *index = VmCore::intToAtom(value);
    return atomFromBool(more);
}

// ---- Conversions and type tests ---------------------------------------------------------------------------------

Atom convertString(MethodState& st, Atom value) { return stringAtom(st.core->atomToString(value)); }
// Differs from convertString for null and undefined, which become null here and not the texts
// "null" and "undefined". A value that is already a String Atom is returned as it is.
Atom coerceString(MethodState& st, Atom value) {
    return isStringAtom(value) ? value : stringAtom(st.core->atomToStringOrNull(value));
}
Atom escapeElement(MethodState& st, Atom value) { return stringAtom(aotXmlEscapeElement(st.frame, value)); }
Atom escapeAttribute(MethodState& st, Atom value) { return stringAtom(aotXmlEscapeAttribute(st.frame, value)); }
Atom convertInt(MethodState& st, Atom value) { return VmCore::intToAtom(int32OfAtom(*st.core, value)); }
Atom convertUint(MethodState& st, Atom value) { return InterpreterOps::toUint(*st.core, value); }
Atom convertNumber(MethodState& st, Atom value) { return convertToNumberAtom(*st.core, value); }
// The value itself is unchanged; the conversion consists of the error for null and undefined.
Atom convertObject(MethodState& st, Atom value) {
    InterpreterOps::nullCheck(st.env, value);
    return value;
}
void checkFilter(MethodState& st, Atom value) { st.env->checkfilter(value); }
// A value that does not fit the type raises an error here, while asTypeGeneral answers the same
// mismatch with null.
Atom coerceGeneral(MethodState& st, uint32_t typeName, Atom value) {
    return InterpreterOps::coerce(st.env, value, typeNamed(st, typeName));
}
// Returns the value unchanged when it is of the type, without converting it: a String "5" tested
// against int gives null, not 5.
Atom asTypeGeneral(MethodState& st, uint32_t typeName, Atom value) {
    return st.core->istype(value, typeNamed(st, typeName)) ? value : kNullObjectAtom;
}
// The type is a value known only at run time; toClassInstanceTraits turns the class object into
// the traits of its instances, which istype compares with.
Atom asTypeLate(MethodState& st, Atom value, Atom type) {
    return st.core->istype(value, st.toplevel()->toClassInstanceTraits(type)) ? value : kNullObjectAtom;
}
Atom isTypeGeneral(MethodState& st, uint32_t typeName, Atom value) {
    return atomFromBool(st.core->istype(value, typeNamed(st, typeName)));
}
// The same test as in asTypeLate, answered with a Boolean instead of the value or null.
Atom isTypeLate(MethodState& st, Atom value, Atom type) {
    return atomFromBool(st.core->istype(value, st.toplevel()->toClassInstanceTraits(type)));
}
Atom typeOf(MethodState& st, Atom value) { return stringAtom(st.core->typeOf(value)); }
Atom instanceOf(MethodState& st, Atom value, Atom type) { return st.toplevel()->instanceOf(value, type); }
Atom in(MethodState& st, Atom name, Atom object) { return st.toplevel()->inOperator(name, object); }

// ---- Arithmetic and comparison ----------------------------------------------------------------------------------

Atom negate(MethodState& st, Atom a) { return negateAtom(*st.core, a); }
Atom negateInt(MethodState& st, Atom a) { return negateInt32(*st.core, a); }
// The sign is in delta, so a decrement is this same operation with -1.
Atom increment(MethodState& st, Atom a, int32_t delta) { return InterpreterOps::increment(*st.core, a, delta); }
Atom incrementInt(MethodState& st, Atom a, int32_t delta) { return incrementInt32(*st.core, a, delta); }
Atom bitNot(MethodState& st, Atom a) { return bitNotAtom(*st.core, a); }
// Takes the environment as well as the core, unlike the other arithmetic here, as + can also join
// Strings and XML and is not always a sum of numbers.
Atom add(MethodState& st, Atom a, Atom b) { return addAtoms(st.env, *st.core, a, b); }
Atom subtract(MethodState& st, Atom a, Atom b) { return subtractAtoms(*st.core, a, b); }
Atom multiply(MethodState& st, Atom a, Atom b) { return multiplyAtoms(*st.core, a, b); }
Atom divide(MethodState& st, Atom a, Atom b) { return InterpreterOps::divide(*st.core, a, b); }
Atom modulo(MethodState& st, Atom a, Atom b) { return moduloAtoms(*st.core, a, b); }

// One entry for the binary operations on 32-bit integers: op chooses the helper, and the helpers
// convert both Atoms themselves.
Atom intOp(MethodState& st, IntOp op, Atom a, Atom b) {
    VmCore& core = *st.core;
    switch (op) {
        case IntOp::kLShift: return shiftLeftAtoms(core, a, b);
        case IntOp::kRShift: return shiftRightAtoms(core, a, b);
        case IntOp::kURShift: return unsignedShiftRightAtoms(core, a, b);
        case IntOp::kAnd: return bitwiseAtoms(core, BitwiseOp::kAnd, a, b);
        case IntOp::kOr: return bitwiseAtoms(core, BitwiseOp::kOr, a, b);
        case IntOp::kXor: return bitwiseAtoms(core, BitwiseOp::kXor, a, b);
        case IntOp::kAddI: return int32ArithmeticAtoms(core, Int32ArithmeticOp::kAdd, a, b);
        case IntOp::kSubtractI: return int32ArithmeticAtoms(core, Int32ArithmeticOp::kSubtract, a, b);
        case IntOp::kMultiplyI: return int32ArithmeticAtoms(core, Int32ArithmeticOp::kMultiply, a, b);
    }
    // Reached only by a value of op that has no case above; a new IntOp needs its own case, or its
    // result is undefined.
    return kUndefinedAtom;
}

Atom signExtend(MethodState& st, SignExtendWidth width, Atom a) { return signExtendAtom(*st.core, width, a); }
// Returns an Atom because the comparison has a third answer in ECMAScript, undefined when an
// operand is NaN. A caller that derives a >= b from a < b must not read undefined as false, or NaN
// >= 1 would come out true.
Atom lessThan(MethodState& st, Atom a, Atom b) { return lessThanAtoms(*st.core, a, b); }
bool equals(MethodState& st, Atom a, Atom b) { return equalAtoms(*st.core, a, b); }
bool strictEquals(MethodState& st, Atom a, Atom b) { return strictlyEqualAtoms(*st.core, a, b); }
int64_t switchIndex(MethodState& st, Atom value) { return switchCaseIndex(*st.core, value); }

// ---- Global memory ----------------------------------------------------------------------------------------------

Atom load(MethodState& st, MemoryAccess access, Atom address) { return loadGlobalMemory(st.env, *st.core, access, address); }
// The value comes before the address, so the two Atoms are easily swapped in a call, and the
// compiler would not notice.
void store(MethodState& st, MemoryAccess access, Atom value, Atom address) {
    storeGlobalMemory(st.env, *st.core, access, value, address);
}

// ---- Control ----------------------------------------------------------------------------------------------------

void throwValue(MethodState& st, Atom value) { aotThrow(st.frame, value); }

// The URI is a constant of the pool, named by its index; setDefaultXmlNamespaceLate takes one
// computed at run time, which can be any value.
void setDefaultXmlNamespace(MethodState& st, uint32_t uriIndex) {
    aotSetDefaultXmlNamespace(st.frame, st.pool()->getString(uriIndex));
}

void setDefaultXmlNamespaceLate(MethodState& st, Atom uri) { aotSetDefaultXmlNamespaceLate(st.frame, uri); }

}  // namespace vexcore::aot
