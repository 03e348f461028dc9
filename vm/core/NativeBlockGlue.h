#pragma once

#include <cstdint>

#include "vm/core/BlockNativeTables.h"
#include "vm/core/CompiledBlockRecord.h"

namespace vexcore {

// Everything the VM needs to load one block that was glued into the program: its bytes (in the
// record), its native method and class tables and the counts BlockBindings is made with. The glue
// generator writes one per block, reached through `vexcore::glue::<block>Glue()`; the vm library never
// names a glue library, hosts hand the descriptor in.
struct NativeBlockGlue {
    const char* name;
    // blockBytes and blockLength set; no compiled methods.
    const CompiledBlockRecord* record;
    // Ends with an entry whose method id is -1.
    const NativeMethodEntry* methods;
    // Ends with an entry whose class id is -1.
    const NativeClassEntry* classes;
    uint32_t methodCount;
    uint32_t classCount;
    // Null-terminated, or null: the URIs whose public names are versioned.
    const char* const* versionedUris;
};

}  // namespace vexcore
