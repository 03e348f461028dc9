/*
 * Builds a vector type's name in a text buffer from its element type, then interns it so that
 * equal names yield the same string.
 */
#include "vm/core/VectorSpecialisationName.h"

#include <cstdint>

#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The index of ns in the namespace table of pool, or -1.
int32_t namespaceIndex(const PoolObject* pool, const Namespace* ns) {
    // An element without a pool gets -1, which goes into the name like any other index.
    if (pool == nullptr) return -1;
    for (uint32_t i = 0; i < pool->namespaceCount(); ++i) {
        if (pool->getNamespace(i) == ns) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

String* vectorSpecialisationName(VmCore* core, const Traits* element) {
    TextBuilder text(core);
    text.write("Vector.<");
    const Namespace* ns = element->ns();
    if (ns != nullptr && ns->kind() == Namespace::kPrivate) {
        // The index separates same-named elements whose private namespaces are different entries
        // of one pool's table.
        text.write("_PrivateNS_");
        text.writeInt(namespaceIndex(element->pool(), ns));
    }
    Multiname::writeQualified(text, ns, element->name(), false, false);
    text.write(">");
    return core->internString(text.toString());
}

}  // namespace vexcore
