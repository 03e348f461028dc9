/*
 * Maps whole pages for a movie's bytes and gives the same range back on destruction.
 */
#include "player/movie/MovieBuffer.h"

#include <algorithm>

#include "platform/os/VirtualMemory.h"

namespace lumio {

MovieBuffer* MovieBuffer::create(int64_t declaredLength, int64_t limit) {
    const int64_t capacity = std::max<int64_t>(0, std::min(declaredLength, limit));
    const int64_t page = static_cast<int64_t>(platform::systemPageSize());
    // Rounds up to whole pages: with 4096-byte pages, a capacity of 4080 plus 17 spare bytes is
    // 4097 and maps 8192.
    const int64_t mapped = (capacity + kSpareBytes + page - 1) / page * page;
    // Anonymous pages cost memory only once written; untouched ones read as zero.
    void* address = platform::mapDataPages(static_cast<size_t>(mapped));
    if (address == nullptr) return nullptr;
    return new MovieBuffer(static_cast<uint8_t*>(address), capacity, mapped);
}

MovieBuffer::~MovieBuffer() { static_cast<void>(platform::releasePages(data_, static_cast<size_t>(mappedBytes_))); }

}  // namespace lumio
