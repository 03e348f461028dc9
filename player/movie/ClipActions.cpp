#include "player/movie/ClipActions.h"

#include <bit>

#include "display/list/ActionList.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The field the placement leaves in front of the event bits.
constexpr int32_t kLeadingFieldBytes = 2;
// Movies from this version store 32-bit event bits.
constexpr int32_t kFirstVersionWithWideEvents = 6;
constexpr uint32_t kLastEventBit = clipEventMask(ClipEvent::LoadStart);

// The event bits at the reader's position, as wide as the version stores them; 0 with the reader
// failed when they run past its end.
uint32_t readEventBits(LmvReader& reader, int32_t version) {
    return version >= kFirstVersionWithWideEvents ? reader.readU32() : reader.readU16();
}

// The queue a record's actions go on when the caller names none.
ActionList& queueFor(TimelineRegistry& registry, uint32_t eventMask, bool secondary) {
    if (eventMask == clipEventMask(ClipEvent::Initialize)) return registry.actionList(TimelineRegistry::kConstructionActions);
    return registry.actionList(secondary ? TimelineRegistry::kSecondaryActions : TimelineRegistry::kFrameActions);
}

}  // namespace

int32_t clipEventBitIndex(uint32_t mask) {
    if (!std::has_single_bit(mask) || mask > kLastEventBit) return -1;
    return std::countr_zero(mask);
}

void ClipActions::addBlock(const uint8_t* data, int32_t length, int32_t offset, int32_t version) {
    version_ = version;
    LmvReader reader;
    reader.attach(data, kLeadingFieldBytes, length);
    Block block{data, length, offset, 0, readEventBits(reader, version)};
    // A list that ends inside its event bits answers no event.
    if (reader.failed()) block.allEvents = 0;
    block.recordsStart = reader.position();
    blocks_.insert(blocks_.begin(), block);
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
    LmvReader reader;
    reader.attach(block.data, block.recordsStart, block.length);
    bool matched = false;
    while (true) {
        const uint32_t events = readEventBits(reader, version_);
        if (reader.failed() || events == 0) return matched;
        const auto size = static_cast<int32_t>(reader.readU32());
        const int32_t recordEnd = reader.position() + size;
        const bool keyPress = (events & clipEventMask(ClipEvent::KeyPress)) != 0;
        if (reader.failed() || size < 0 || size > block.length - reader.position() || (keyPress && size < 1)) {
            timeline.movie().requestShutdown(block.offset + reader.position(), "a damaged clip action record");
            return matched;
        }
        const bool otherKey = keyPress && reader.readU8() != keyCode &&
                              eventMask == clipEventMask(ClipEvent::KeyPress);
        if ((events & eventMask) != 0 && !otherKey) {
            matched = true;
            QueuedAction action;
            action.code = block.data + reader.position();
            action.startOffset = block.offset + reader.position();
            action.length = recordEnd - reader.position();
            action.timeline = &timeline;
            action.context = &timeline.movie();
            (queue != nullptr ? *queue : queueFor(registry, eventMask, secondary)).queueActions(action);
        }
        reader.setPosition(recordEnd);
    }
}

}  // namespace lumio
