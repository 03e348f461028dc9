#include "platform/gc/DeadBlockMap.h"

#include <cstring>

#include "platform/gc/SystemAlloc.h"

namespace pelgc {

namespace {

// A collector whose pages spread over more than 4 GB of addresses keeps no map: clearing it at every
// sweep would cost more than the header reads it saves.
constexpr uintptr_t kMostPages = uintptr_t{1} << 20;

}  // namespace

DeadBlockMap::~DeadBlockMap() {
    if (view_.words_ != nullptr) systemFree(view_.words_);
}

void DeadBlockMap::begin(uintptr_t lowest, uintptr_t highest) {
    clear();
    if (highest <= lowest) return;
    const uintptr_t pages = (highest - lowest) >> GCHeap::kPageShift;
    if (pages > kMostPages) return;
    const std::size_t words = (pages + kBitsPerWord - 1) / kBitsPerWord;
    if (words > capacityWords_) {
        auto* grown = static_cast<uint64_t*>(systemAlloc(words * sizeof(uint64_t), kSystemAllocCanFail));
        if (grown == nullptr) return;
        if (view_.words_ != nullptr) systemFree(view_.words_);
        view_.words_ = grown;
        capacityWords_ = words;
    }
    std::memset(view_.words_, 0, words * sizeof(uint64_t));
    view_.base_ = lowest;
    view_.pages_ = pages;
}

}  // namespace pelgc
