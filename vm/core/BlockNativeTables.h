#pragma once

#include <cstdint>

namespace vexcore {

class ClassClosure;

// One entry of a block's native method table (the glue generator writes these); a table ends with an
// entry whose method id is -1.
struct NativeMethodEntry {
    // Function address, or (when the adjustment is odd) the offset of a virtual operation slot.
    uintptr_t handler;
    intptr_t adjustment;
    // Unpacks script arguments and calls the handler.
    uintptr_t argumentThunk;
    int32_t methodId;
    int32_t padding;
};

// One entry of a block's native class table; a table ends with an entry whose class id is -1.
struct NativeClassEntry {
    // Makes the class object.
    uintptr_t createClass;
    int32_t classId;
    uint16_t classSize;         // 0: the defaults
    uint16_t classSlotsOffset;
    uint16_t instanceSize;      // 0: derived from the base
    uint16_t instanceSlotsOffset;
    uint8_t classTraitsFlags;   // bits 0..2 go to flag bits 5..7 of the class traits
    uint8_t instanceFlag7;      // bit 0 goes to flag bit 7 of the instance traits
    uint8_t instanceFlag8;      // bit 0 goes to flag bit 8 of the instance traits
    uint8_t padding;
};

// What binding hands to a compiled method: the invoker through which the VM calls compiled code.
struct CompiledCodeInfo {
    uintptr_t zero[2];
    uintptr_t invoker;
};

}  // namespace vexcore
