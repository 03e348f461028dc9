#pragma once

// Copies of the few bytes a joined piece mostly is ("item", ";", a number's digits): up to 16 bytes
// go as two overlapping word-sized moves, which read and write nothing outside the two ranges;
// longer runs go to the library copy. The ranges must not overlap.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vexcore {

[[gnu::always_inline]] inline void copyShortText(void* destination, const void* source, std::size_t count) {
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    const auto moveOverlapping = [&]<typename Word>(Word) {
        Word head;
        Word tail;
        std::memcpy(&head, from, sizeof head);
        std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
    };
    if (count > 16) {
        std::memcpy(to, from, count);
    } else if (count >= 8) {
        moveOverlapping(uint64_t{});
    } else if (count >= 4) {
        moveOverlapping(uint32_t{});
    } else if (count > 0) {
        const uint8_t first = from[0];
        const uint8_t middle = from[count / 2];
        const uint8_t last = from[count - 1];
        to[0] = first;
        to[count / 2] = middle;
        to[count - 1] = last;
    }
}

}  // namespace vexcore
