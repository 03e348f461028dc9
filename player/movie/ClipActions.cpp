#include "player/movie/ClipActions.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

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

ClipActions ClipActions::withOwnBytes() const {
    ClipActions copy = *this;
    for (Block& block : copy.blocks_) {
        if (block.ownBytes != nullptr || block.length <= 0) continue;
        auto bytes = std::make_shared<const std::vector<uint8_t>>(block.data, block.data + block.length);
        block.data = bytes->data();
        block.ownBytes = std::move(bytes);
        // Offsets count from the start of the copy: the movie the bytes came from is not the one that
        // will run them.
        block.offset = 0;
    }
    return copy;
}

int32_t clipEventBitIndex(uint32_t mask) {
    if (!std::has_single_bit(mask) || mask > kLastEventBit) return -1;
    return std::countr_zero(mask);
}

void ClipActions::addBlock(const uint8_t* data, int32_t length, int32_t offset, int32_t version) {
    BlockCursor cursor{data, length, std::min(kLeadingFieldBytes, std::max(length, 0))};
    // A list that ends inside its event bits answers no event.
    const uint32_t allEvents = cursor.read(eventBitsBytes(version)).value_or(0);
    blocks_.insert(blocks_.begin(), Block{data, length, offset, cursor.position, allEvents, version, nullptr});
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

ClipActions::RecordRead ClipActions::readRecord(const Block& block, int32_t& position, Record& record) {
    BlockCursor cursor{block.data, block.length, position};
    record.events = cursor.read(eventBitsBytes(block.version)).value_or(0);
    if (record.events == 0) return RecordRead::kEnd;
    const bool keyPress = (record.events & clipEventMask(ClipEvent::KeyPress)) != 0;
    const std::optional<uint32_t> size = cursor.read(kRecordSizeBytes);
    // The size is checked against the bytes left before the record's end is computed, so a damaged
    // size cannot overflow it.
    if (!size || *size > static_cast<uint32_t>(block.length - cursor.position) || (keyPress && *size < 1)) {
        position = cursor.position;
        return RecordRead::kDamaged;
    }
    record.end = cursor.position + static_cast<int32_t>(*size);
    record.keyCode = std::nullopt;
    if (keyPress) record.keyCode = static_cast<uint8_t>(*cursor.read(1));
    record.actionsStart = cursor.position;
    position = record.end;
    return RecordRead::kRecord;
}

bool ClipActions::runBlock(const Block& block, ScriptThread& timeline, TimelineRegistry& registry, uint32_t eventMask,
                           uint8_t keyCode, bool secondary, ActionList* queue) const {
    int32_t position = block.recordsStart;
    bool matched = false;
    Record record;
    while (true) {
        const RecordRead read = readRecord(block, position, record);
        if (read == RecordRead::kEnd) return matched;
        if (read == RecordRead::kDamaged) {
            timeline.movie().requestShutdown(block.offset + position, "a damaged clip action record");
            return matched;
        }
        const bool otherKey = record.keyCode.has_value() && *record.keyCode != keyCode &&
                              eventMask == clipEventMask(ClipEvent::KeyPress);
        if ((record.events & eventMask) == 0 || otherKey) continue;
        matched = true;
        QueuedAction action;
        action.code = block.data + record.actionsStart;
        action.startOffset = block.offset + record.actionsStart;
        action.length = record.end - record.actionsStart;
        action.timeline = &timeline;
        action.context = &timeline.movie();
        (queue != nullptr ? *queue : queueFor(registry, eventMask, secondary)).queueActions(action);
    }
}

bool ClipActions::isLoadOrUnloadAction(const uint8_t* code) const {
    constexpr uint32_t kLoadOrUnload = clipEventMask(ClipEvent::Load) | clipEventMask(ClipEvent::Unload);
    for (const Block& block : blocks_) {
        if ((block.allEvents & kLoadOrUnload) == 0) continue;
        int32_t position = block.recordsStart;
        Record record;
        while (readRecord(block, position, record) == RecordRead::kRecord) {
            if ((record.events & kLoadOrUnload) != 0 && code == block.data + record.actionsStart) return true;
        }
    }
    return false;
}

}  // namespace lumio
