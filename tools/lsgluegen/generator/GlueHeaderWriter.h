#pragma once

// Writes <block>_glue.h: the prototypes of a block's handlers and class-creation procedures and
// the accessor of its glue descriptor. The text does not depend on which handlers are written, so
// writing one does not rebuild every file that includes the header.

#include <ostream>

#include "tools/lsgluegen/generator/NativeBlockModel.h"

namespace lsgluegen {

void writeGlueHeader(const NativeBlockModel& model, std::ostream& out);

// "int32_t String_LS3_indexOf(MethodEnv* env, String* self, String* s, double i)"
[[nodiscard]] std::string handlerPrototype(const NativeMethod& method);

}  // namespace lsgluegen
