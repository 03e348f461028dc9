#pragma once

#include <cstdint>

#include "player/legacy/text/StringRep16.h"

namespace lumio {

// The open addressing shared by the slot index and the name tables. A name's first position is its
// lower-case twin's address over 8, masked to the table size (a power of two); each miss moves on by
// 7, then 8, 9 and so on, which reaches every position within twice the size. Deleted positions are
// passed over; the probe stops at an empty position or at a match.
enum class NameProbeAnswer { kEmpty, kMiss, kMatch };

struct NameProbeResult {
    uint32_t position;
    bool found;  // position holds the name; else it is the empty position to insert at
    bool full;   // no empty position and no match (cannot happen while the tables keep their headroom)
};

// inspect(position) answers what the position holds for the name.
template <typename Inspect>
[[nodiscard]] NameProbeResult probeNameTable(const StringRep16* name, uint32_t size, Inspect&& inspect) {
    const auto start = reinterpret_cast<uintptr_t>(name != nullptr ? name->lowerTwin() : nullptr);
    uint32_t position = static_cast<uint32_t>(start >> 3) & (size - 1);
    uint32_t step = 7;
    for (uint64_t tries = 0; tries < uint64_t{size} * 2; ++tries) {
        switch (inspect(position)) {
            case NameProbeAnswer::kEmpty: return {position, false, false};
            case NameProbeAnswer::kMatch: return {position, true, false};
            case NameProbeAnswer::kMiss: break;
        }
        position = (position + step++) & (size - 1);
    }
    return {0, false, true};
}

// Whether a stored key matches the name looked for.
[[nodiscard]] inline bool nameKeyMatches(const StringRep16* key, const StringRep16* name, bool caseSensitive) {
    if (key == name) return true;
    if (caseSensitive || key == nullptr || name == nullptr) return false;
    // Interned names carry their lower-case twin; other strings have none and match only themselves.
    const StringRep16* twin = key->lowerTwin();
    return twin != nullptr && twin == name->lowerTwin();
}

// The tables rebuild before an insertion that would leave less than a fifth of them unused; the new
// size is twice the old unless five or more positions were deleted, which a rebuild at the same size
// reclaims.
[[nodiscard]] inline bool nameTableNeedsRebuild(uint32_t used, uint32_t size) {
    return uint64_t{used} * 5 + 5 >= uint64_t{size} * 4;
}
[[nodiscard]] inline uint32_t nameTableRebuiltSize(uint32_t size, uint32_t deleted) {
    return deleted < 5 ? size * 2 : size;
}

}  // namespace lumio
