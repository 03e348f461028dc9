#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumio {

class ActionList;
class ScriptThread;
class TimelineRegistry;

// The clip events a legacy movie's clip actions answer, by the bit their records carry; a bit's
// position is also the index of the event's handler name (kClipEventNames).
enum class ClipEvent : uint32_t {
    Load = 0x1,
    EnterFrame = 0x2,
    Unload = 0x4,
    MouseMove = 0x8,
    MouseDown = 0x10,
    MouseUp = 0x20,
    KeyDown = 0x40,
    KeyUp = 0x80,
    Data = 0x100,
    Initialize = 0x200,
    Press = 0x400,
    Release = 0x800,
    ReleaseOutside = 0x1000,
    RollOver = 0x2000,
    RollOut = 0x4000,
    DragOver = 0x8000,
    DragOut = 0x10000,
    KeyPress = 0x20000,  // its records carry the code of the key
    Construct = 0x40000,
    Changed = 0x80000,
    Scroller = 0x100000,
    LoadStart = 0x200000,
};

[[nodiscard]] constexpr uint32_t clipEventMask(ClipEvent event) { return static_cast<uint32_t>(event); }
// The bit position of a single clip event bit (0 to 21); -1 for any other mask.
[[nodiscard]] int32_t clipEventBitIndex(uint32_t mask);

// The clip actions a legacy movie's placements attach to a clip: one block per placement that carried
// them, the newest first. A block is the placement's record list in the movie's data: a leading 16-bit
// field, the union of the records' event bits, then records up to one whose event bits are 0. Each
// record: its event bits, its size (32 bits, the bytes after it), a key code byte for key-press records
// (counted in the size), then its action bytes. Event bits are 16-bit in movies before version 6,
// 32-bit from version 6 on. The blocks point into the movie's data, which outlives the clip's timeline,
// or into copies of their own.
class ClipActions {
public:
    // A block of the placement's clip-action bytes, which sit at offset in the movie's data.
    void addBlock(const uint8_t* data, int32_t length, int32_t offset, int32_t version);
    // The union of every block's event bits.
    [[nodiscard]] uint32_t allEvents() const;
    [[nodiscard]] bool empty() const { return blocks_.empty(); }
    // The same blocks over copies of their bytes, which the copy keeps alive: for a clip that may outlive
    // the movie whose data the blocks point into. A copied block's offset is 0, the start of its copy.
    [[nodiscard]] ClipActions withOwnBytes() const;

    // Queues the action bytes of every record that answers the event mask on queue, else on the
    // registry's queue for the event: the construction queue for the initialize event, else the frame
    // action queue, or the secondary queue when secondary is set. A key-press record answers a mask of
    // key press alone only for its own key code. True when a record answered, whether or not its queue
    // took the entry (a disabled list drops it). A damaged record (a size past the block) stops the
    // movie and ends the block's reading; a block whose bytes end inside the event bits simply ends.
    bool run(ScriptThread& timeline, TimelineRegistry& registry, uint32_t eventMask, uint8_t keyCode, bool secondary,
             ActionList* queue) const;
    // Whether code is the start of the action bytes of one of this clip's load or unload records: those
    // stay queued when the clip leaves the stage.
    [[nodiscard]] bool isLoadOrUnloadAction(const uint8_t* code) const;

private:
    struct Block {
        const uint8_t* data = nullptr;
        int32_t length = 0;
        int32_t offset = 0;
        // Where the records start, after the leading field and the union of their event bits.
        int32_t recordsStart = 0;
        uint32_t allEvents = 0;
        // The content version of the movie the block came from, which sets the width of its event bits.
        int32_t version = 0;
        // The bytes data points into when the block keeps its own copy; none when they are the movie's.
        std::shared_ptr<const std::vector<uint8_t>> ownBytes;
    };
    // One record of a block, as read in place.
    struct Record {
        uint32_t events = 0;
        std::optional<uint8_t> keyCode;  // key-press records only
        int32_t actionsStart = 0;
        int32_t end = 0;
    };
    enum class RecordRead { kRecord, kEnd, kDamaged };
    // Reads the record at position, every field checked against the block's length; position moves to
    // the record's end (to the damaged field for a damaged record).
    static RecordRead readRecord(const Block& block, int32_t& position, Record& record);
    // The records of one block that answer the mask, queued; true when one answered.
    bool runBlock(const Block& block, ScriptThread& timeline, TimelineRegistry& registry, uint32_t eventMask,
                  uint8_t keyCode, bool secondary, ActionList* queue) const;

    std::vector<Block> blocks_;
};

}  // namespace lumio
