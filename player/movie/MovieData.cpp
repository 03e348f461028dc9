/*
 * Collects arriving bytes in one block, copying them in place while they fit and moving everything
 * to a larger block when they don't. The object holds one reference to its current block, and
 * replaceBlock gives it up whenever the block changes or the object dies.
 */
#include "player/movie/MovieData.h"

#include <cstring>
#include <limits>
#include <new>

namespace lumio {

namespace {

void freeOwnedBytes(void* owner) { delete[] static_cast<uint8_t*>(owner); }

}  // namespace

MovieData::~MovieData() { replaceBlock(nullptr); }

void MovieData::replaceBlock(DataBlock* block) {
    if (block_ != nullptr) block_->release();
    block_ = block;
}

bool MovieData::append(const uint8_t* data, int32_t length) {
    if (failed_) return false;
    if (length <= 0) return true;
    const int64_t need = int64_t{received_} + length;
    if (need <= capacity_) {
        std::memcpy(const_cast<uint8_t*>(block_->data()) + received_, data, static_cast<std::size_t>(length));
        received_ = static_cast<int32_t>(need);
        return true;
    }
    // The first 100 bytes allocate 2165 and set a capacity of 2149. The sum is 64-bit and checked
    // against the int32_t range, so the narrowing casts below can't overflow.
    const int64_t allocation = need + kGrowthRoom + kSpareBytes;
    uint8_t* grown = allocation > std::numeric_limits<int32_t>::max()
                         ? nullptr
                         : new (std::nothrow) uint8_t[static_cast<std::size_t>(allocation)];
    if (grown == nullptr) {
        failed_ = true;
        return false;
    }
    // The old bytes must be copied before setOwnedBlock releases the block that holds them.
    if (received_ > 0) std::memcpy(grown, block_->data(), static_cast<std::size_t>(received_));
    std::memcpy(grown + received_, data, static_cast<std::size_t>(length));
    const int32_t kept = received_;
    setOwnedBlock(grown, static_cast<int32_t>(need + kGrowthRoom));
    received_ = kept + length;
    capacity_ = static_cast<int32_t>(need + kGrowthRoom);
    return true;
}

void MovieData::setOwnedBlock(uint8_t* data, int32_t length) {
    if (length < 0) return;
    replaceBlock(DataBlock::create(data, length, &freeOwnedBytes, data));
}

// A failure outlasts this call: append still refuses data afterwards.
void MovieData::freeBlockData() {
    replaceBlock(nullptr);
    received_ = 0;
    capacity_ = 0;
}

const char* MovieData::text() {
    if (block_ == nullptr || capacity_ == 0) return "";
    auto* bytes = const_cast<uint8_t*>(block_->data());
    // Stays inside the allocation even when received_ equals capacity_, thanks to the spare bytes.
    bytes[received_] = 0;
    return reinterpret_cast<const char*>(bytes);
}

}  // namespace lumio
