#pragma once

// Writes <block>_classids.h: one constant per class of the block, its index in the block's class
// list (for the builtin block, the builtin class id), and the count.

#include <ostream>

#include "tools/lsgluegen/generator/NativeBlockModel.h"

namespace lsgluegen {

void writeClassIds(const NativeBlockModel& model, std::ostream& out);

}  // namespace lsgluegen
