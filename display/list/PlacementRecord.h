#pragma once

#include <cstdint>
#include <string>

#include "base/geom/BlendMode.h"
#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"

namespace lumio {

class NodeTimeline;
struct CharacterRecord;

// The bits of a placement's flag word: the low byte as PlaceObject2 carries it, the second byte as
// PlaceObject3 adds, and two bits of the copy operations.
enum class PlaceFlag : uint32_t {
    Move = 0x0001,
    HasCharacter = 0x0002,
    HasMatrix = 0x0004,
    HasColorTransform = 0x0008,
    HasRatio = 0x0010,
    HasName = 0x0020,
    HasClipDepth = 0x0040,
    HasClipActions = 0x0080,
    HasFilterList = 0x0100,
    HasBlendMode = 0x0200,
    HasCacheAsBitmap = 0x0400,
    HasClassName = 0x0800,
    HasImage = 0x1000,
    HasVisible = 0x2000,
    HasOpaqueBackground = 0x4000,
    DuplicateMovie = 0x10000,
    CopiedPlacement = 0x20000,
};

// What a character placed on a timeline looks like to the tree: its kind and whether each node gets
// its own copy of the record.
struct PlacedCharacter {
    const CharacterRecord* record = nullptr;
    int32_t kind = 0;
    bool perInstance = false;
};

// A decoded placement: what the place tags and the legacy clip-creation calls hand to placement.
struct PlacementRecord {
    static constexpr uint8_t kNormalBlendMode = static_cast<uint8_t>(BlendMode::Normal);

    [[nodiscard]] bool has(PlaceFlag flag) const { return (flags & static_cast<uint32_t>(flag)) != 0; }
    void set(PlaceFlag flag) { flags |= static_cast<uint32_t>(flag); }

    MATRIX matrix;
    ColorTransform colorTransform;
    uint32_t flags = 0;
    PlacedCharacter character;
    NodeTimeline* timeline = nullptr;  // the placing timeline
    int32_t depth = 0;
    uint16_t ratio = 0;
    uint16_t clipDepth = 0;
    bool scriptControlled = false;
    std::string name;
    std::string className;
    // The clip-action bytes of a legacy movie's placement, and where they sit in the movie's data.
    const uint8_t* clipActions = nullptr;
    int32_t clipActionsLength = 0;
    int32_t clipActionsOffset = 0;
    // The metadata value a script movie's PlaceObject4 carries (one encoded value, decoded when the
    // node's script object is made).
    const uint8_t* metadata = nullptr;
    int32_t metadataLength = 0;
    bool rootBoundary = false;
    uint8_t blendMode = kNormalBlendMode;
    uint8_t cacheAsBitmap = 0;
    uint8_t visible = 1;
    uint32_t opaqueBackground = 0;
};

}  // namespace lumio
