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
    if (&source == this) return;
    clear();
    count = static_cast<uint8_t>(std::min<int>(source.count, kMaxLevels));
    flags = source.flags;
    for (int level = 0; level < kMaxLevels; ++level) {
        const bool inUse = level < count;
        layerIds[level] = inUse ? source.layerIds[level] : 0;
        blendModes[level] = inUse ? source.blendModes[level] : 0;
        shaders[level] = inUse ? source.shaders[level] : nullptr;
        if (inUse && source.records[level] != nullptr) {
            BlendLevelRecord& copy = ensureLevelRecord(level, arena);
            copy.colorTransform = source.records[level]->colorTransform;
        }
    }
}

void BlendLayerStack::clear() {
    for (int level = 0; level < kMaxLevels; ++level) freeLevel(level);
    count = 0;
}

BlendLevelRecord& BlendLayerStack::ensureLevelRecord(int level, ScratchArena* arena) {
    if (records[level] == nullptr) {
        bool onHeap = false;
        records[level] = makeLevelRecord(arena, onHeap);
        ownedOnHeap_[level] = onHeap;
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
    freeLevel(count);
    blendModes[count] = blendMode;
    layerIds[count] = layerId;
    shaders[count] = shader;
    ++count;
    return true;
}

}  // namespace lumio
