/*
 * Collects nested blend levels on a stack and copies them into a fill's own group, building the
 * colour tables during the copy. Afterwards currentLevel alone decides which tables the lookups
 * hand out.
 */
#include "render/software/RBlendGroup.h"

#include <algorithm>

namespace lumio {

bool BlendStack::push(uint16_t id, BlendMode mode, std::shared_ptr<const ColorTransform> transform) {
    if (count >= kMaxBlendLevels) return false;
    ids[count] = id;
    modes[count] = static_cast<uint8_t>(mode);
    transforms[count] = std::move(transform);
    shaders[count] = nullptr;
    ++count;
    return true;
}

void RBlendGroup::copyFrom(const BlendStack& stack) {
    levelCount = static_cast<uint8_t>(std::min<int32_t>(stack.count, kMaxBlendLevels));
    currentLevel = 0;
    for (int32_t i = 0; i < kMaxBlendLevels; ++i) {
        // Unused entries are cleared, so a group refilled from a shallower stack keeps no earlier
        // tables or shader jobs.
        const bool used = i < levelCount;
        ids[i] = used ? stack.ids[i] : 0;
        modes[i] = used ? stack.modes[i] : 0;
        shaders[i] = used ? stack.shaders[i] : nullptr;
        tables[i] = used && stack.transforms[i] ? RColorTable::buildForLevel(*stack.transforms[i]) : nullptr;
    }
}

const RColorTable* RBlendGroup::currentTable() const {
    // The apply bit shares this byte with the level number and has to be masked off before
    // indexing.
    const int32_t level = currentLevel & ~kApplyTablesBit;
    return level < levelCount ? tables[level].get() : nullptr;
}

const RColorTable* RBlendGroup::nextTable(int32_t& cursor) const {
    if (!(currentLevel & kApplyTablesBit)) {
        // A single table: handed out on the first call only.
        if (cursor != 0) return nullptr;
        cursor = levelCount;
        return currentTable();
    }
    // Starting from cursor 0 with currentLevel 0x81 and three levels, the walk begins at level 1
    // and skips levels without a table.
    for (int32_t level = std::max<int32_t>(cursor, currentLevel & ~kApplyTablesBit); level < levelCount; ++level) {
        if (tables[level]) {
            cursor = level + 1;
            return tables[level].get();
        }
    }
    cursor = levelCount;
    return nullptr;
}

}  // namespace lumio
