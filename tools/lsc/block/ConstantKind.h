#pragma once

// The kind byte shared by namespace entries, multiname entries and constant values: the block
// format's one table, as the compiler's block code names it.

#include "vm/format/BlockFormat.h"

namespace lsc::block {

using vexcore::ConstantKind;
using vexcore::constantKindName;
using vexcore::hasRuntimeName;
using vexcore::hasRuntimeNamespace;
using vexcore::isAttributeName;
using vexcore::isMultinameKind;
using vexcore::isNamespaceKind;
using vexcore::isValueKind;

}  // namespace lsc::block
