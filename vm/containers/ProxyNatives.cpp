// The native methods of Proxy.
#include "builtin_glue.h"
#include "vm/containers/ProxyObject.h"

namespace vexcore {

bool Proxy_proxy_isAttribute(MethodEnv* /*env*/, ProxyObject* /*self*/, Atom name) {
    return ProxyObject::isAttribute(name);
}

}  // namespace vexcore
