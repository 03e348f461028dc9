/*
 * Holds the core's error table as constant data and answers lookups by id. The entries come from
 * the same list that makes the ErrorId enumerators, and compile-time checks guard the order that
 * find needs for its binary search. text goes through find, so both treat an unknown id alike.
 */
#include "vm/core/ErrorTable.h"

#include <algorithm>
#include <array>

#include "vm/core/ErrorId.h"

namespace vexcore {

namespace {

constexpr ErrorTable::Entry kCoreEntries[] = {
#define LUMIO_ERROR(id, identifier, message) {id, #identifier, message},
#include "vm/core/ErrorMessages.def"
};

constexpr bool strictlyAscending(std::span<const ErrorTable::Entry> entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Equal neighbours fail too, which rules out duplicate ids.
        if (entries[i - 1].id >= entries[i].id) return false;
    }
    return true;
}

// The bisection below relies on the order; the count is the size of the core's published table.
static_assert(strictlyAscending(kCoreEntries), "ErrorMessages.def must list ids in ascending order");
static_assert(std::size(kCoreEntries) == 168, "the core's error table has 168 ids");
static_assert(errorNumber(ErrorId::OutOfMemory) == 1000 && errorNumber(ErrorId::WorkerStartDisabled) == 3807);

constexpr ErrorTable kCoreTable{kCoreEntries};

}  // namespace

const ErrorTable& ErrorTable::core() { return kCoreTable; }

const ErrorTable::Entry* ErrorTable::find(int32_t id) const {
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), id,
                                         [](const Entry& entry, int32_t wanted) { return entry.id < wanted; });
    // lower_bound stops at the first id not below the wanted one. With ids 10, 20 and 30, asking
    // for 25 stops at 30 and asking for 31 reaches the end; both give null.
    if (found == entries_.end() || found->id != id) return nullptr;
    return &*found;
}

const char* ErrorTable::text(int32_t id, int32_t /*localeIndex: one locale, every index reads it*/) const {
    const Entry* entry = find(id);
    return entry != nullptr ? entry->text : nullptr;
}

}  // namespace vexcore
