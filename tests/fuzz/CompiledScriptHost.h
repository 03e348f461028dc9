// The host of fuzz targets that run compiled script: lsrun's core with the engine's blocks, then a
// library's compiled block and the target's own compiled entry block, loaded once for the process
// (again only after the heap ran out of memory). The entry is a public static method of a class of the
// last block, called with each input as a new ByteArray.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "vm/aot/AotBlock.h"
#include "vm/core/Atom.h"

namespace vexcore {
class Toplevel;
}

namespace lumio::fuzz {

// What the target does with the entry's result, while the core still holds it.
using CompiledEntryResult = std::function<void(vexcore::Toplevel& toplevel, vexcore::Atom result)>;

// Calls className.method(bytes) with blocks loaded (compiled blocks, in order; one list of blocks for the
// process); a script error the entry lets out ends the input without a result. False when the blocks did
// not load or the entry threw.
bool callCompiledEntry(const std::vector<const vexcore::aot::CompiledBlock*>& blocks, std::string_view className,
                       std::string_view method, const uint8_t* data, std::size_t size, const CompiledEntryResult& result);

}  // namespace lumio::fuzz
