// The natives of RegExp: the flag getters, lastIndex, exec and test's match. The script half adds
// test, toString and the prototype functions.
#include "builtin_glue.h"
#include "vm/builtins/RegExpObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

String* RegExp_get_source(MethodEnv*, RegExpObject* self) { return self->source(); }
bool RegExp_get_global(MethodEnv*, RegExpObject* self) { return self->flags().global; }
bool RegExp_get_ignoreCase(MethodEnv*, RegExpObject* self) { return self->flags().ignoreCase(); }
bool RegExp_get_multiline(MethodEnv*, RegExpObject* self) { return self->flags().multiline(); }
bool RegExp_get_dotall(MethodEnv*, RegExpObject* self) { return self->flags().dotall(); }
bool RegExp_get_extended(MethodEnv*, RegExpObject* self) { return self->flags().extended(); }

int32_t RegExp_get_lastIndex(MethodEnv*, RegExpObject* self) { return self->lastIndex(); }
void RegExp_set_lastIndex(MethodEnv*, RegExpObject* self, int32_t index) { self->setLastIndex(index); }

Atom RegExp_LS3_exec(MethodEnv*, RegExpObject* self, String* subject) { return self->exec(subject); }
bool RegExp__test(MethodEnv*, RegExpObject* self, String* subject) { return self->test(subject); }

}  // namespace vexcore
