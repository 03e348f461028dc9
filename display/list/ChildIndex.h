#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"

namespace lumio {

class SObject;

// Children by index. A node keeps an index cache of its children that any change of the list marks
// stale (zeroing the count); the next indexed access rebuilds it. Appending keeps it valid.
class ChildIndex {
public:
    // The number of children, counted once and kept while the list does not change.
    [[nodiscard]] static int64_t count(SObject& parent);
    // The child at index, or null when index is outside the list.
    [[nodiscard]] static SObject* at(SObject& parent, int64_t index);
    // The index of child in parent's list, or -1.
    [[nodiscard]] static int64_t indexOf(SObject& parent, const SObject& child);

    // The cached child at index when the cache is valid and covers it, else null (no rebuild).
    [[nodiscard]] static SObject* cachedAt(const SObject& parent, int64_t index);
    static void markStale(SObject& parent);
    // Bookkeeping after a script insertion (last: the child went to the end) and a removal.
    static void childAdded(SObject& parent, SObject& child, bool last);
    static void childRemoved(SObject& parent);

    [[nodiscard]] static pelgc::GCMember<SObject>& nextSlot(SObject& node);

private:
    static void rebuild(SObject& parent);
};

}  // namespace lumio
