#include "vm/core/BlockByteReader.h"

namespace vexcore {

uint32_t BlockByteReader::u32() {
    // Seven bits per byte, low group first; the fifth byte gives bits 28..31 from its low four bits.
    uint32_t value = 0;
    for (int32_t shift = 0; shift < 35; shift += 7) {
        const uint8_t byte = u8();
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0 || shift == 28) break;
    }
    return value;
}

}  // namespace vexcore
