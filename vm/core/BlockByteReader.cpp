#include "vm/core/BlockByteReader.h"

#include "vm/format/VarInt.h"

namespace vexcore {

uint32_t BlockByteReader::u32() {
    // A fifth byte ends the value whatever its continuation bit; its low four bits give bits 28..31.
    if (bytesLeft() == 0) corrupt();
    const VarIntRead read = readVarInt(start_ + position_, start_ + length_);
    if (read.status == VarIntStatus::kTruncated) corrupt();
    position_ += static_cast<uint32_t>(read.length);
    return read.u32();
}

}  // namespace vexcore
