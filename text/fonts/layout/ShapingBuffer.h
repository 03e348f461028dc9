#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"

namespace lumio::fonts {

// The line composer's glyph run, as the layout lookups edit it: per position a glyph id, a flag word,
// a bidi level, the cluster (the index of the character it comes from), ligature component data,
// optional positioning (offsets and advances) and two attachment flags. Every edit keeps the
// clusters: glyphs made from one glyph share its cluster, a merged glyph takes the lowest of the
// merged ones (and keeps the highest as its last cluster), a moved entry keeps its own. Growth
// failures set the buffer's status and leave it unchanged.
//
// The entries lie in one block with a gap where the last edit was: an edit moves only the entries
// between the gap and itself, so a pass that edits its way along the run moves each entry about
// once however long the run is.
class ShapingBuffer {
public:
    // Set in a glyph's flag word: the glyph is never positioned by mark attachment.
    static constexpr uint32_t kNotMarkFlag = 1u << 29;
    // Set in a glyph's flag word: a joiner kept between the glyphs it joins. Matching passes over
    // it unless the lookup names its glyph at that place.
    static constexpr uint32_t kJoinerFlag = 1u << 30;

    [[nodiscard]] static ShapingBuffer* create(FontAllocator& allocator);
    void destroy();

    // Empties the run, keeping its memory; the status is cleared.
    void clear();
    // Adds a glyph at the end (component count 1, no positioning).
    void appendGlyph(uint32_t glyph, uint32_t flags, uint8_t bidiLevel, uint32_t cluster = 0);

    [[nodiscard]] int32_t status() const { return status_; }
    [[nodiscard]] uint32_t glyphCount() const { return count_; }
    [[nodiscard]] uint32_t glyphAt(uint32_t position) const { return entry(position).glyph; }
    void setGlyphAt(uint32_t position, uint32_t glyph) { entry(position).glyph = glyph; }
    [[nodiscard]] uint32_t flagsOf(uint32_t position) const { return entry(position).flags; }
    void setFlags(uint32_t position, uint32_t flags) { entry(position).flags = flags; }
    [[nodiscard]] bool isNotMark(uint32_t position) const { return (entry(position).flags & kNotMarkFlag) != 0; }
    [[nodiscard]] bool isJoiner(uint32_t position) const { return (entry(position).flags & kJoinerFlag) != 0; }
    [[nodiscard]] uint8_t bidiLevelOf(uint32_t position) const { return entry(position).bidiLevel; }
    [[nodiscard]] uint32_t clusterOf(uint32_t position) const { return entry(position).cluster; }
    // The highest cluster merged into the glyph (its own cluster when nothing was).
    [[nodiscard]] uint32_t lastClusterOf(uint32_t position) const { return entry(position).lastCluster; }

    // Replaces the glyph at position by count glyphs; the new positions copy its data.
    void replaceWithSequence(uint32_t position, const uint32_t* glyphs, uint32_t count);
    // The glyph at first becomes `glyph`; positions first+1 .. end-1 fold into it.
    void mergeRange(uint32_t first, uint32_t end, uint32_t glyph);
    // The first listed position becomes `glyph`, the other listed positions go; unlisted positions
    // between them stay in order after the merged glyph. Positions ascend.
    void mergeComponents(const uint32_t* positions, uint32_t count, uint32_t glyph);
    // Removes positions first .. end-1.
    void removeRange(uint32_t first, uint32_t end);
    // Moves the entry at `from` to position `to`, the entries between shifting by one.
    void moveEntry(uint32_t from, uint32_t to);

    [[nodiscard]] uint16_t componentIndexOf(uint32_t position) const { return entry(position).componentIndex; }
    void setComponentIndex(uint32_t position, uint16_t value) { entry(position).componentIndex = value; }
    [[nodiscard]] uint16_t componentCountOf(uint32_t position) const { return entry(position).componentCount; }
    void setComponentCount(uint32_t position, uint16_t value) { entry(position).componentCount = value; }

    [[nodiscard]] int32_t xOffsetOf(uint32_t position) const { return positioningOf(position).xOffset; }
    [[nodiscard]] int32_t yOffsetOf(uint32_t position) const { return positioningOf(position).yOffset; }
    [[nodiscard]] int32_t xAdvanceOf(uint32_t position) const { return positioningOf(position).xAdvance; }
    [[nodiscard]] int32_t yAdvanceOf(uint32_t position) const { return positioningOf(position).yAdvance; }
    void setPosition(uint32_t position, int32_t xOffset, int32_t yOffset, int32_t xAdvance, int32_t yAdvance);
    void addAdjustment(uint32_t position, int32_t xPlacement, int32_t yPlacement, int32_t xAdvance,
                       int32_t yAdvance);

    [[nodiscard]] bool isUnattached(uint32_t position) const { return entry(position).unattached; }
    void setUnattached(uint32_t position, bool value) { entry(position).unattached = value; }
    [[nodiscard]] bool isInAttachment(uint32_t position) const { return entry(position).inAttachment; }
    void setInAttachment(uint32_t position, bool value) { entry(position).inAttachment = value; }

    // The entries that edits have moved since the buffer was made: the work its edits cost.
    [[nodiscard]] uint64_t entriesMoved() const { return entriesMoved_; }

private:
    struct Positioning {
        int32_t xOffset, yOffset, xAdvance, yAdvance;
    };
    struct Entry {
        uint32_t glyph;
        uint32_t flags;
        uint32_t cluster;
        uint32_t lastCluster;
        uint8_t bidiLevel;
        bool unattached;
        bool inAttachment;
        uint16_t componentIndex;
        uint16_t componentCount;
        int32_t positioning;  // index into positionings_, -1 without a record
    };

    explicit ShapingBuffer(FontAllocator& allocator) : allocator_(allocator) {}
    ~ShapingBuffer();

    // The entry at a position: those from the gap on lie after it.
    [[nodiscard]] Entry& entry(uint32_t position) {
        return entries_[position < gapStart_ ? position : position + (capacity_ - count_)];
    }
    [[nodiscard]] const Entry& entry(uint32_t position) const {
        return entries_[position < gapStart_ ? position : position + (capacity_ - count_)];
    }
    // Moves the gap to just before position (at most the count).
    void moveGap(uint32_t position);
    // Room for count entries; the gap goes to the end when the block grows.
    [[nodiscard]] bool reserve(uint32_t count);
    // The clusters of a glyph merged into another: the lowest and the highest of both.
    static void mergeClusters(Entry& merged, const Entry& component);
    [[nodiscard]] const Positioning& positioningOf(uint32_t position) const;
    // The position's own record, made on first use; null on allocation failure.
    [[nodiscard]] Positioning* ownPositioning(uint32_t position);

    FontAllocator& allocator_;
    int32_t status_ = 0;
    Entry* entries_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    uint32_t gapStart_ = 0;  // the position the gap (capacity_ - count_ entries) lies before
    uint64_t entriesMoved_ = 0;
    Positioning* positionings_ = nullptr;
    uint32_t positioningCount_ = 0;
    uint32_t positioningCapacity_ = 0;
};

}  // namespace lumio::fonts
