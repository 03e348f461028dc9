/*
 * Starts each block at one reference and, on the last release, frees the owner before the block
 * deletes itself.
 */
#include "player/movie/DataBlock.h"

namespace lumio {

DataBlock* DataBlock::create(const uint8_t* data, int32_t length, FreeOwner freeOwner, void* owner) {
    return new DataBlock(data, length < 0 ? kUnbounded : length, freeOwner, owner);
}

void DataBlock::release() {
    if (--count_ > 0) return;
    if (freeOwner_ != nullptr) freeOwner_(owner_);
    delete this;
}

}  // namespace lumio
