// The native methods of Dictionary.
#include "builtin_glue.h"
#include "vm/containers/DictionaryObject.h"

namespace vexcore {

void Dictionary_init(MethodEnv* /*env*/, DictionaryObject* self, bool weakKeys) { self->init(weakKeys); }

}  // namespace vexcore
