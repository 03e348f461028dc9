#include "vm/core/BlockNameCaches.h"

#include "vm/core/ScopeChain.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

using ScopeSearchEntry = BlockEnvScopeSearchCache::Entry;

// Whether a search under the chain may be remembered: no `with` scope and a declared type for every
// captured scope it reads, so that the chain's types alone decide what it reads there.
[[nodiscard]] bool hasRememberableTypes(const ScopeChain* outer) {
    const ScopeTypeList* types = outer->types();
    for (int32_t i = 1; i < outer->size(); ++i) {
        if (types->isWith(i) || types->type(i) == nullptr) return false;
    }
    return true;
}

}  // namespace

BlockEnvBindingCache::Entry BlockNameCaches::lookUpBinding(InterpreterToplevel* toplevel, uint32_t index, DispatchTable* vtable,
                                                           Multiname& scratch) const {
    Traits* traits = vtable->traits();
    // A subclass of the class a remembered binding holds in has the same binding.
    if (traits != nullptr) {
        if (const BlockEnvBindingCache::Entry* inherited = bindings_->findInherited(index - 1, traits)) {
            return *bindings_->rememberInherited(index - 1, traits, inherited);
        }
    }
    const Multiname* name = nameOf(index, scratch);
    const Binding binding = toplevel->getBinding(traits, name);
    if (traits == nullptr) return BlockEnvBindingCache::Entry{nullptr, nullptr, binding, 0, nullptr};
    return *bindings_->remember(index - 1, traits, binding, inheritedDeclarer(toplevel, traits, name, binding));
}

Traits* BlockNameCaches::inheritedDeclarer(InterpreterToplevel* toplevel, Traits* traits, const Multiname* name,
                                           Binding binding) {
    const BindingKind kind = bindingKind(binding);
    if (name->hasNamespaceSet() || traits->kind() != TraitsKind::kInstance ||
        (kind != BindingKind::kMethod && kind != BindingKind::kVar && kind != BindingKind::kConst)) {
        return nullptr;
    }
    Traits* declarer = traits;
    while (Traits* base = declarer->base()) {
        if (toplevel->getBinding(base, name) != binding) break;
        declarer = base;
    }
    return declarer;
}

void BlockNameCaches::noteGlobalSlot(uint32_t index, ScriptObject* definition) const {
    if (definitions_->get(index - 1) != definition) return;
    const BlockEnvBindingCache::Entry* entry = bindings_->findForObject(index - 1, definition->vtable()->traits());
    if (entry == nullptr) return;
    if (isSlotPlaced(entry->slotDescriptor)) {
        definitions_->noteSlot(index - 1, entry->slotDescriptor);
    } else if (!isSlotBinding(entry->binding)) {
        definitions_->noteSlot(index - 1, BlockEnvDefinitionCache::kNoSlotNoted);
    }
}

void BlockNameCaches::rememberCallee(uint32_t index, Atom receiver, MethodEnv* callee) const {
    if (!isObjectAtom(receiver)) return;
    ScriptObject* object = atomObject(receiver);
    const TraitsKind kind = object->traits()->kind();
    if (kind != TraitsKind::kScript && kind != TraitsKind::kClass) return;
    // Only a global object or class made in this very block environment (not one the block
    // environment another toplevel keeps for the same pool made): the environment of its table's
    // initialiser, the script or class initialiser, runs under the block environment that made it,
    // whose own call cache tells it apart.
    const MethodEnv* init = object->vtable()->init();
    if (init == nullptr || init->blockEnv()->callCache() != calls_) return;
    // A global object only while its script still holds it: one given up after its initialiser threw
    // (the cache was emptied then) must not be remembered again by a later call on it. A script's
    // table has the script's environment as its initialiser (the one table a script's globals share).
    if (kind == TraitsKind::kScript && static_cast<const ScriptEnv*>(init)->global() != object) return;
    calls_->remember(index - 1, object, callee);
}

Atom BlockNameCaches::constructProperty(InterpreterToplevel* toplevel, uint32_t index, int32_t argc, Atom* args,
                                        Multiname& scratch) const {
    ScriptObject* constructor = constructorOf(toplevel, index, args[0], scratch);
    if (constructor == nullptr) {
        return toplevel->constructprop(nameOf(index, scratch), argc, args, vtableOf(toplevel, args[0]));
    }
    args[0] = constructor->toAtom();
    return constructor->construct(argc, args);
}

ScriptObject* BlockNameCaches::constructorOf(InterpreterToplevel* toplevel, uint32_t index, Atom receiver,
                                             Multiname& scratch) const {
    DispatchTable* vtable = vtableOf(toplevel, receiver);
    if (bindingKind(bindingOf(toplevel, index, vtable, scratch).binding) == BindingKind::kMethod) return nullptr;
    // Any other binding names the constructor as a read of the name does.
    const Atom constructor = getProperty(toplevel, index, receiver, scratch);
    if (!isObjectAtom(constructor)) toplevel->throwTypeError(ErrorId::ConstructOfNonFunction);
    return atomObject(constructor);
}

const ScopeSearchEntry* BlockNameCaches::rememberedSearch(InterpreterToplevel* toplevel, const ScopeChain* outer,
                                                          uint32_t index, const Atom* scopes, int32_t depth) const {
    const ScopeSearchEntry* pair = scopeSearches_->pairFor(index);
    for (const ScopeSearchEntry* entry = pair; entry != pair + 2; ++entry) {
        if (entry->index != index || entry->depth != depth || entry->outerTypes != outer->types()) continue;
        bool sameTraits = true;
        for (int32_t k = 0; k < depth && sameTraits; ++k) {
            sameTraits = frameScopeTraits(toplevel, outer, scopes, k) == entry->frameTraits[k];
        }
        if (!sameTraits) continue;
        return holdsEveryScope(outer, scopes, depth) ? entry : nullptr;
    }
    return nullptr;
}

ScriptObject* BlockNameCaches::answerOf(const ScopeSearchEntry& entry, uint32_t index, const ScopeChain* outer,
                                        const Atom* scopes) const {
    if (entry.found.kind == ScopePlace::Kind::kNone) return definitions_->get(index - 1);
    const Atom value = entry.found.kind == ScopePlace::Kind::kFrame ? scopes[entry.found.position]
                                                                    : outer->scope(entry.found.position);
    // A primitive scope value (read by its class's traits) is left to the full search.
    return isObjectAtom(value) ? atomObject(value) : nullptr;
}

ScriptObject* BlockNameCaches::rememberedScopeSearch(InterpreterToplevel* toplevel, MethodEnv* env, uint32_t index,
                                                    const Atom* scopes, int32_t depth, bool inWith) const {
    const ScopeChain* outer = env->scope();
    if (inWith || index - 1 >= cachedCount_ || outer == nullptr) return nullptr;
    const ScopeSearchEntry* entry = rememberedSearch(toplevel, outer, index, scopes, depth);
    return entry != nullptr ? answerOf(*entry, index, outer, scopes) : nullptr;
}

bool BlockNameCaches::frameScopesMatch(const BlockEnvNameSiteCache::Entry& entry, const Atom* scopes, int32_t depth) {
    for (int32_t k = 0; k < depth; ++k) {
        const Atom value = scopes[k];
        if (isNullOrUndefinedAtom(value)) {
            if (entry.frameTraits[k] != nullptr) return false;
        } else if (k != 0 || !entry.firstScopeDeclared) {
            if (!isObjectAtom(value) || atomObject(value)->traits() != entry.frameTraits[k]) return false;
        }
    }
    return true;
}

ScriptObject* BlockNameCaches::rememberedScopeSearchAt(InterpreterToplevel* toplevel, MethodEnv* env, const uint8_t* site,
                                                      uint32_t index, const Atom* scopes, int32_t depth) const {
    const ScopeChain* outer = env->scope();
    if (index - 1 >= cachedCount_ || outer == nullptr) return nullptr;
    const ScopeSearchEntry* search = rememberedSearch(toplevel, outer, index, scopes, depth);
    if (search == nullptr) return nullptr;
    ScriptObject* definition = answerOf(*search, index, outer, scopes);
    // The instruction remembers a definition only: a scope found differs from frame to frame.
    if (definition == nullptr || search->found.kind != ScopePlace::Kind::kNone ||
        depth > BlockEnvNameSiteCache::Entry::kFrameScopes) {
        return definition;
    }
    // The facts the remembered search was checked against, as the instruction's entry checks them; a
    // frame scope of a primitive value (read by its class's traits) is left to the remembered search.
    Traits* frameTraits[BlockEnvNameSiteCache::Entry::kFrameScopes] = {};
    for (int32_t k = 0; k < depth; ++k) {
        const Atom value = scopes[k];
        if (!isNullOrUndefinedAtom(value) && !isObjectAtom(value)) return definition;
        frameTraits[k] = frameScopeTraits(toplevel, outer, scopes, k);
    }
    const bool firstScopeDeclared = depth > 0 && !isNullOrUndefinedAtom(scopes[0]) &&
                                    declaredFirstScopeType(outer) != nullptr;
    // The name's placed slot in the definition, as the binding cache holds it (the instruction's
    // earlier runs read the name there).
    const BlockEnvBindingCache::Entry* binding = bindings_->find(index - 1, definition->vtable()->traits());
    const uint32_t slotDescriptor =
        binding != nullptr && isSlotPlaced(binding->slotDescriptor) ? binding->slotDescriptor : 0;
    sites_->remember(site, outer->types(), firstScopeDeclared, depth, frameTraits, definition, slotDescriptor);
    return definition;
}

Atom BlockNameCaches::searchScopes(MethodEnv* env, uint32_t index, bool strict, bool global, Atom* scopes,
                                   int32_t depth, Atom* withBase, Multiname& scratch) const {
    ScopeChain* outer = env->scope();
    const bool rememberable = !global && withBase == nullptr && outer != nullptr &&
                              depth <= ScopeSearchEntry::kFrameScopes && index - 1 < cachedCount_ &&
                              InterpreterOps::isDefinableGlobalName(names_->at(index));
    if (!rememberable) {
        const Atom found = env->findproperty(outer, scopes, depth, nameOf(index, scratch), strict, withBase);
        if (global) InterpreterOps::rememberGlobalDefinition(env, definitions_, index, scratch, found);
        return found;
    }
    const Multiname* name = nameOf(index, scratch);
    ScopePlace place;
    const Atom inScopes = env->findInScopes(outer, scopes, depth, name, nullptr, &place);
    if (inScopes != kNullObjectAtom) {
        rememberSearch(env, index, outer, scopes, depth, place);
        return inScopes;
    }
    const Atom found = env->findBeyondScopes(outer, scopes, depth, name, strict);
    InterpreterOps::rememberGlobalDefinition(env, definitions_, index, scratch, found);
    ScriptObject* definition = definitions_->get(index - 1);
    if (definition != nullptr && definition->toAtom() == found) rememberSearch(env, index, outer, scopes, depth, place);
    return found;
}

void BlockNameCaches::rememberSearch(MethodEnv* env, uint32_t index, const ScopeChain* outer, const Atom* scopes,
                                     int32_t depth, ScopePlace found) const {
    if (!hasRememberableTypes(outer) || !holdsEveryScope(outer, scopes, depth)) return;
    Traits* frameTraits[ScopeSearchEntry::kFrameScopes] = {};
    for (int32_t k = 0; k < depth; ++k) frameTraits[k] = frameScopeTraits(env->interpreterToplevel(), outer, scopes, k);
    scopeSearches_->remember(index, outer->types(), depth, frameTraits, found);
}

}  // namespace vexcore
