#pragma once

#include <array>
#include <cstdint>

#include "base/geom/ColorTransform.h"

namespace lumio {

class ScratchArena;

// The colour transform a blend layer applies when it is composited, with an optional further block
// owned by the record.
struct BlendLevelRecord {
    ColorTransform colorTransform;
    void* extra = nullptr;
};

// The blend layers open along a walk's path, at most kMaxLevels deep. Level records belong to the
// stack: made on the heap, or in a scratch arena when the stack is copied for the rasteriser (then
// the arena owns their memory and clear() only forgets them). Shaders are borrowed.
class BlendLayerStack {
public:
    static constexpr int kMaxLevels = 24;

    BlendLayerStack() = default;
    ~BlendLayerStack() { clear(); }
    BlendLayerStack(const BlendLayerStack&) = delete;
    BlendLayerStack& operator=(const BlendLayerStack&) = delete;

    // Copies source's levels (at most kMaxLevels, whatever source's count says), cloning its level
    // records into arena when given, else onto the heap; levels above the count are cleared.
    void copyFrom(const BlendLayerStack& source, ScratchArena* arena = nullptr);
    // Frees every level record (heap records only) and empties the stack.
    void clear();
    // The record of level, made with the identity transform when it has none.
    BlendLevelRecord& ensureLevelRecord(int level, ScratchArena* arena = nullptr);
    void setLevelColorTransform(int level, const ColorTransform& transform, ScratchArena* arena = nullptr);
    void freeLevel(int level);
    // Opens a level when fewer than kMaxLevels are open; false (nothing changes) when full.
    bool push(uint8_t blendMode, int16_t layerId, const void* shader = nullptr);

    uint8_t count = 0;
    uint8_t flags = 0;
    std::array<int16_t, kMaxLevels> layerIds{};
    std::array<uint8_t, kMaxLevels> blendModes{};
    std::array<BlendLevelRecord*, kMaxLevels> records{};
    std::array<const void*, kMaxLevels> shaders{};

private:
    // Which records this stack allocated on the heap (the others live in an arena).
    std::array<bool, kMaxLevels> ownedOnHeap_{};
    // One past the highest level that has held a record since the last clear: every level from it
    // up has none, so clearing and copying (once per node of every walk) stop there.
    uint8_t recordEnd_ = 0;
};

}  // namespace lumio
