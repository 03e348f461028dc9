/*
 * Looks through a block's namespaces for the first public one with the sampler's URI, and lets
 * that one alone decide the answer.
 */
#include "vm/sampler/SamplerClients.h"

#include "vm/core/MethodInfo.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

bool usesSamplerInterface(VmCore& core, PoolObject& pool) {
    for (uint32_t i = 0; i < pool.namespaceCount(); ++i) {
        Namespace* ns = pool.getNamespace(i);
        if (ns == nullptr || ns->kind() != Namespace::kPublic || ns->uri() == nullptr || !ns->uri()->equalsLatin1("lumio.sampler")) {
            continue;
        }
        // The block that defines the interface is not one of its users.
        const MethodInfo* definition = pool.lookupScript(core.internConstantStringLatin1("startSampling"), ns);
        // Naming the namespace is not enough: a null definition, where startSampling resolves to
        // nothing, also answers false.
        return definition != nullptr && definition->pool() != &pool;
    }
    return false;
}

}  // namespace vexcore
