#pragma once

#include <cstdint>

#include "text/fonts/GrowArray.h"
#include "text/fonts/cff/CffTransform.h"

namespace lumio::fonts {

struct CffFont;

// One stem from hstem/vstem: bottom and top in 16.16 character space; once a hint map has fixed
// its device positions they are kept for later maps of the same glyph.
struct StemHint {
    int32_t edgesFixed;
    int32_t bottom, top;
    int32_t deviceBottom, deviceTop;
};
static_assert(sizeof(StemHint) == 20);

constexpr int32_t kMaxStems = 96;

// Which stems a hint map uses: horizontal stems first, then vertical ones, most significant bit
// first.
struct HintMask {
    bool present = false;
    bool changed = false;
    int32_t bitCount = 0;
    int32_t byteCount = 0;
    uint8_t bytes[12]{};

    [[nodiscard]] bool selects(int32_t i) const { return (bytes[i >> 3] & (0x80 >> (i & 7))) != 0; }
};

enum HintEdgeFlags : uint32_t {
    kGhostBottom = 0x01,
    kGhostTop = 0x02,
    kPairBottom = 0x04,
    kPairTop = 0x08,
    kLocked = 0x10,
    kSynthetic = 0x20,
};

struct HintEdge {
    uint32_t flags;
    int32_t stemIndex;
    int32_t cs;     // character space y
    int32_t ds;     // device y before rotation (16.16)
    int64_t scale;  // 2.30 factor from this edge up to the next
};

constexpr int32_t kMaxHintEdges = 192;

// Maps character-space y to device y through edges sorted by cs (and ds).
struct HintMap {
    bool valid = false;
    bool hintingEnabled = false;
    int64_t scale = 0;
    int32_t edgeCount = 0;
    int32_t lastIndex = 0;
    HintEdge edges[kMaxHintEdges];
};

[[nodiscard]] int32_t mapY(HintMap& map, int32_t cs);
// Copies the used part of a map.
void copyHintMap(HintMap& to, const HintMap& from);

struct BlueZone {
    int32_t csBottom, csTop, csFlatEdge, dsFlatEdge;
    bool isBottom;
};

// The alignment zones of one size.
struct Blues {
    int64_t scale = 0;
    int32_t blueScale = 0, blueShift = 0, blueFuzz = 0;
    BlueZone zones[12]{};
    int32_t zoneCount = 0;
    bool suppressOvershoot = false;
    int32_t boost = 0;
    bool emBoxMode = false;
    HintEdge emBoxBottom{}, emBoxTop{};
};

// Builds the blue zones of a size from the font's Private DICT values and the face's ascender
// and descender (font units).
void setupBlues(Blues& blues, const CffFont& font, const CffTransform& transform, int32_t ascender,
                int32_t descender, int32_t unitsPerEm);
// Aligns a stem's edges to a zone; true when captured.
bool captureInZone(const Blues& blues, HintEdge& bottom, HintEdge& top);

// The CFF darkening offset (16.16) for a stem width, per the size.
[[nodiscard]] int32_t darkeningAmount(int32_t emRatio, int32_t ppem, int32_t stemWidth, int32_t boldExtra,
                                      bool enabled);

// Everything the hinter keeps for one glyph run: stems, the mask and the maps.
struct HintState {
    const CffTransform* transform = nullptr;
    const Blues* blues = nullptr;
    GrowArray hStems{}, vStems{};
    HintMask mask;
    // The last counter mask; building its map fixes the device positions of the stems it selects.
    HintMask counterMask;
    HintMap current, initial, contourStart, counter;
    FontStatus* status = nullptr;

    [[nodiscard]] StemHint* hStem(uint32_t i) { return reinterpret_cast<StemHint*>(hStems.data) + i; }
    [[nodiscard]] uint32_t hStemCount() const { return hStems.count; }
};

void initHintState(HintState& state, FontAllocator& allocator, FontStatus* status);
void releaseHintState(HintState& state);
// Clears stems, mask and maps for a new glyph run.
void resetHintState(HintState& state, const CffTransform& transform, const Blues& blues);
// Builds `map` from the selected stems; an initial map selects every stem.
void buildHintMap(HintState& state, HintMap& map, const HintMask* mask, bool isInitial);
// Rebuilds the current map when it is not valid or the mask changed.
void refreshHintMap(HintState& state);

}  // namespace lumio::fonts
