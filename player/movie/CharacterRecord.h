#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/drawing/CharacterMeshes.h"
#include "display/drawing/CharacterResourceCache.h"
#include "base/geom/SRECT.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/sound/SoundDefinition.h"

namespace lumio {

class BitmapListener;
class BitmapRef;
class ScriptPlayer;

// What a dictionary entry is.
enum class CharacterKind : int32_t {
    Shape = 0,
    Bitmap = 1,
    Button = 2,
    Font = 3,
    StaticText = 4,
    Sound = 5,
    Sprite = 6,
    MorphShape = 7,
    EditText = 9,
    Video = 10,
    BitmapObject = 12,
    ByteData = 13,
    // The character the composed text lines of a movie's script blocks stand on.
    TextLine = 14,
    ImportPlaceholder = 96,
    LoadedMovieRoot = 97,
    TimelineRoot = 98,
};

// A stretch of the movie's bytes: where it starts, how many bytes run to its tag's end, and its offset
// in the uncompressed file. The movie buffer never moves, so the pointer stays valid while the movie lives.
struct DataSpan {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    int32_t fileOffset = 0;

    [[nodiscard]] bool empty() const { return data == nullptr; }
};

// One entry of a movie's character dictionary. Definition tags record where the character's data lies;
// the part that shows the character parses it when it needs it.
struct CharacterRecord {
    static constexpr uint16_t kFreedId = 0xFFF3;
    static constexpr uint8_t kOwnedByNode = 0x01;
    static constexpr uint8_t kBoundToClass = 0x02;

    struct ShapeData {
        uint8_t flags = 0;  // the flags byte of DefineShape4 and DefineMorphShape2
        SRECT endBounds;    // morph shapes: the end bounds
        SRECT endEdgeBounds;
    };
    struct ButtonData {
        DataSpan soundTable;      // attached by DefineButtonSound (the first wins)
        DataSpan colorTransform;  // attached by DefineButtonCxform (the first wins)
        uint8_t flags = 0;        // DefineButton2's flags byte: bit 0 track as menu
    };
    struct SpriteData {
        uint32_t frameCount = 0;
        uint32_t tagDataLength = 0;
        uint32_t initActionsDone = 0;
    };
    struct TextData {
        DataSpan textSettings;  // CSMTextSettings
    };
    struct VideoData {
        std::vector<DataSpan> frames;  // one slot per frame
        uint16_t frameCount = 0;
        uint8_t codec = 0;
        uint8_t flags = 0;
    };

    ScriptPlayer* movie = nullptr;
    CharacterRecord* next = nullptr;  // the bucket chain, or the movie's freed list
    CharacterKind kind = CharacterKind::Shape;
    uint16_t id = 0;
    uint16_t tagCode = 0;  // the defining tag (shapes, morph shapes, buttons, fonts, texts)
    uint8_t flags = 0;
    // The shape's edge bounds for DefineShape4 and DefineMorphShape2's start, else a copy of bounds.
    SRECT edgeBounds;
    SRECT bounds;
    SRECT scalingGrid;  // DefineScalingGrid's rectangle; empty without one or when damaged
    // The character's data; for an import placeholder, resolved marks that target holds the record.
    DataSpan span{nullptr, 0x7FFFFFFF, 0};
    CharacterRecord* importTarget = nullptr;
    std::string exportName;

    ShapeData shape;
    ButtonData button;
    SpriteData sprite;
    TextData text;
    VideoData video;
    std::unique_ptr<FontData> font;  // fonts: what their tags record
    std::unique_ptr<SoundDefinition> sound;  // sounds: format and sample data
    // Who hears of the pixel changes of bitmap (declared first, so that it outlives the reference).
    std::shared_ptr<BitmapListener> bitmapUser;
    std::shared_ptr<BitmapRef> bitmap;       // bitmap objects and script-made videos: the picture shown
    // Bitmap characters: their pixels, decoded from the record when first shown.
    mutable std::shared_ptr<BitmapRef> decodedBitmap;
    // What GPU renderers made of the character (shape meshes, bitmap textures), made on first use:
    // the renderers own it, and a record going away leaves it unowned for them to drop, so none of
    // it outlives its character.
    struct GpuData {
        GpuData() = default;
        GpuData(const GpuData&) = delete;
        GpuData& operator=(const GpuData&) = delete;
        ~GpuData();
        // How many have gone so far, in every movie: a renderer sweeps what it holds for unowned
        // leftovers only when this moved since its last sweep.
        [[nodiscard]] static uint64_t droppedCount();

        CharacterMeshes meshes;
        CharacterResourceCache resources;
    };
    mutable std::unique_ptr<GpuData> gpu;
    [[nodiscard]] GpuData& gpuData() const {
        if (!gpu) gpu = std::make_unique<GpuData>();
        return *gpu;
    }

    // The character code of glyph index of a DefineFont4 font: the lowest code the font's character
    // map gives that glyph, 0xFFFF when none does, the glyph lies beyond the font, or the font file
    // cannot be read. The table is made on the first call.
    [[nodiscard]] uint16_t codeForGlyph(uint32_t glyphIndex) const;
};

}  // namespace lumio
