#pragma once

namespace vexcore {

class MethodInfo;
class Namespace;
class String;
class Traits;

// The class and script definitions a block is loaded into, as the block loader needs them: lookups
// through the domain chain and additions to the domain itself. The domains of the runtime implement
// it; the pool adds its own cache and private tables on top (PoolObject::lookupClass).
class BlockDomain {
public:
    virtual ~BlockDomain() = default;

    // The class the domain chain defines under (name, namespace), or null.
    [[nodiscard]] virtual Traits* findClass(const String* name, const Namespace* ns) = 0;
    virtual void addClass(String* name, Namespace* ns, Traits* traits) = 0;
    // The script initialiser that defines (name, namespace) in the domain chain, or null.
    [[nodiscard]] virtual MethodInfo* findScript(const String* name, const Namespace* ns) = 0;
    virtual void addScript(String* name, Namespace* ns, MethodInfo* scriptInit) = 0;
    // The collected object holding this domain, which pools that load into it keep alive; null for a
    // domain that lives outside the collected heap.
    [[nodiscard]] virtual const void* collectedObject() const { return nullptr; }
};

}  // namespace vexcore
