#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace vexcore {

class BlockEnv;
class Domain;
class DomainEnv;
class MethodInfo;
class Multiname;
class Namespace;
class PoolObject;
class ScriptEnv;
class String;
class Traits;

// The lookups of global definitions through a block, its domain chain and the domain environments,
// and the registrations that never override a definition the chain already holds. A lookup answers
// the definition, null when there is none, or the ambiguity marker when a namespace set finds two
// different definitions; lookups never throw (callers turn null into ReferenceError #1065 and the
// marker into #1008).
//
// Block-level steps: the block's cache, then the domain chain (Domain::findClass / findScript, base
// domains first), then the block's own table.
class DomainManager {
public:
    static inline MethodInfo* const kAmbiguousScript = reinterpret_cast<MethodInfo*>(~uintptr_t{0});
    static inline ScriptEnv* const kAmbiguousScriptEnv = reinterpret_cast<ScriptEnv*>(~uintptr_t{0});

    // ---- Classes ----------------------------------------------------------------------------------------

    [[nodiscard]] static Traits* findClass(PoolObject* pool, const String* name, const Namespace* ns, bool cache);
    // Null for attribute and run-time names and names without a local name or namespace;
    // PoolObject::kAmbiguousTraits when two namespaces give two classes.
    [[nodiscard]] static Traits* findClassByMultiname(PoolObject* pool, const Multiname& name);
    // The first class of the block with that local name, in any namespace.
    [[nodiscard]] static Traits* findClassByName(PoolObject* pool, const String* name);
    // Adds to the pool's domain unless its chain finds (name, ns) already (searched without caching).
    static void defineClassInDomain(PoolObject* pool, String* name, Namespace* ns, Traits* traits);
    // Adds to the block's own table unless the block's lookup finds (name, ns) already.
    static void defineClassInBlock(PoolObject* pool, String* name, Namespace* ns, Traits* traits);

    // ---- Scripts ----------------------------------------------------------------------------------------

    [[nodiscard]] static MethodInfo* findScript(PoolObject* pool, const String* name, const Namespace* ns, bool cache);
    // As findClassByMultiname, with kAmbiguousScript.
    [[nodiscard]] static MethodInfo* findScriptByMultiname(PoolObject* pool, const Multiname& name);
    // Registers (name, ns) as defined by script, in the domain's or the block's tables as the
    // namespace decides; answers the existing definition (not replaced) or null.
    static MethodInfo* defineScript(PoolObject* pool, String* name, Namespace* ns, MethodInfo* script);

    // ---- Script environments ----------------------------------------------------------------------------

    // The environment of script seen from env: env's own map, else the first environment after it in
    // its chain that has one (that entry is then copied into env's map); null when none has one.
    [[nodiscard]] static ScriptEnv* scriptEnvFor(DomainEnv* env, MethodInfo* script);
    // The environment of the script defining a global name, through the block and its domain chain
    // (kAmbiguousScriptEnv when ambiguous).
    [[nodiscard]] static ScriptEnv* lookupScriptDefinition(BlockEnv* blockEnv, const Multiname& name);
    // The same through a domain environment's domain chain alone.
    [[nodiscard]] static ScriptEnv* lookupScriptDefinition(DomainEnv* env, const Multiname& name);
    // By qualified name through a block environment.
    [[nodiscard]] static ScriptEnv* lookupScriptDefinition(BlockEnv* blockEnv, const String* name, const Namespace* ns);

    // Makes the block's own script definitions visible in its domain (unless the domain chain defines
    // the name already), then publishes the environments (below). Run when a block is prepared.
    static void addScripts(BlockEnv* blockEnv, std::span<const std::pair<MethodInfo*, ScriptEnv*>> scriptEnvs);
    // Enters into the block's domain environment each new script environment whose script is a
    // registered definition (in the domain's own script table or in the block's) and has no
    // environment in a base of the domain environment.
    static void publishScripts(BlockEnv* blockEnv, std::span<const std::pair<MethodInfo*, ScriptEnv*>> scriptEnvs);

private:
    // The pool's domain when it is a chained domain, else null.
    [[nodiscard]] static Domain* domainOf(const PoolObject* pool);
    [[nodiscard]] static ScriptEnv* envOfScript(DomainEnv* env, MethodInfo* script);
};

}  // namespace vexcore
