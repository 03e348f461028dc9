// The natives of Namespace: its two getters.
#include "builtin_glue.h"
#include "vm/core/Namespace.h"

namespace vexcore {

// The prefix: undefined, the empty string or an interned string.
Atom Namespace_get_prefix(MethodEnv* /*env*/, Namespace* self) {
    const Atom prefix = self->prefix();
    return isStringAtom(prefix) ? prefix : kUndefinedAtom;
}

String* Namespace_get_uri(MethodEnv* /*env*/, Namespace* self) { return self->uri(); }

}  // namespace vexcore
