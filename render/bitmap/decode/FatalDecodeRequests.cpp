/*
 * Remembers inputs that ended a decode process, so that a caller can ask ended before sending a
 * request and report a death through noteEnded. requests_ finds an input by key, while order_
 * holds iterators into it by age, for dropping the oldest.
 */
#include "render/bitmap/decode/FatalDecodeRequests.h"

#include <zlib.h>

#include <algorithm>

namespace lumio {

FatalDecodeRequests::Key FatalDecodeRequests::keyOf(uint64_t kind, std::span<const uint8_t> input) {
    // Called for inputs of at most kLargestKeptInput bytes, well within what one call of zlib's takes.
    return {kind, input.size(), static_cast<uint32_t>(crc32(0, input.data(), static_cast<uInt>(input.size())))};
}

bool FatalDecodeRequests::holds(const Key& key, std::span<const uint8_t> input) const {
    const auto [first, last] = requests_.equal_range(key);
    return std::any_of(first, last, [&](const Requests::value_type& request) {
        return std::ranges::equal(request.second, input);
    });
}

bool FatalDecodeRequests::ended(uint64_t kind, std::span<const uint8_t> input) const {
    if (input.size() > kLargestKeptInput) return false;
    const Key key = keyOf(kind, input);
    // The checksum is computed before the lock is taken, so other threads do not wait for it.
    const std::lock_guard<std::mutex> hold(lock_);
    return holds(key, input);
}

void FatalDecodeRequests::noteEnded(uint64_t kind, std::span<const uint8_t> input) {
    if (input.size() > kLargestKeptInput) return;
    const Key key = keyOf(kind, input);
    const std::lock_guard<std::mutex> hold(lock_);
    if (holds(key, input)) return;
    // Multimap iterators stay valid while other entries come and go, so order_ can keep them.
    order_.push_back(requests_.emplace(key, std::vector<uint8_t>(input.begin(), input.end())));
    keptBytes_ += input.size();
    // Sixteen inputs of 256 KiB fill the 4 MiB exactly; a seventeenth drops the oldest. The newest
    // alone always fits, so the loop ends before reaching it.
    while (keptBytes_ > kKeptBytes) {
        keptBytes_ -= order_.front()->second.size();
        requests_.erase(order_.front());
        order_.pop_front();
    }
}

}  // namespace lumio
