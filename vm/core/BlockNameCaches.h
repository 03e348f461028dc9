#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvBindingCache.h"
#include "vm/core/BlockEnvCallCache.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/BlockEnvNameSiteCache.h"
#include "vm/core/BlockEnvScopeSearchCache.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/PlacedSlotAccess.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StoredMultinameArray.h"

namespace vexcore {

// Property access and scope lookup by pool name index through the caches a block environment keeps
// for its own pool: for every complete name (no run-time parts) the binding it had in the receiver
// traits it was last looked up in, with a slot's place and type, the global definitions that
// script-level code resolved, and the method last called by the name on a global object or class of
// the block. The interpreter and compiled code both read and write properties and search scopes
// through here, with the same fast paths and the same results; only the interpreter remembers calls
// by name (cachedCallee, rememberCallee).
//
// A value made per running method (a few words). Each operation that needs the name's fields for a
// full lookup copies them into the caller's scratch name; the fast paths never do. The inlining is
// left to the compiler except for readCachedSlot, writeCachedSlot and setProperty, which it would
// keep out of line in the interpreter's dispatch function; forcing the others in there made its
// other instructions slower (register pressure).
class BlockNameCaches {
public:
    // The caches of blockEnv apply to code of pool only when blockEnv was made for that pool.
    BlockNameCaches(BlockEnv* blockEnv, PoolObject* pool) : BlockNameCaches(blockEnv, pool, blockEnv->pool() == pool) {}

    // The pool's names, decoded once.
    [[nodiscard]] StoredMultinameArray* names() const { return names_; }
    // Name index copied into scratch.
    Multiname* nameOf(uint32_t index, Multiname& scratch) const {
        names_->at(index).copyTo(scratch);
        return &scratch;
    }

    // Whether pool name index is complete (no run-time parts) and kept by the caches.
    [[nodiscard]] bool isCachedName(uint32_t index) const {
        return Multiname::isComplete(names_->at(index).flags()) && index - 1 < cachedCount_;
    }
    // isCachedName for a name index known to be complete (a getlex's, which the verifier admits so):
    // the index test alone, without a read of the name.
    [[nodiscard]] bool keepsCompleteName(uint32_t index) const { return index - 1 < cachedCount_; }

    // The dispatch table of a value (primitives: their class's instance table; TypeError #1009 or
    // #1010 for null and undefined).
    [[nodiscard]] static DispatchTable* vtableOf(InterpreterToplevel* toplevel, Atom value) {
        return isObjectAtom(value) ? atomObject(value)->vtable() : toplevel->toVTable(value);
    }

    // ---- Cached names only (isCachedName(index)) -------------------------------------------------------

    // The binding of name index in vtable's traits (with a slot's place and type), remembered for the
    // next lookup of the name in the same traits.
    [[nodiscard]] BlockEnvBindingCache::Entry bindingOf(InterpreterToplevel* toplevel, uint32_t index, DispatchTable* vtable,
                                                        Multiname& scratch) const {
        if (const BlockEnvBindingCache::Entry* entry = bindings_->find(index - 1, vtable->traits())) return *entry;
        return lookUpBinding(toplevel, index, vtable, scratch);
    }

    // The value of pool name index on object when the cache holds it as a placed slot of the object's
    // traits (the common read of a declared property), read at once; false otherwise (getProperty
    // answers for a cached name). Any name index may be asked: only complete names are ever
    // remembered, and only slot bindings carry a placed descriptor. Small enough to be inlined into
    // the interpreter's loop.
    // (numberBox: see readPlacedSlot.)
    template <typename NumberBox>
    [[gnu::always_inline]] bool readCachedSlot(uint32_t index, Atom object, Atom& value, NumberBox&& numberBox) const {
        if (index - 1 >= cachedCount_ || !isObjectAtom(object)) return false;
        ScriptObject* holder = atomObject(object);
        const BlockEnvBindingCache::Entry* entry = bindings_->findForObject(index - 1, holder->vtable()->traits());
        if (entry == nullptr || !isSlotPlaced(entry->slotDescriptor)) return false;
        value = readPlacedSlot(holder, entry->slotDescriptor, numberBox);
        return true;
    }
    // Name index on object set to value when the cache holds it as a placed variable slot of the
    // object's traits (the common write of a declared property); false, with nothing written,
    // otherwise (setProperty answers for a cached name). Any name index may be asked, as above.
    [[gnu::always_inline]] bool writeCachedSlot(uint32_t index, Atom object, Atom value) const {
        if (index - 1 >= cachedCount_ || !isObjectAtom(object)) return false;
        ScriptObject* holder = atomObject(object);
        const BlockEnvBindingCache::Entry* entry = bindings_->findForObject(index - 1, holder->vtable()->traits());
        if (entry == nullptr || !isSlotPlaced(entry->slotDescriptor) || bindingKind(entry->binding) != BindingKind::kVar) {
            return false;
        }
        writePlacedSlot(holder, entry->slotDescriptor, entry->slotType, value);
        return true;
    }

    // The value of pool name index on object when object is a plain Object (an instance of Object
    // itself), the cache holds for Object that it binds nothing of the name, and the name is a plain
    // public one: the dynamic property of that name on the object or its delegates, as getProperty
    // reads it, without copying the name (the common read of a parsed or literal object's field);
    // false otherwise. Any name index may be asked, as above.
    [[gnu::always_inline]] bool readPlainObjectProperty(uint32_t index, Atom object, Atom& value) const {
        if (index - 1 >= cachedCount_ || !isObjectAtom(object)) return false;
        ScriptObject* holder = atomObject(object);
        const Traits* traits = holder->vtable()->traits();
        if (traits->builtinType() != BuiltinType::kObject) return false;
        const BlockEnvBindingCache::Entry* entry = bindings_->findForObject(index - 1, traits);
        if (entry == nullptr || bindingKind(entry->binding) != BindingKind::kNone) return false;
        const StoredMultiname& name = names_->at(index);
        if (!isPlainPublic(name)) return false;
        value = holder->getDynamicKeyProperty(ScriptObject::keyForName(holder->core(), stringAtom(name.name())));
        return true;
    }

    // The method name index calls on receiver when the caches hold it: remembered for that very object
    // (a script's global object or a class, see BlockEnvCallCache: the call of a package-level
    // function or a static method, at the cost of one comparison), or as a method of the receiver's
    // traits (the common call of a declared method); null otherwise (callPropertyUnlessMethod answers
    // for a cached name). Any name index may be asked, as above: an empty entry holds no binding, so a
    // match of null traits is no method, and an empty remembered call holds no method.
    [[gnu::always_inline]] MethodEnv* cachedCallee(uint32_t index, Atom receiver) const {
        if (index - 1 >= cachedCount_) return nullptr;
        if (MethodEnv* remembered = calls_->find(index - 1, receiver)) return remembered;
        if (!isObjectAtom(receiver)) return nullptr;
        DispatchTable* vtable = atomObject(receiver)->vtable();
        const BlockEnvBindingCache::Entry* entry = bindings_->findForObject(index - 1, vtable->traits());
        if (entry == nullptr || bindingKind(entry->binding) != BindingKind::kMethod) return nullptr;
        return vtable->methodEnv(bindingIndex(entry->binding));
    }
    // Remembers callee, the method the complete name index calls on receiver, for cachedCallee when
    // receiver is a global object or a class made in this very block environment (see
    // BlockEnvCallCache); any other receiver is left to the binding cache.
    void rememberCallee(uint32_t index, Atom receiver, MethodEnv* callee) const;

    // Whether a scope search goes straight to the domain's definitions: script-level code with only
    // its global object on the scope stack (depth scopes, none of them a `with` scope).
    [[nodiscard]] static bool searchesDefinitionsOnly(bool scriptLevel, int32_t depth, bool inWith) {
        return scriptLevel && depth == 1 && !inWith;
    }
    // The object a search of the scope stack scopes[0 .. depth) and env's captured chain, none of them
    // a `with` scope, finds name index in, when it ran under the same types and traits before (see
    // BlockEnvScopeSearchCache): the scope at the position it found the name at then, or the global
    // object remembered as defining the name when it found it in no scope; null otherwise. Any name
    // index may be asked, as for rememberedGlobal.
    [[nodiscard]] ScriptObject* rememberedScopeSearch(InterpreterToplevel* toplevel, MethodEnv* env, uint32_t index,
                                                      const Atom* scopes, int32_t depth, bool inWith) const;
    // The entry of the name-reading instruction whose operands start at site for
    // complete name index in a method whose environment env captured scopes, when the search it
    // remembers (see BlockEnvNameSiteCache) holds for the frame's scopes[0 .. depth), none of them a
    // `with` scope, and the block's definition of the name is still the one it found: the answer of
    // rememberedScopeSearch for a name found in no scope, with the name's slot in it. Null otherwise.
    // Inline: a class method's read of a package constant runs it every time.
    [[nodiscard, gnu::always_inline]] const BlockEnvNameSiteCache::Entry* rememberedSite(const MethodEnv* env,
                                                                                        const uint8_t* site,
                                                                                        uint32_t index,
                                                                                        const Atom* scopes,
                                                                                        int32_t depth) const {
        const BlockEnvNameSiteCache::Entry& entry = sites_->entryFor(site);
        const ScopeChain* outer = env->scope();
        if (entry.site != site || entry.depth != depth || entry.outerTypes != outer->types()) return nullptr;
        // The common frame: a method's receiver alone, read by its declared type.
        if (entry.receiverScopeOnly) {
            if (isNullOrUndefinedAtom(scopes[0])) return nullptr;
        } else if (!frameScopesMatch(entry, scopes, depth)) {
            return nullptr;
        }
        if (!outer->holdsEveryScope() || definitions_->get(index - 1) != entry.definition) return nullptr;
        return &entry;
    }
    // rememberedScopeSearch for such an instruction (site, env, scopes and depth as above), which
    // remembers an answer among the definitions for the instruction's next run.
    [[nodiscard]] ScriptObject* rememberedScopeSearchAt(InterpreterToplevel* toplevel, MethodEnv* env,
                                                        const uint8_t* site,
                                                        uint32_t index, const Atom* scopes, int32_t depth) const;

    // The global object remembered as defining name index when a scope search goes straight to the
    // domain's definitions (searchesDefinitionsOnly), null otherwise or when none is: the answer of
    // that search. The block remembers definitions for complete names a script can define only (the
    // names of findDefinition are such names too), and drops them when the domain's definitions
    // change. Any name index may be asked, as above: a name with run-time parts is never remembered,
    // so an answer never leaves its run-time parts on the caller's stack.
    [[gnu::always_inline]] ScriptObject* rememberedGlobal(uint32_t index, bool scriptLevel, int32_t depth,
                                                          bool inWith) const {
        if (!searchesDefinitionsOnly(scriptLevel, depth, inWith)) return nullptr;
        return rememberedDefinition(index);
    }
    // The global object remembered as defining name index, for code whose search the verifier found
    // goes straight to the domain's definitions; null when none is (any name index may be asked).
    [[gnu::always_inline]] ScriptObject* rememberedDefinition(uint32_t index) const {
        if (index - 1 >= cachedCount_) return nullptr;
        return definitions_->get(index - 1);
    }

    // The note of the place of name index in the global object rememberedGlobal answered for it (see
    // BlockEnvDefinitionCache::notedSlot): a placed slot's descriptor, read at once.
    [[nodiscard, gnu::always_inline]] uint32_t notedGlobalSlot(uint32_t index) const {
        return definitions_->notedSlot(index - 1);
    }
    // Notes where a read of name index found it in definition, the global object rememberedGlobal
    // answered for it: the placed slot the binding cache holds for the object's traits, or that the
    // name binds no slot there. Nothing is noted while the cache holds no placed slot for a slot (the
    // read that fills it comes first), or when the block remembers another object for the name now (a
    // getter that ran a script may have moved the definitions).
    void noteGlobalSlot(uint32_t index, ScriptObject* definition) const;

    // The global object of the script that defines name index (the name of a global definition,
    // looked up through env's domains), remembered for the next use when the name is complete.
    [[nodiscard]] ScriptObject* findDefinition(MethodEnv* env, uint32_t index, Multiname& scratch) const {
        if (index - 1 < cachedCount_) {
            if (ScriptObject* definition = definitions_->get(index - 1)) return definition;
        }
        ScriptObject* definition = env->finddef(nameOf(index, scratch));
        if (isCachedName(index)) definitions_->set(index - 1, definition);
        return definition;
    }

    // The value of name index on object; a slot is read at once, a getter called at once, a method
    // read as a value is its closure, and an object's dynamic property comes without a second lookup
    // of the name's binding.
    [[nodiscard]] Atom getProperty(InterpreterToplevel* toplevel, uint32_t index, Atom object, Multiname& scratch) const {
        DispatchTable* vtable = vtableOf(toplevel, object);
        const BlockEnvBindingCache::Entry found = bindingOf(toplevel, index, vtable, scratch);
        if (hasGetter(found.binding)) {
            Atom argv[1] = {object};
            return vtable->methodEnv(getterIndex(found.binding))->invoke(0, argv);
        }
        if (isObjectAtom(object)) {
            ScriptObject* holder = atomObject(object);
            if (isSlotBinding(found.binding)) {
                return isSlotPlaced(found.slotDescriptor) ? readPlacedSlot(holder, found.slotDescriptor)
                                                          : holder->getSlotAtom(bindingIndex(found.binding));
            }
            if (bindingKind(found.binding) == BindingKind::kNone) {
                return holder->getMultinameProperty(nameOf(index, scratch));
            }
            // XML and XMLList read their public names as their children (Toplevel::getproperty).
            const BuiltinType kind = vtable->traits()->builtinType();
            if (bindingKind(found.binding) == BindingKind::kMethod && kind != BuiltinType::kXML &&
                kind != BuiltinType::kXMLList) {
                return toplevel->newMethodClosure(vtable->methodEnv(bindingIndex(found.binding)), object);
            }
        }
        return toplevel->getproperty(object, nameOf(index, scratch), vtable);
    }

    // Name index on object set to value; a variable slot is written at once, a setter called at once,
    // and an object's dynamic property without a second lookup of the name's binding.
    [[gnu::always_inline]] void setProperty(InterpreterToplevel* toplevel, uint32_t index, Atom object, Atom value,
                                            Multiname& scratch) const {
        DispatchTable* vtable = vtableOf(toplevel, object);
        const BlockEnvBindingCache::Entry found = bindingOf(toplevel, index, vtable, scratch);
        if (hasSetter(found.binding)) {
            Atom argv[2] = {object, value};
            (void)vtable->methodEnv(setterIndex(found.binding))->invoke(1, argv);
            return;
        }
        if (isObjectAtom(object)) {
            ScriptObject* holder = atomObject(object);
            if (bindingKind(found.binding) == BindingKind::kVar) {
                if (isSlotPlaced(found.slotDescriptor)) {
                    writePlacedSlot(holder, found.slotDescriptor, found.slotType, value);
                } else {
                    holder->setSlotAtom(bindingIndex(found.binding), value);
                }
                return;
            }
            if (bindingKind(found.binding) == BindingKind::kNone) {
                holder->setMultinameProperty(nameOf(index, scratch), value);
                return;
            }
        }
        toplevel->setproperty(object, nameOf(index, scratch), value, vtable);
    }

    // The call of name index on args[0] with args[1 .. argc]; a method is invoked at once.
    [[nodiscard]] Atom callProperty(InterpreterToplevel* toplevel, uint32_t index, int32_t argc, Atom* args,
                                    Multiname& scratch) const {
        MethodEnv* method;
        const Atom result = callPropertyUnlessMethod(toplevel, index, argc, args, scratch, method);
        return method != nullptr ? method->invoke(argc, args) : result;
    }

    // The same, except that a method is not called: its environment is answered in method for the
    // caller to invoke (or to run inside its own loop); anything else bound to the name is called and
    // method set to null.
    [[nodiscard]] Atom callPropertyUnlessMethod(InterpreterToplevel* toplevel, uint32_t index, int32_t argc,
                                                Atom* args, Multiname& scratch, MethodEnv*& method) const {
        const Atom receiver = args[0];
        DispatchTable* vtable = vtableOf(toplevel, receiver);
        const Binding binding = bindingOf(toplevel, index, vtable, scratch).binding;
        if (bindingKind(binding) == BindingKind::kMethod) {
            method = vtable->methodEnv(bindingIndex(binding));
            return kUndefinedAtom;
        }
        method = nullptr;
        return toplevel->callpropertyWithBinding(receiver, nameOf(index, scratch), argc, args, vtable, binding);
    }

    // new on the value of name index on args[0] (usually a class in a slot) with args[1 .. argc]; a
    // method refuses (TypeError #1064), a value that is no object too (TypeError #1007).
    [[nodiscard]] Atom constructProperty(InterpreterToplevel* toplevel, uint32_t index, int32_t argc, Atom* args,
                                         Multiname& scratch) const;
    // The object such a new constructs, read as a read of the name reads it (TypeError #1007 when it
    // is no object); null when the name is bound to a method (constructProperty answers for it).
    [[nodiscard]] ScriptObject* constructorOf(InterpreterToplevel* toplevel, uint32_t index, Atom receiver,
                                              Multiname& scratch) const;

    // The scope search for name index over scopes[0 .. depth) (withBase: the lowest `with` scope, or
    // null), then env's captured scopes and the global definitions. A script-level method (no
    // captured scopes) with only its global object on the scope stack goes straight to the domain's
    // definitions, whose answers the block remembers (rememberedGlobal).
    [[nodiscard]] Atom findProperty(MethodEnv* env, uint32_t index, bool strict, bool scriptLevel, Atom* scopes,
                                    int32_t depth, Atom* withBase, Multiname& scratch) const {
        if (ScriptObject* definition = rememberedGlobal(index, scriptLevel, depth, withBase != nullptr)) {
            return objectAtom(definition);
        }
        if (ScriptObject* definition =
                rememberedScopeSearch(env->interpreterToplevel(), env, index, scopes, depth, withBase != nullptr)) {
            return objectAtom(definition);
        }
        return findUnrememberedProperty(env, index, strict, scriptLevel, scopes, depth, withBase, scratch);
    }
    // The same search when rememberedGlobal was asked first and answered null (the interpreter tries
    // it before it knows whether the name is complete).
    [[nodiscard]] Atom findUnrememberedProperty(MethodEnv* env, uint32_t index, bool strict, bool scriptLevel,
                                                Atom* scopes, int32_t depth, Atom* withBase, Multiname& scratch) const {
        const bool global = searchesDefinitionsOnly(scriptLevel, depth, withBase != nullptr) &&
                            InterpreterOps::isDefinableGlobalName(names_->at(index));
        return searchScopes(env, index, strict, global, scopes, depth, withBase, scratch);
    }

private:
    // Whether the frame's scopes[0 .. depth) are read as entry's search read them.
    [[nodiscard]] static bool frameScopesMatch(const BlockEnvNameSiteCache::Entry& entry, const Atom* scopes,
                                               int32_t depth);
    // The traits the scope search reads for frame scope k of scopes[0 .. depth) under the captured
    // chain outer (MethodEnv::findInScopes): null for a scope it skips (null or undefined, or entry 0
    // when nothing was captured: the global object), the type the chain declares for entry 0 when it
    // declares one, else the value's own traits.
    [[nodiscard, gnu::always_inline]] static Traits* frameScopeTraits(InterpreterToplevel* toplevel,
                                                                     const ScopeChain* outer, const Atom* scopes,
                                                                     int32_t k) {
        const Atom value = scopes[k];
        if (isNullOrUndefinedAtom(value)) return nullptr;
        if (k == 0) {
            if (Traits* declared = declaredFirstScopeType(outer)) return declared;
            if (outer->size() == 0) return nullptr;
        }
        return isObjectAtom(value) ? atomObject(value)->traits() : toplevel->toTraits(value);
    }
    // The type the chain outer declares for the frame's first scope, null when it declares none (or
    // captured nothing).
    [[nodiscard, gnu::always_inline]] static Traits* declaredFirstScopeType(const ScopeChain* outer) {
        const int32_t outerSize = outer->size();
        if (outerSize == 0) return nullptr;
        const ScopeTypeList* types = outer->types();
        return types->fullSize() > outerSize ? types->type(outerSize) : nullptr;
    }
    // Whether every captured scope but the global object holds a value, and the search reaches a
    // global object: a remembered search holds for the chain's values only then (the search skips a
    // missing scope, and answers without the domain's scripts when the global object is missing).
    [[nodiscard, gnu::always_inline]] static bool holdsEveryScope(const ScopeChain* outer, const Atom* scopes,
                                                                 int32_t depth) {
        if (outer->size() > 0) return outer->holdsEveryScope();
        return depth > 0 && !isNullOrUndefinedAtom(scopes[0]);
    }

    BlockNameCaches(BlockEnv* blockEnv, PoolObject* pool, bool applies)
        : names_(applies ? blockEnv->names() : pool->storedMultinames()), definitions_(blockEnv->definitionCache()),
          bindings_(blockEnv->bindingCache()), calls_(blockEnv->callCache()),
          scopeSearches_(blockEnv->scopeSearchCache()), sites_(blockEnv->nameSiteCache()),
          cachedCount_(applies ? bindings_->count() : 0) {}

    // The misses of bindingOf and findProperty: the full lookup, then remembered.
    BlockEnvBindingCache::Entry lookUpBinding(InterpreterToplevel* toplevel, uint32_t index, DispatchTable* vtable,
                                              Multiname& scratch) const;
    // The topmost base class of the instance traits that has the same binding of name, when the
    // binding holds for every class extending it (see BlockEnvBindingCacheEntry::declarer); null when
    // it does not (a name of a namespace set, an accessor, traits of another kind).
    [[nodiscard]] static Traits* inheritedDeclarer(InterpreterToplevel* toplevel, Traits* traits, const Multiname* name,
                                                   Binding binding);
    // The entry of a search for name index remembered under outer's types and the traits of
    // scopes[0 .. depth) (outer not null), when the scopes hold the values the search reads; null
    // otherwise.
    [[nodiscard]] const BlockEnvScopeSearchCache::Entry* rememberedSearch(InterpreterToplevel* toplevel,
                                                                          const ScopeChain* outer, uint32_t index,
                                                                          const Atom* scopes, int32_t depth) const;
    // What entry answers for name index under outer and scopes: the scope at the place it found the
    // name (null for a primitive value), else the block's remembered definition.
    [[nodiscard]] ScriptObject* answerOf(const BlockEnvScopeSearchCache::Entry& entry, uint32_t index,
                                         const ScopeChain* outer, const Atom* scopes) const;
    // Remembers that the search for name index under outer and scopes[0 .. depth) found it at found,
    // when the chain's types and values let the same types and traits answer it again.
    void rememberSearch(MethodEnv* env, uint32_t index, const ScopeChain* outer, const Atom* scopes, int32_t depth,
                        ScopePlace found) const;
    // global: the search may end among the domain's definitions, whose answer is remembered.
    Atom searchScopes(MethodEnv* env, uint32_t index, bool strict, bool global, Atom* scopes, int32_t depth,
                      Atom* withBase, Multiname& scratch) const;

    StoredMultinameArray* names_;
    BlockEnvDefinitionCache* definitions_;
    BlockEnvBindingCache* bindings_;
    BlockEnvCallCache* calls_;
    BlockEnvScopeSearchCache* scopeSearches_;
    BlockEnvNameSiteCache* sites_;
    // The names the binding cache keeps: its entry count where the caches apply, 0 where they do not
    // (so that one bound test answers both).
    uint32_t cachedCount_;
};

}  // namespace vexcore
