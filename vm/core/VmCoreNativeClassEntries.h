#pragma once

#include <unordered_map>
#include <vector>

#include "vm/core/VmCore.h"

namespace vexcore {

// The native class entries of the blocks parsed with bindings: per pool, one entry (or null) per class
// index. Kept out of VmCore.h so that the core's users do not parse the hash map.
struct VmCore::NativeClassEntries {
    std::unordered_map<const PoolObject*, std::vector<const NativeClassEntry*>> byPool;
};

}  // namespace vexcore
