#include "player/movie/DataBlock.h"

namespace lumio {

DataBlock* DataBlock::create(const uint8_t* data, int32_t length, FreeFunction freeData) {
    return new DataBlock(data, length < 0 ? kUnbounded : length, freeData);
}

void DataBlock::release() {
    if (--count_ > 0) return;
    if (freeData_ != nullptr) freeData_(data_, length_);
    delete this;
}

}  // namespace lumio
