#include "base/errors/PlayerErrorTable.h"

#include <iterator>
#include <span>

namespace lumio {

namespace {

constexpr vexcore::ErrorTable::Entry kPlayerEntries[] = {
#define PLAYER_ERROR(id, identifier, message) {id, #identifier, message},
#include "base/errors/PlayerErrors.def"
};

constexpr bool strictlyAscending(std::span<const vexcore::ErrorTable::Entry> entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].id >= entries[i].id) return false;
    }
    return true;
}

// The table is searched by bisection.
static_assert(strictlyAscending(kPlayerEntries), "PlayerErrors.def must list ids in ascending order");

constexpr vexcore::ErrorTable kPlayerTable{kPlayerEntries};

}  // namespace

const vexcore::ErrorTable& playerErrorTable() { return kPlayerTable; }

const vexcore::ErrorTable& errorTableFor(int32_t id) {
    return kPlayerTable.find(id) != nullptr ? kPlayerTable : vexcore::ErrorTable::core();
}

}  // namespace lumio
