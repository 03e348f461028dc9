// Name lookup along the scope chain and the lazy initialisation of the script that defines a name.
#include "vm/core/MethodEnv.h"

#include "vm/core/DomainManager.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

namespace {

// Whether type declares name (a null type declares nothing).
[[nodiscard]] bool binds(InterpreterToplevel* toplevel, Traits* type, const Multiname* name) {
    return type != nullptr && toplevel->getBinding(type, name) != kNoBinding;
}

// Whether object or one of its delegates has name, declared or dynamic.
[[nodiscard]] bool chainHas(InterpreterToplevel* toplevel, ScriptObject* object, const Multiname* name) {
    for (; object != nullptr; object = object->delegate()) {
        if (binds(toplevel, object->traits(), name) || object->hasMultinameProperty(name)) return true;
    }
    return false;
}

// A name that no script can define: no local name, or no namespace at all.
[[nodiscard]] bool isUndefinable(const Multiname* name) {
    const bool noName = name->name() == nullptr && !name->isRuntimeName();
    const bool noNamespace = !name->isRuntimeNamespace() && !name->hasNamespaceSet() && name->singleNamespace() == nullptr;
    return noName || noNamespace;
}

}  // namespace

Atom MethodEnv::findproperty(ScopeChain* outer, Atom* scopeBase, int32_t scopeDepth, const Multiname* name,
                             bool strict, Atom* withBase) {
    if (outer == nullptr) outer = scope_;
    const Atom found = findInScopes(outer, scopeBase, scopeDepth, name, withBase);
    if (found != kNullObjectAtom) return found;
    return findBeyondScopes(outer, scopeBase, scopeDepth, name, strict);
}

Atom MethodEnv::findInScopes(ScopeChain* outer, Atom* scopeBase, int32_t scopeDepth, const Multiname* name,
                             Atom* withBase, ScopePlace* place) {
    InterpreterToplevel* top = interpreterToplevel();
    Atom* entry = scopeBase + scopeDepth - 1;
    const auto foundAt = [&](ScopePlace::Kind kind, int32_t position, Atom value) {
        if (place != nullptr) *place = ScopePlace{kind, position};
        return value;
    };
    // 1. The frame's scopes down to the lowest `with` scope, each searched dynamically.
    if (withBase != nullptr) {
        for (; entry >= withBase; --entry) {
            if (searchWithScope(*entry, name) != kNullObjectAtom) {
                return foundAt(ScopePlace::Kind::kFrame, static_cast<int32_t>(entry - scopeBase), *entry);
            }
        }
    }
    // 2. The remaining frame scopes above entry 0, by their traits.
    for (; entry > scopeBase; --entry) {
        if (!isNullOrUndefinedAtom(*entry) && binds(top, top->toTraits(*entry), name)) {
            return foundAt(ScopePlace::Kind::kFrame, static_cast<int32_t>(entry - scopeBase), *entry);
        }
    }
    // 3. Frame entry 0 when it is not the global object: by the type the captured scope types
    //    declare for the scope the method pushes itself, else by its traits.
    const int32_t outerSize = outer->size();
    if (outerSize > 0 && scopeDepth > 0 && !isNullOrUndefinedAtom(scopeBase[0])) {
        ScopeTypeList* types = outer->types();
        Traits* declared = types->fullSize() > outerSize ? types->type(outerSize) : nullptr;
        if (declared == nullptr) declared = top->toTraits(scopeBase[0]);
        if (binds(top, declared, name)) return foundAt(ScopePlace::Kind::kFrame, 0, scopeBase[0]);
    }
    // 4. The captured scopes from the innermost down to entry 1.
    ScopeTypeList* outerTypes = outer->types();
    for (int32_t i = outerSize - 1; i > 0; --i) {
        const Atom value = outer->scope(i);
        if (isNullOrUndefinedAtom(value)) continue;
        if (outerTypes->isWith(i)) {
            if (searchWithScope(value, name) != kNullObjectAtom) return foundAt(ScopePlace::Kind::kCaptured, i, value);
            continue;
        }
        Traits* declared = outerTypes->type(i);
        if (binds(top, declared != nullptr ? declared : top->toTraits(value), name)) {
            return foundAt(ScopePlace::Kind::kCaptured, i, value);
        }
    }
    return kNullObjectAtom;
}

Atom MethodEnv::findBeyondScopes(ScopeChain* outer, Atom* scopeBase, int32_t scopeDepth, const Multiname* name,
                                 bool strict) {
    // 5. The global object, then the scripts of the domain.
    InterpreterToplevel* top = interpreterToplevel();
    Atom global = kUndefinedAtom;
    if (outer->size() > 0) {
        global = outer->scope(0);
    } else if (scopeDepth > 0) {
        global = scopeBase[0];
    }
    if (name->isAttribute() || isNullOrUndefinedAtom(global)) {
        if (strict) top->throwReferenceError(ErrorId::UndefinedVariable, name);
        return kUndefinedAtom;
    }
    const Atom found = findGlobalProperty(global, name);
    if (found != kNullObjectAtom) return found;
    if (strict) top->throwReferenceError(ErrorId::UndefinedVariable, name);
    return global;
}

Atom MethodEnv::searchWithScope(Atom scopeValue, const Multiname* name) {
    if (isNullOrUndefinedAtom(scopeValue)) return kNullObjectAtom;
    InterpreterToplevel* top = interpreterToplevel();
    if (isObjectAtom(scopeValue)) return chainHas(top, atomObject(scopeValue), name) ? scopeValue : kNullObjectAtom;
    // A primitive: its own traits, then its prototype chain.
    if (binds(top, top->toTraits(scopeValue), name)) return scopeValue;
    return chainHas(top, top->toPrototype(scopeValue), name) ? scopeValue : kNullObjectAtom;
}

Atom MethodEnv::findGlobalProperty(Atom global, const Multiname* name) {
    // 1. Names that nothing can define.
    if (isUndefinable(name)) return kNullObjectAtom;
    // 2. The script that defines it, initialised on first use.
    InterpreterToplevel* top = interpreterToplevel();
    ScriptEnv* script = DomainManager::lookupScriptDefinition(blockEnv(), *name);
    if (script == DomainManager::kAmbiguousScriptEnv) top->throwReferenceError(ErrorId::AmbiguousBinding, name);
    if (script != nullptr) return script->initGlobal()->toAtom();
    // 3. A dynamic property of the global object or its delegates.
    ScriptObject* object = isObjectAtom(global) ? atomObject(global) : top->toPrototype(global);
    for (; object != nullptr; object = object->delegate()) {
        if (object->hasMultinameProperty(name)) return global;
    }
    return kNullObjectAtom;
}

ScriptObject* MethodEnv::finddef(const Multiname* name) {
    InterpreterToplevel* top = interpreterToplevel();
    ScriptEnv* script = DomainManager::lookupScriptDefinition(blockEnv(), *name);
    if (script == DomainManager::kAmbiguousScriptEnv) top->throwReferenceError(ErrorId::AmbiguousBinding, name);
    if (script == nullptr) top->throwReferenceError(ErrorId::UndefinedVariable, name);
    return script->initGlobal();
}

}  // namespace vexcore
