#include "player/movie/PlaceTags.h"

#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

// The size of a filter record after its id byte: a fixed part, plus bytes per gradient colour for the
// gradient filters (whose first byte is the colour count), and the convolution matrix.
struct FilterLayout {
    int32_t fixedBytes;
    int32_t bytesPerGradientColour;
    bool convolution;
};
constexpr FilterLayout kFilterLayouts[] = {
    {23, 0, false},  // 0 drop shadow
    {9, 0, false},   // 1 blur
    {15, 0, false},  // 2 glow
    {27, 0, false},  // 3 bevel
    {20, 5, false},  // 4 gradient glow: count byte, colours and ratios, then 19 bytes
    {14, 0, true},   // 5 convolution: two size bytes, divisor, bias, matrix, colour, flags
    {80, 0, false},  // 6 colour matrix
    {20, 5, false},  // 7 gradient bevel
};

PlacedCharacter placed(const CharacterRecord& record) {
    return {&record, static_cast<int32_t>(record.kind), (record.flags & CharacterRecord::kOwnedByNode) != 0};
}

// The dictionary's record for id, placeholders followed; null when missing or unresolved.
const CharacterRecord* lookUp(ScriptPlayer& movie, uint16_t id) {
    const CharacterRecord* record = movie.dictionary().find(id);
    if (record != nullptr && record->kind == CharacterKind::ImportPlaceholder) return nullptr;
    return record;
}

uint16_t readFlagWord(uint16_t code, LmvReader& reader) {
    uint16_t flags = reader.readU8();
    if (code != static_cast<uint16_t>(TagCode::PlaceObject2)) flags |= static_cast<uint16_t>(reader.readU8() << 8);
    return flags;
}

// A uint16 field inside the tag: past the tag's end it flags the reader and reads 0.
uint16_t readU16InTag(LmvReader& reader) {
    if (reader.position() + 2 > reader.end()) {
        reader.fail();
        return 0;
    }
    return reader.readU16();
}

std::optional<PlacementRecord> readPlaceObject(LmvReader& reader, ScriptPlayer& movie) {
    PlacementRecord record;
    const uint16_t id = reader.readU16();
    record.depth = reader.readU16();
    record.flags = static_cast<uint32_t>(PlaceFlag::HasCharacter) | static_cast<uint32_t>(PlaceFlag::HasMatrix);
    const CharacterRecord* character = lookUp(movie, id);
    if (character == nullptr) return std::nullopt;
    record.character = placed(*character);
    reader.readMatrixChecked(record.matrix);
    if (reader.failed()) return std::nullopt;
    if (reader.position() < reader.end()) {
        reader.readColorTransform(record.colorTransform, false);
        record.set(PlaceFlag::HasColorTransform);
    }
    return record;
}

}  // namespace

void PlaceTags::skipFilterList(LmvReader& reader) {
    const uint8_t count = reader.readU8();
    for (uint8_t i = 0; i < count && !reader.failed(); ++i) {
        const uint8_t id = reader.readU8();
        if (id >= std::size(kFilterLayouts)) {
            reader.fail();
            return;
        }
        const FilterLayout& layout = kFilterLayouts[id];
        int32_t bytes = layout.fixedBytes;
        if (layout.bytesPerGradientColour != 0) {
            bytes = (layout.fixedBytes - 1) + layout.bytesPerGradientColour * reader.readU8();
        } else if (layout.convolution) {
            const int32_t columns = reader.readU8();
            const int32_t rows = reader.readU8();
            bytes = (layout.fixedBytes - 2) + 4 * columns * rows;
        }
        if (reader.position() + bytes > reader.end()) {
            reader.fail();
            return;
        }
        reader.skip(bytes);
    }
}

std::optional<PlacementRecord> PlaceTags::readBitmapPlacement(LmvReader& reader, ScriptPlayer& movie) {
    const CharacterRecord* character = lookUp(movie, reader.readU16());
    PlacementRecord record;
    record.depth = reader.readU16();
    SRECT bounds;
    reader.readRect(bounds);
    if (reader.failed() || character == nullptr || character->kind != CharacterKind::Bitmap) return std::nullopt;
    record.flags = static_cast<uint32_t>(PlaceFlag::HasCharacter);
    record.character = placed(*character);
    return record;
}

std::optional<PlacementRecord> PlaceTags::readPlacement(uint16_t code, LmvReader& reader, ScriptPlayer& movie,
                                                        SymbolClassLookup* classes) {
    if (code == static_cast<uint16_t>(TagCode::PlaceObject)) return readPlaceObject(reader, movie);

    PlacementRecord record;
    record.flags = readFlagWord(code, reader);
    record.depth = reader.readU16();

    // The character: by class name in script movies, else by id.
    const CharacterRecord* character = nullptr;
    if (record.has(PlaceFlag::HasClassName)) {
        // A legacy movie has no classes, but the name is still part of the tag: read over it so that
        // the later fields come from their own bytes.
        const char* className = reader.readString();
        if (className == nullptr || reader.failed()) return std::nullopt;
        if (movie.isScriptVersion3()) {
            record.className = className;
            character = classes != nullptr ? classes->characterForClass(movie, record.className) : nullptr;
            if (character == nullptr) return std::nullopt;
            if (record.has(PlaceFlag::HasImage) && character->kind != CharacterKind::Bitmap) return std::nullopt;
        }
    }
    if (character == nullptr && record.has(PlaceFlag::HasCharacter)) {
        character = lookUp(movie, reader.readU16());
        if (character == nullptr) return std::nullopt;
        if (record.has(PlaceFlag::HasImage) && character->kind != CharacterKind::Bitmap) return std::nullopt;
    }
    if (character != nullptr) record.character = placed(*character);

    // A matrix or colour transform that runs past the tag's end damages the tag.
    if (record.has(PlaceFlag::HasMatrix)) reader.readMatrixChecked(record.matrix);
    if (record.has(PlaceFlag::HasColorTransform)) reader.readColorTransform(record.colorTransform, true);
    if (reader.position() > reader.end()) reader.fail();
    if (record.has(PlaceFlag::HasRatio)) record.ratio = readU16InTag(reader);
    if (record.has(PlaceFlag::HasName)) {
        const char* name = reader.readString();
        if (name != nullptr) record.name = name;
    }
    if (record.has(PlaceFlag::HasClipDepth)) record.clipDepth = readU16InTag(reader);
    if (record.has(PlaceFlag::HasFilterList)) skipFilterList(reader);
    if (record.has(PlaceFlag::HasBlendMode)) record.blendMode = reader.readU8();
    if (record.has(PlaceFlag::HasCacheAsBitmap)) record.cacheAsBitmap = reader.readU8();
    if (record.has(PlaceFlag::HasVisible)) record.visible = reader.readU8();
    if (record.has(PlaceFlag::HasOpaqueBackground)) {
        if (reader.position() + 4 > reader.end()) {
            reader.fail();
            return std::nullopt;
        }
        record.opaqueBackground = reader.readRGBA(true);
    }
    // Clip actions belong to legacy movies; script movies ignore the flag.
    if (record.has(PlaceFlag::HasClipActions) && !movie.isScriptVersion3()) {
        if (reader.end() < reader.position()) {
            reader.fail();
            return std::nullopt;
        }
        record.clipActions = reader.data() + reader.position();
        record.clipActionsLength = reader.end() - reader.position();
        record.clipActionsOffset = reader.position();
    } else {
        record.flags &= ~static_cast<uint32_t>(PlaceFlag::HasClipActions);
    }
    // What follows PlaceObject4's fields in a script movie is its metadata value.
    if (code == static_cast<uint16_t>(TagCode::PlaceObject4) && movie.isScriptVersion3() &&
        reader.position() < reader.end()) {
        record.metadata = reader.data() + reader.position();
        record.metadataLength = reader.end() - reader.position();
    }
    return record;
}

int32_t PlaceTags::readRemovalDepth(uint16_t code, LmvReader& reader) {
    if (code == static_cast<uint16_t>(TagCode::RemoveObject)) reader.skip(2);
    return reader.readU16();
}

}  // namespace lumio
