#include "player/movie/ClipActions.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "display/list/ActionList.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The field the placement leaves in front of the event bits.
constexpr int32_t kLeadingFieldBytes = 2;
// Movies from this version store 32-bit event bits.
constexpr int32_t kFirstVersionWithWideEvents = 6;
constexpr uint32_t kLastEventBit = clipEventMask(ClipEvent::LoadStart);
constexpr int32_t kRecordSizeBytes = 4;

// Reads a block's little-endian fields in place, never past its length.
struct BlockCursor {
    const uint8_t* data;
    int32_t length;
    int32_t position;

    // The value of the next bytes (1 to 4), or nothing with the position kept when they run past the end.
    std::optional<uint32_t> read(int32_t bytes) {
        if (bytes > length - position) return std::nullopt;
        uint32_t value = 0;
        for (int32_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(data[position + i]) << (8 * i);
        position += bytes;
        return value;
    }
};

// The width of the event bits in movies of the version.
int32_t eventBitsBytes(int32_t version) { return version >= kFirstVersionWithWideEvents ? 4 : 2; }

// The queue a record's actions go on when the caller names none.
ActionList& queueFor(TimelineRegistry& registry, uint32_t eventMask, bool secondary) {
    if (eventMask == clipEventMask(ClipEvent::Initialize))
        return registry.actionList(TimelineRegistry::kConstructionActions);
    return registry.actionList(secondary ? TimelineRegistry::kSecondaryActions : TimelineRegistry::kFrameActions);
}

}  // namespace

int32_t clipEventBitIndex(uint32_t mask) {
    if (!std::has_single_bit(mask) || mask > kLastEventBit) return -1;
    return std::countr_zero(mask);
}

void ClipActions::addBlock(const uint8_t* data, int32_t length, int32_t offset, int32_t version) {
    BlockCursor cursor{data, length, std::min(kLeadingFieldBytes, std::max(length, 0))};
    // A list that ends inside its event bits answers no event.
    const uint32_t allEvents = cursor.read(eventBitsBytes(version)).value_or(0);
    blocks_.insert(blocks_.begin(), Block{data, length, offset, cursor.position, allEvents, version});
}

uint32_t ClipActions::allEvents() const {
    uint32_t events = 0;
    for (const Block& block : blocks_) events |= block.allEvents;
    return events;
}

bool ClipActions::run(ScriptThread& timeline, TimelineRegistry& registry, uint32_t eventMask, uint8_t keyCode,
                      bool secondary, ActionList* queue) const {
    bool matched = false;
    for (const Block& block : blocks_) {
        if ((block.allEvents & eventMask) == 0) continue;
        matched = runBlock(block, timeline, registry, eventMask, keyCode, secondary, queue) || matched;
    }
    return matched;
}

bool ClipActions::runBlock(const Block& block, ScriptThread& timeline, TimelineRegistry& registry, uint32_t eventMask,
                           uint8_t keyCode, bool secondary, ActionList* queue) const {
    BlockCursor cursor{block.data, block.length, block.recordsStart};
    bool matched = false;
    while (true) {
        const uint32_t events = cursor.read(eventBitsBytes(block.version)).value_or(0);
        if (events == 0) return matched;
        const bool keyPress = (events & clipEventMask(ClipEvent::KeyPress)) != 0;
        const std::optional<uint32_t> size = cursor.read(kRecordSizeBytes);
        // The size is checked against the bytes left before the record's end is computed, so a damaged
        // size cannot overflow it.
        if (!size || *size > static_cast<uint32_t>(block.length - cursor.position) || (keyPress && *size < 1)) {
            timeline.movie().requestShutdown(block.offset + cursor.position, "a damaged clip action record");
            return matched;
        }
        const int32_t recordEnd = cursor.position + static_cast<int32_t>(*size);
        const bool otherKey = keyPress && cursor.read(1) != static_cast<uint32_t>(keyCode) &&
                              eventMask == clipEventMask(ClipEvent::KeyPress);
        if ((events & eventMask) != 0 && !otherKey) {
            matched = true;
            QueuedAction action;
            action.code = block.data + cursor.position;
            action.startOffset = block.offset + cursor.position;
            action.length = recordEnd - cursor.position;
            action.timeline = &timeline;
            action.context = &timeline.movie();
            (queue != nullptr ? *queue : queueFor(registry, eventMask, secondary)).queueActions(action);
        }
        cursor.position = recordEnd;
    }
}

}  // namespace lumio
