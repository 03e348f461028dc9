#include "base/containers/SortedIdArray.h"

#include "vm/bytearray/ByteArrayCookies.h"

namespace lumio {

SortedIdArray::SortedIdArray(std::span<const int32_t> sortedIds)
    : length_(static_cast<int32_t>(sortedIds.size())),
      lengthCheck_(static_cast<uint32_t>(length_) ^ vexcore::byteArrayCookie32()),
      ids_(sortedIds.begin(), sortedIds.end()) {}

int32_t SortedIdArray::verifiedLength() const {
    if ((static_cast<uint32_t>(length_) ^ vexcore::byteArrayCookie32()) != lengthCheck_) vexcore::fatalCorruptionStop();
    return length_;
}

int32_t SortedIdArray::find(int32_t id) const {
    int32_t low = 0;
    int32_t high = verifiedLength() - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        if (ids_[middle] == id) return middle;
        if (ids_[middle] < id) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return ~low;
}

}  // namespace lumio
