#pragma once

#include "vm/bytearray/ByteArrayStorage.h"
#include "vm/bytearray/FixedHeapRef.h"

namespace vexcore {

// What a worker message carries for a ByteArray: the storage itself when the array is shareable
// (both sides then see the same bytes), else a storage holding a private copy.
struct ByteArrayTransfer {
    FixedHeapRef<ByteArrayStorage> storage;
    bool shared = false;
};

}  // namespace vexcore
