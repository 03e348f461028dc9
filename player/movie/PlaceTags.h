#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "display/list/PlacementRecord.h"

namespace lumio {

class LmvReader;
class ScriptPlayer;

// Finds the character bound to a script class (or a base class) in any loaded movie, for place tags
// that name a class (looked up among the definitions the placing movie sees); null when the class is
// unknown or has no character.
class SymbolClassLookup {
public:
    virtual ~SymbolClassLookup() = default;
    [[nodiscard]] virtual const CharacterRecord* characterForClass(ScriptPlayer& movie, std::string_view className) = 0;
};

// The place and remove tags of a timeline, read into what placement consumes. Reads that pass the
// tag's end set the reader's error flag; the dispatcher then asks the player to shut down.
class PlaceTags {
public:
    // PlaceObject, PlaceObject2, PlaceObject3 or PlaceObject4 at the reader's position (the tag body);
    // no record when the tag is to be ignored (a character or class that is not found, or a
    // truncated field that makes the placement unusable).
    [[nodiscard]] static std::optional<PlacementRecord> readPlacement(uint16_t code, LmvReader& reader,
                                                                      ScriptPlayer& movie,
                                                                      SymbolClassLookup* classes);
    // PlaceBitmap at the tag body: a bitmap character at a depth, identity matrix and transform; no
    // record when the id names no bitmap.
    [[nodiscard]] static std::optional<PlacementRecord> readBitmapPlacement(LmvReader& reader, ScriptPlayer& movie);
    // The depth of RemoveObject or RemoveObject2.
    [[nodiscard]] static int32_t readRemovalDepth(uint16_t code, LmvReader& reader);
    // Reads over a filter list record; sets the error flag on an unknown filter.
    static void skipFilterList(LmvReader& reader);
};

}  // namespace lumio
