#include "vm/core/DomainManager.h"

#include <unordered_set>

#include "vm/core/BlockEnv.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/NameTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

// Whether a multiname can name a global definition at all.
[[nodiscard]] bool isLookupName(const Multiname& name) {
    return !name.isAttribute() && !name.isRuntimeNamespace() && !name.isRuntimeName() && name.name() != nullptr;
}

// Tries find with each namespace of name: the one definition found, null, or ambiguous when two differ.
template <typename T, typename Find>
[[nodiscard]] T* findByMultiname(const Multiname& name, T* ambiguous, Find&& find) {
    if (!isLookupName(name)) return nullptr;
    T* result = nullptr;
    for (int32_t i = 0; i < name.namespaceCount(); ++i) {
        const Namespace* ns = name.getNamespace(i);
        if (ns == nullptr) continue;
        T* found = find(ns);
        if (found == nullptr) continue;
        if (result != nullptr && result != found) return ambiguous;
        result = found;
    }
    return result;
}

}  // namespace

Domain* DomainManager::domainOf(const PoolObject* pool) { return dynamic_cast<Domain*>(pool->domain()); }

// ---- Classes ----------------------------------------------------------------------------------------------

Traits* DomainManager::findClass(PoolObject* pool, const String* name, const Namespace* ns, bool cache) {
    // A caching lookup is the block's own: cache, domain chain, own table, remembered.
    if (cache) return pool->lookupClass(const_cast<String*>(name), const_cast<Namespace*>(ns));
    Traits* found = nullptr;
    if (Domain* domain = domainOf(pool)) {
        found = domain->findClass(name, ns, false);
    } else if (pool->domain() != nullptr) {
        found = pool->domain()->findClass(name, ns);
    }
    return found != nullptr ? found : pool->findOwnClass(name, ns);
}

Traits* DomainManager::findClassByMultiname(PoolObject* pool, const Multiname& name) {
    return findByMultiname<Traits>(name, PoolObject::kAmbiguousTraits,
                                   [&](const Namespace* ns) { return findClass(pool, name.name(), ns, true); });
}

Traits* DomainManager::findClassByName(PoolObject* pool, const String* name) {
    for (uint32_t i = 0; i < pool->classCount(); ++i) {
        Traits* classTraits = pool->getClass(i);
        Traits* instance = classTraits != nullptr ? classTraits->instanceTraits() : nullptr;
        if (instance != nullptr && instance->name() == name) return instance;
    }
    return nullptr;
}

void DomainManager::defineClassInDomain(PoolObject* pool, String* name, Namespace* ns, Traits* traits) {
    Domain* domain = domainOf(pool);
    if (domain == nullptr) {
        pool->addClassDefinition(name, ns, traits);
        return;
    }
    if (domain->findClass(name, ns, false) == nullptr) domain->addClass(name, ns, traits);
}

void DomainManager::defineClassInBlock(PoolObject* pool, String* name, Namespace* ns, Traits* traits) {
    pool->addPoolClassDefinition(name, ns, traits);
}

// ---- Scripts ----------------------------------------------------------------------------------------------

MethodInfo* DomainManager::findScript(PoolObject* pool, const String* name, const Namespace* ns, bool cache) {
    // A caching lookup is the block's own: cache, domain chain, own table, remembered.
    if (cache) return pool->lookupScript(const_cast<String*>(name), const_cast<Namespace*>(ns));
    MethodInfo* found = nullptr;
    if (Domain* domain = domainOf(pool)) {
        found = domain->findScript(name, ns, false);
    } else if (pool->domain() != nullptr) {
        found = pool->domain()->findScript(name, ns);
    }
    return found != nullptr ? found : pool->findOwnScript(name, ns);
}

MethodInfo* DomainManager::findScriptByMultiname(PoolObject* pool, const Multiname& name) {
    return findByMultiname<MethodInfo>(name, kAmbiguousScript,
                                       [&](const Namespace* ns) { return findScript(pool, name.name(), ns, true); });
}

MethodInfo* DomainManager::defineScript(PoolObject* pool, String* name, Namespace* ns, MethodInfo* script) {
    return pool->addScriptDefinition(name, ns, script);
}

// ---- Script environments ----------------------------------------------------------------------------------

namespace {

// The environment of script in the first base of env that has one: a base's entry wins over the
// domain's own (publishScripts keeps a domain from entering a script its bases have). The script's
// pool need not be in the chain: a compiled block's script records belong to the first pool made of
// it, wherever that was loaded.
ScriptEnv* baseScriptEnv(DomainEnv* env, const MethodInfo* script) {
    for (int32_t i = 1; i < env->chainLength(); ++i) {
        if (ScriptEnv* found = env->chainAt(i)->scriptEnv(script)) return found;
    }
    return nullptr;
}

}  // namespace

ScriptEnv* DomainManager::scriptEnvFor(DomainEnv* env, MethodInfo* script) {
    if (ScriptEnv* own = env->scriptEnv(script)) return own;
    ScriptEnv* found = baseScriptEnv(env, script);
    if (found != nullptr) env->setScriptEnv(script, found);
    return found;
}

ScriptEnv* DomainManager::envOfScript(DomainEnv* env, MethodInfo* script) {
    if (script == nullptr) return nullptr;
    if (script == kAmbiguousScript) return kAmbiguousScriptEnv;
    return scriptEnvFor(env, script);
}

ScriptEnv* DomainManager::lookupScriptDefinition(BlockEnv* blockEnv, const Multiname& name) {
    return envOfScript(blockEnv->domainEnv(), findScriptByMultiname(blockEnv->pool(), name));
}

ScriptEnv* DomainManager::lookupScriptDefinition(DomainEnv* env, const Multiname& name) {
    Domain* domain = env->domain();
    MethodInfo* script = findByMultiname<MethodInfo>(
        name, kAmbiguousScript, [&](const Namespace* ns) { return domain->findScript(name.name(), ns, true); });
    return envOfScript(env, script);
}

ScriptEnv* DomainManager::lookupScriptDefinition(BlockEnv* blockEnv, const String* name, const Namespace* ns) {
    return envOfScript(blockEnv->domainEnv(), findScript(blockEnv->pool(), name, ns, true));
}

void DomainManager::addScripts(BlockEnv* blockEnv, std::span<const std::pair<MethodInfo*, ScriptEnv*>> scriptEnvs) {
    // 1. The block's own definitions join its domain, where the other blocks of the domain (and of
    //    the domains based on it) find them; a name the domain chain defines already keeps its
    //    first definition.
    PoolObject* pool = blockEnv->pool();
    Domain* domain = blockEnv->domainEnv()->domain();
    const NameTable* own = pool->namedScripts();
    for (int32_t i = own->nextIndex(0); i != 0; i = own->nextIndex(i)) {
        const NameTable::Entry& entry = own->entryAt(i);
        if (domain->findScript(entry.name, entry.ns, false) == nullptr) {
            domain->addScript(entry.name, entry.ns, reinterpret_cast<MethodInfo*>(entry.value.get()));
        }
    }
    // 2. The environments.
    publishScripts(blockEnv, scriptEnvs);
}

void DomainManager::publishScripts(BlockEnv* blockEnv,
                                   std::span<const std::pair<MethodInfo*, ScriptEnv*>> scriptEnvs) {
    // 1. The scripts registered as definitions: the domain's own table, and the block's own scripts.
    PoolObject* pool = blockEnv->pool();
    DomainEnv* env = blockEnv->domainEnv();
    std::unordered_set<const MethodInfo*> registered;
    const NameTable* const tables[] = {pool->namedScripts(), env->domain()->namedScripts()};
    for (const NameTable* table : tables) {
        for (int32_t i = table->nextIndex(0); i != 0; i = table->nextIndex(i)) {
            registered.insert(reinterpret_cast<const MethodInfo*>(table->entryAt(i).value.get()));
        }
    }
    // 2. Each new environment of such a script enters the domain environment's map, unless a base
    //    environment has one for the same script: a block bound to compiled code gives every domain
    //    it is loaded into the same script records, and, as for names, the base's definition stays
    //    the one found below it.
    for (const auto& [script, scriptEnv] : scriptEnvs) {
        if (registered.contains(script) && baseScriptEnv(env, script) == nullptr) env->setScriptEnv(script, scriptEnv);
    }
}

}  // namespace vexcore
