#pragma once

// Writes <block>_classids.h: the block's classes in class id order (a class's id is its index in
// the block's class list; for the builtin block, the builtin class id), as an X-macro list that
// native code expands into its own tables, and as one constant per class with the count.

#include <ostream>
#include <string>

#include "tools/lsgluegen/generator/NativeBlockModel.h"

namespace lsgluegen {

// LUMIO_<BLOCK>_CLASSES, the block name in upper case: the name of the block's X-macro list.
[[nodiscard]] std::string classListMacroName(const std::string& blockName);

void writeClassIds(const NativeBlockModel& model, std::ostream& out);

}  // namespace lsgluegen
