/*
 * Stores the glyph run in a gap buffer, with positioning records in a second array that entries
 * refer to by index. Edits address glyphs by position; entry() turns a position into a block index
 * from gapStart_, capacity_ and count_, so these three must agree whenever it is called.
 * Insertions make room with reserve, bring the gap to the edit with moveGap and fill it from the
 * front, while removals widen it. Failed growth is reported through status_.
 */
#include "text/fonts/layout/ShapingBuffer.h"

#include <cstring>
#include <new>

namespace lumio::fonts {

namespace {
constexpr int32_t kGrowthFailed = 1;
constexpr uint32_t kMinimumCapacity = 16;
}  // namespace

ShapingBuffer* ShapingBuffer::create(FontAllocator& allocator) {
    void* block = allocator.allocate(sizeof(ShapingBuffer));
    return block ? new (block) ShapingBuffer(allocator) : nullptr;
}

void ShapingBuffer::destroy() {
    // The reference is copied out first because the member can't be read once the destructor has
    // run, yet the block must still be released.
    FontAllocator& allocator = allocator_;
    this->~ShapingBuffer();
    allocator.release(this);
}

ShapingBuffer::~ShapingBuffer() {
    if (entries_) allocator_.release(entries_);
    if (positionings_) allocator_.release(positionings_);
}

// Shifts only the entries between the old and new gap places. With capacity 8, 5 entries and the
// gap at 5, moving it to 2 copies entries 2 to 4 into slots 5 to 7 and counts 3 moves. The ranges
// can overlap, hence memmove. A full block has no gap, so only the marker changes.
void ShapingBuffer::moveGap(uint32_t position) {
    const uint32_t gap = capacity_ - count_;
    if (gap != 0 && position < gapStart_) {
        std::memmove(entries_ + position + gap, entries_ + position, (gapStart_ - position) * sizeof(Entry));
        entriesMoved_ += gapStart_ - position;
    } else if (gap != 0 && position > gapStart_) {
        std::memmove(entries_ + gapStart_, entries_ + gapStart_ + gap, (position - gapStart_) * sizeof(Entry));
        entriesMoved_ += position - gapStart_;
    }
    gapStart_ = position;
}

bool ShapingBuffer::reserve(uint32_t count) {
    if (count <= capacity_) return true;
    uint64_t capacity = uint64_t{capacity_} * 2;
    if (capacity < count) capacity = count;
    if (capacity < kMinimumCapacity) capacity = kMinimumCapacity;
    if (capacity > UINT32_MAX / sizeof(Entry)) {
        status_ = kGrowthFailed;
        return false;
    }
    // Raising capacity_ widens the gap, which shifts where entry() looks for everything behind it.
    // With the gap at the end, no entries lie there and the added room simply extends it.
    moveGap(count_);
    void* grown = allocator_.reallocate(entries_, capacity * sizeof(Entry));
    if (!grown) {
        status_ = kGrowthFailed;
        return false;
    }
    entries_ = static_cast<Entry*>(grown);
    capacity_ = static_cast<uint32_t>(capacity);
    return true;
}

// The glyph and positioning blocks stay allocated for the next run, and entriesMoved_ keeps
// counting across runs.
void ShapingBuffer::clear() {
    count_ = 0;
    gapStart_ = 0;
    positioningCount_ = 0;
    status_ = 0;
}

void ShapingBuffer::appendGlyph(uint32_t glyph, uint32_t flags, uint8_t bidiLevel, uint32_t cluster) {
    if (!reserve(count_ + 1)) return;
    // reserve moves the gap only when it grows the block, so it may still lie at an earlier edit.
    moveGap(count_);
    entries_[gapStart_++] = Entry{glyph, flags, cluster, cluster, bidiLevel, true, false, 0, 1, -1};
    ++count_;
}

void ShapingBuffer::replaceWithSequence(uint32_t position, const uint32_t* glyphs, uint32_t count) {
    if (count == 0 || position >= count_) return;
    if (count > 1) {
        // The sum is checked in 64 bits before it is passed to reserve as a 32-bit count.
        if (uint64_t{count_} + count - 1 > UINT32_MAX / 2 || !reserve(count_ + count - 1)) {
            status_ = kGrowthFailed;
            return;
        }
        // Taken by value, since reserve may already have moved the block and moveGap may move this
        // entry.
        Entry replaced = entry(position);
        // The new positions get positioning records of their own when the replaced glyph has one.
        int32_t firstRecord = -1;
        // Separate records let a later adjustment of one glyph leave the others alone. They are
        // allocated before any entry is added, so a failure here leaves the run's glyphs as they
        // were.
        if (replaced.positioning >= 0) {
            uint32_t needed = positioningCount_ + count - 1;
            if (needed > positioningCapacity_) {
                void* grown = allocator_.reallocate(positionings_, uint64_t{needed} * 2 * sizeof(Positioning));
                if (!grown) {
                    status_ = kGrowthFailed;
                    return;
                }
                positionings_ = static_cast<Positioning*>(grown);
                positioningCapacity_ = needed * 2;
            }
            firstRecord = static_cast<int32_t>(positioningCount_);
            for (uint32_t i = 0; i + 1 < count; ++i) positionings_[positioningCount_++] = positionings_[replaced.positioning];
        }
        // The new entries fill the gap's start, just after the replaced one.
        moveGap(position + 1);
        for (uint32_t i = 1; i < count; ++i) {
            Entry& added = entries_[gapStart_++];
            added = replaced;
            // With 5 records in use and 3 glyphs, the new records are 5 and 6, for i = 1 and i =
            // 2; the first glyph keeps the old record.
            if (firstRecord >= 0) added.positioning = firstRecord + static_cast<int32_t>(i) - 1;
        }
        // Until this catches up with gapStart_, entry() would give wrong slots, so the loop above
        // writes to entries_ directly.
        count_ += count - 1;
    }
    for (uint32_t i = 0; i < count; ++i) entry(position + i).glyph = glyphs[i];
}

void ShapingBuffer::removeRange(uint32_t first, uint32_t end) {
    if (end > count_) end = count_;
    if (first >= end) return;
    // The removed entries then lie just after the gap, which takes them in.
    moveGap(first);
    // Lowering the count is what widens the gap. Positioning records of removed entries stay in
    // their array until clear.
    count_ -= end - first;
}

// At most one of the two loops runs. Moving 2 to 5 shifts entries 3, 4 and 5 down by one, then
// puts the saved entry at 5.
void ShapingBuffer::moveEntry(uint32_t from, uint32_t to) {
    if (from >= count_ || to >= count_ || from == to) return;
    Entry moved = entry(from);
    for (uint32_t i = from; i < to; ++i) entry(i) = entry(i + 1);
    for (uint32_t i = from; i > to; --i) entry(i) = entry(i - 1);
    entry(to) = moved;
    entriesMoved_ += from < to ? to - from : from - to;
}

void ShapingBuffer::mergeClusters(Entry& merged, const Entry& component) {
    if (component.cluster < merged.cluster) merged.cluster = component.cluster;
    if (component.lastCluster > merged.lastCluster) merged.lastCluster = component.lastCluster;
}

void ShapingBuffer::mergeRange(uint32_t first, uint32_t end, uint32_t glyph) {
    if (first >= count_) return;
    if (end > count_) end = count_;
    Entry& merged = entry(first);
    merged.glyph = glyph;
    // Clusters are gathered before removeRange, which gives the folded entries' slots to the gap.
    for (uint32_t i = first + 1; i < end; ++i) mergeClusters(merged, entry(i));
    if (end > first + 1) removeRange(first + 1, end);
}

void ShapingBuffer::mergeComponents(const uint32_t* positions, uint32_t count, uint32_t glyph) {
    if (count == 0 || positions[0] >= count_) return;
    Entry& merged = entry(positions[0]);
    merged.glyph = glyph;
    for (uint32_t i = 1; i < count && positions[i] < count_; ++i) mergeClusters(merged, entry(positions[i]));
    // Walk the span once, keeping every position that is not listed after the first.
    uint32_t write = positions[0] + 1;
    uint32_t listed = 1;
    uint32_t last = positions[count - 1] < count_ ? positions[count - 1] : count_ - 1;
    for (uint32_t read = positions[0] + 1; read <= last; ++read) {
        if (listed < count && positions[listed] == read) {
            ++listed;
            continue;
        }
        entry(write++) = entry(read);
        ++entriesMoved_;
    }
    removeRange(write, last + 1);
}

const ShapingBuffer::Positioning& ShapingBuffer::positioningOf(uint32_t position) const {
    static constexpr Positioning kNone{0, 0, 0, 0};
    int32_t index = entry(position).positioning;
    return index < 0 ? kNone : positionings_[index];
}

// Growth reallocates only the positioning array, so owner stays valid throughout. The returned
// pointer holds only until that array next grows.
ShapingBuffer::Positioning* ShapingBuffer::ownPositioning(uint32_t position) {
    Entry& owner = entry(position);
    if (owner.positioning >= 0) return &positionings_[owner.positioning];
    if (positioningCount_ == positioningCapacity_) {
        uint64_t capacity = positioningCapacity_ < kMinimumCapacity ? kMinimumCapacity : uint64_t{positioningCapacity_} * 2;
        void* grown = capacity > UINT32_MAX / sizeof(Positioning)
                          ? nullptr
                          : allocator_.reallocate(positionings_, capacity * sizeof(Positioning));
        if (!grown) {
            status_ = kGrowthFailed;
            return nullptr;
        }
        positionings_ = static_cast<Positioning*>(grown);
        positioningCapacity_ = static_cast<uint32_t>(capacity);
    }
    owner.positioning = static_cast<int32_t>(positioningCount_);
    positionings_[positioningCount_] = Positioning{0, 0, 0, 0};
    return &positionings_[positioningCount_++];
}

void ShapingBuffer::setPosition(uint32_t position, int32_t xOffset, int32_t yOffset, int32_t xAdvance,
                                int32_t yAdvance) {
    if (Positioning* record = ownPositioning(position)) *record = Positioning{xOffset, yOffset, xAdvance, yAdvance};
}

void ShapingBuffer::addAdjustment(uint32_t position, int32_t xPlacement, int32_t yPlacement, int32_t xAdvance,
                                  int32_t yAdvance) {
    Positioning* record = ownPositioning(position);
    if (!record) return;
    record->xOffset += xPlacement;
    record->yOffset += yPlacement;
    record->xAdvance += xAdvance;
    record->yAdvance += yAdvance;
    // A vertical shift in either direction clears the flag; purely horizontal adjustments leave it
    // as it is.
    if (yPlacement != 0) entry(position).unattached = false;
}

}  // namespace lumio::fonts
