#pragma once

// What lsaotc generates for one bytecode block, beside the compiled functions: the block's
// compiled-block record (bytes, digest, one code address per method index) and the thunk through
// which the VM calls each compiled method, and the way a host loads such a block.

#include <cstdint>

#include "vm/core/BlockNativeTables.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/NativeBlockGlue.h"

namespace vexcore {
class PoolObject;
}

namespace vexcore::aot {

struct CompiledBlock {
    const char* name;
    const vexcore::CompiledBlockRecord* record;
    // One thunk address per method index (0 where the method has no compiled code).
    const uintptr_t* thunks;
    // The loading descriptor: the record, and the block's native tables when it has natives.
    vexcore::NativeBlockGlue glue;
};

// Native tables of a block without natives.
extern const vexcore::NativeMethodEntry kNoNativeMethods[];
extern const vexcore::NativeClassEntry kNoNativeClasses[];

// Gives every method of pool that the block compiled its code and thunk, and the entries through
// which the VM calls it (the bridge's, except that the receiver always travels as its Atom). Call
// after the block is parsed and before any of its code runs.
void bindCompiledMethods(vexcore::PoolObject* pool, const CompiledBlock& block);

}  // namespace vexcore::aot
