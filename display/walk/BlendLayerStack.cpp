/*
 * Holds the open blend layers in parallel arrays indexed by level, where a level's colour
 * transform record is made only on demand. Records are deleted in freeLevel alone, so copying,
 * clearing and pushing all rely on its heap flag.
 */
#include "display/walk/BlendLayerStack.h"

#include <algorithm>
#include <new>

#include "display/walk/ScratchArena.h"

namespace lumio {

namespace {

BlendLevelRecord* makeLevelRecord(ScratchArena* arena, bool& onHeap) {
    onHeap = arena == nullptr;
    if (onHeap) return new BlendLevelRecord();
    return new (arena->alloc(sizeof(BlendLevelRecord), true)) BlendLevelRecord();
}

}  // namespace

void BlendLayerStack::copyFrom(const BlendLayerStack& source, ScratchArena* arena) {
    // Without this, clear() would empty the source before it is read.
    if (&source == this) return;
    clear();
    count = static_cast<uint8_t>(std::min<int>(source.count, kMaxLevels));
    flags = source.flags;
    for (int level = 0; level < count; ++level) {
        layerIds[level] = source.layerIds[level];
        blendModes[level] = source.blendModes[level];
        shaders[level] = source.shaders[level];
        if (source.records[level] != nullptr) {
            BlendLevelRecord& copy = ensureLevelRecord(level, arena);
            copy.colorTransform = source.records[level]->colorTransform;
        }
    }
    // records needs no fill: clear() has already nulled every level, and the loop sets only those
    // below count.
    std::fill(layerIds.begin() + count, layerIds.end(), int16_t{0});
    std::fill(blendModes.begin() + count, blendModes.end(), uint8_t{0});
    std::fill(shaders.begin() + count, shaders.end(), nullptr);
}

void BlendLayerStack::clear() {
    for (int level = 0; level < recordEnd_; ++level) freeLevel(level);
    recordEnd_ = 0;
    count = 0;
}

BlendLevelRecord& BlendLayerStack::ensureLevelRecord(int level, ScratchArena* arena) {
    if (records[level] == nullptr) {
        bool onHeap = false;
        records[level] = makeLevelRecord(arena, onHeap);
        ownedOnHeap_[level] = onHeap;
        // A record at level 5 followed by one at level 2 leaves this at 6, so clear() still
        // reaches level 5.
        recordEnd_ = std::max(recordEnd_, static_cast<uint8_t>(level + 1));
    }
    return *records[level];
}

void BlendLayerStack::setLevelColorTransform(int level, const ColorTransform& transform, ScratchArena* arena) {
    ensureLevelRecord(level, arena).colorTransform = transform;
}

void BlendLayerStack::freeLevel(int level) {
    if (records[level] != nullptr && ownedOnHeap_[level]) delete records[level];
    records[level] = nullptr;
    ownedOnHeap_[level] = false;
}

bool BlendLayerStack::push(uint8_t blendMode, int16_t layerId, const void* shader) {
    if (count >= kMaxLevels) return false;
    // count can be lowered from outside without freeing, so this slot may still hold an earlier
    // layer's record, whose transform would pass to the new one.
    freeLevel(count);
    blendModes[count] = blendMode;
    layerIds[count] = layerId;
    shaders[count] = shader;
    ++count;
    return true;
}

}  // namespace lumio
