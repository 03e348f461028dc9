#pragma once

#include <cstdint>

namespace lumio {

class ScriptObject;

// What the data records of a shared object use of it: its legacy script object (whose member "data"
// holds the shared data), its data version, its flag word and its has-changes flag. The shared-object
// layer owns the object, frames the records and sends or stores them.
struct SharedObjectFields {
    // The object keeps no per-member sync state: full records carry sync bytes of 0 and reading them
    // never marks the object changed.
    static constexpr uint32_t kNoSyncState = 0x4;

    ScriptObject* scriptObject = nullptr;
    uint32_t dataVersion = 0;
    uint32_t flags = 0;
    uint8_t hasChanges = 0;
};

}  // namespace lumio
