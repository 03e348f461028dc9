#include <algorithm>
#include <cstdlib>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/cff/CffFont.h"
#include "text/fonts/cff/CffHintMap.h"

namespace lumio::fonts {

namespace {

constexpr int32_t kHalf = 0x8000;
constexpr int32_t kGhostTopWidth = -20 * kOne16Dot16;
constexpr int32_t kGhostBottomWidth = -21 * kOne16Dot16;

int32_t roundPixel(int32_t v) { return static_cast<int32_t>((int64_t{v} + kHalf) & ~int64_t{0xFFFF}); }
int32_t floorPixel(int32_t v) { return v & ~0xFFFF; }
int32_t ceilPixel(int32_t v) { return static_cast<int32_t>((int64_t{v} + 0xFFFF) & ~int64_t{0xFFFF}); }

bool isBottomEdge(const HintEdge& e) { return (e.flags & (kGhostBottom | kPairBottom)) != 0; }
bool isTopEdge(const HintEdge& e) { return (e.flags & (kGhostTop | kPairTop)) != 0; }

// The device y of a character-space y through a map: edges where there are any, the scale below
// the first one.
int32_t mapThrough(HintMap& map, int32_t cs) { return mapY(map, cs); }

}  // namespace

namespace {

// Moves each zone's flat edge to the family's within less than a pixel: a bottom zone to the
// nearest FamilyOtherBlues top, or the first FamilyBlues top when nearer still; a top zone to the
// nearest bottom of the FamilyBlues pairs after the first (raised by the darkening).
void snapToFamilyZones(Blues& blues, const CffPrivateValues& priv, int32_t darkenY2) {
    if (blues.scale <= 0) return;
    const int64_t onePixel = (int64_t{1} << 46) / blues.scale;
    for (int32_t z = 0; z < blues.zoneCount; ++z) {
        BlueZone& zone = blues.zones[z];
        int64_t best = onePixel;
        int32_t snapped = zone.csFlatEdge;
        auto consider = [&](int32_t value) {
            const int64_t distance = std::llabs(int64_t{zone.csFlatEdge} - value);
            if (distance < best) best = distance, snapped = value;
        };
        if (zone.isBottom) {
            for (int32_t i = 0; i + 1 < priv.familyOtherBlues.count; i += 2) consider(priv.familyOtherBlues.values[i + 1]);
            if (priv.familyBlues.count >= 2) consider(priv.familyBlues.values[1]);
        } else {
            for (int32_t i = 2; i + 1 < priv.familyBlues.count; i += 2) consider(priv.familyBlues.values[i] + darkenY2);
        }
        zone.csFlatEdge = snapped;
    }
}

}  // namespace

void setupBlues(Blues& blues, const CffFont& font, const CffTransform& transform, int32_t ascender, int32_t descender,
                int32_t unitsPerEm) {
    blues = Blues{};
    const CffPrivateValues& priv = font.priv;
    blues.scale = transform.sy;
    blues.blueScale = priv.blueScale;
    blues.blueShift = priv.blueShift;
    blues.blueFuzz = priv.blueFuzz;
    const int32_t darkenY2 = 2 * transform.darkenY;
    // Ideographic fonts without usable zones align to the em box instead.
    if (priv.languageGroup == 1) {
        const int32_t em = unitsPerEm ? unitsPerEm : 1000;
        int32_t bottom = -120 * kOne16Dot16, top = 880 * kOne16Dot16;
        if (ascender - descender == em) bottom = descender * kOne16Dot16, top = ascender * kOne16Dot16;
        const auto& v = priv.blueValues;
        const bool outsideBox = v.count == 4 && v.values[1] < bottom && v.values[2] > top;
        if (v.count == 0 || outsideBox) {
            blues.emBoxMode = true;
            const int32_t bottomCs = bottom - 1;
            blues.emBoxBottom = {0x31, -1, bottomCs, roundPixel(applyFactor(bottomCs, blues.scale)) - kHalf, blues.scale};
            const int32_t topCs = (top | 1) + darkenY2;
            blues.emBoxTop = {0x32, -1, topCs, roundPixel(applyFactor(topCs, blues.scale)) + kHalf, blues.scale};
            return;
        }
    }
    int32_t largest = 0;
    auto addZone = [&](int32_t bottom, int32_t top, bool isBottom) {
        if (top < bottom || blues.zoneCount >= 12) return;
        BlueZone& zone = blues.zones[blues.zoneCount++];
        zone.csBottom = bottom;
        zone.csTop = top;
        zone.isBottom = isBottom;
        zone.csFlatEdge = isBottom ? top : bottom;
        largest = std::max(largest, top - bottom);
    };
    for (int32_t i = 0; i + 1 < priv.blueValues.count; i += 2) {
        const int32_t bottom = priv.blueValues.values[i], top = priv.blueValues.values[i + 1];
        if (i == 0) addZone(bottom, top, true);
        else addZone(bottom + darkenY2, top + darkenY2, false);
    }
    for (int32_t i = 0; i + 1 < priv.otherBlues.count; i += 2) {
        addZone(priv.otherBlues.values[i], priv.otherBlues.values[i + 1], true);
    }
    snapToFamilyZones(blues, priv, darkenY2);
    if (largest > 0 && fixedDivide(kOne16Dot16, largest) < blues.blueScale)
        blues.blueScale = fixedDivide(kOne16Dot16, largest);
    const int32_t scale16 = static_cast<int32_t>(blues.scale >> 14);
    if (scale16 < blues.blueScale) {
        blues.suppressOvershoot = true;
        const int32_t boost = 39322 - fixedMultiply(39322, fixedDivide(scale16, blues.blueScale));
        blues.boost = transform.darkeningActive ? 0 : std::min(boost, 0x7FFF);
    }
    for (int32_t i = 0; i < blues.zoneCount; ++i) {
        BlueZone& zone = blues.zones[i];
        const int32_t flat = applyFactor(zone.csFlatEdge, blues.scale);
        zone.dsFlatEdge = roundPixel(zone.isBottom ? flat - blues.boost : flat + blues.boost);
    }
}

bool captureInZone(const Blues& blues, HintEdge& bottom, HintEdge& top) {
    for (int32_t i = 0; i < blues.zoneCount; ++i) {
        const BlueZone& zone = blues.zones[i];
        HintEdge& edge = zone.isBottom ? bottom : top;
        if (zone.isBottom ? !isBottomEdge(edge) : !isTopEdge(edge)) continue;
        if (edge.cs < zone.csBottom - blues.blueFuzz || edge.cs > zone.csTop + blues.blueFuzz) continue;
        int32_t target;
        if (blues.suppressOvershoot) {
            target = zone.dsFlatEdge;
        } else {
            target = roundPixel(edge.ds);
            if (zone.isBottom && zone.csTop - edge.cs >= blues.blueShift)
                target = std::min(target, zone.dsFlatEdge - kOne16Dot16);
            if (!zone.isBottom && edge.cs - zone.csBottom >= blues.blueShift)
                target = std::max(target, zone.dsFlatEdge + kOne16Dot16);
        }
        const int32_t move = target - edge.ds;
        bottom.ds += move;
        top.ds += move;
        bottom.flags |= kLocked;
        top.flags |= kLocked;
        return true;
    }
    return false;
}

namespace {

// The two edges of a stem (either may be absent: flags 0).
void edgesOfStem(const HintState& state, const StemHint& stem, int32_t index, int64_t scale, HintEdge& bottom,
                 HintEdge& top) {
    const int32_t darkenY2 = 2 * state.transform->darkenY;
    bottom = HintEdge{0, index, 0, 0, scale};
    top = HintEdge{0, index, 0, 0, scale};
    const int32_t width = stem.top - stem.bottom;
    if (width == kGhostTopWidth) {
        top.flags = kGhostTop;
        top.cs = stem.bottom + darkenY2;
    } else if (width == kGhostBottomWidth) {
        bottom.flags = kGhostBottom;
        bottom.cs = stem.top;
    } else {
        bottom.flags = kPairBottom;
        top.flags = kPairTop;
        bottom.cs = std::min(stem.bottom, stem.top);
        top.cs = std::max(stem.bottom, stem.top) + darkenY2;
    }
    if (stem.edgesFixed) {
        bottom.ds = stem.deviceBottom;
        top.ds = stem.deviceTop;
        if (bottom.flags) bottom.flags |= kLocked;
        if (top.flags) top.flags |= kLocked;
    } else {
        bottom.ds = applyFactor(bottom.cs, scale);
        top.ds = applyFactor(top.cs, scale);
    }
}

// Inserts an edge or a pair in cs order; false when it would break the order or the map is full.
bool insertHint(HintMap& map, HintMap* initial, HintEdge bottom, HintEdge top) {
    const bool hasBottom = bottom.flags != 0, hasTop = top.flags != 0;
    const bool pair = hasBottom && hasTop;
    const HintEdge& first = hasBottom ? bottom : top;
    if (pair && top.cs < bottom.cs) return false;
    const int32_t count = pair ? 2 : 1;
    if (map.edgeCount + count > kMaxHintEdges) return false;
    int32_t place = 0;
    while (place < map.edgeCount && map.edges[place].cs < first.cs) ++place;
    if (place < map.edgeCount) {
        if (map.edges[place].cs == first.cs) return false;
        if (pair && top.cs >= map.edges[place].cs) return false;
        if (map.edges[place].flags & kPairTop) return false;  // inside an existing pair
    }
    // Unlocked edges follow the initial map, a pair keeping its width around its mapped centre.
    if (initial && initial->valid && !(first.flags & kLocked)) {
        if (pair) {
            const int32_t centre = static_cast<int32_t>((int64_t{bottom.cs} + top.cs) / 2);
            const int32_t half = applyFactor(static_cast<int32_t>((int64_t{top.cs} - bottom.cs) / 2), map.scale);
            const int32_t mapped = mapThrough(*initial, centre);
            bottom.ds = mapped - half;
            top.ds = mapped + half;
        } else if (hasBottom) {
            bottom.ds = mapThrough(*initial, bottom.cs);
        } else {
            top.ds = mapThrough(*initial, top.cs);
        }
    }
    const int32_t lowDs = hasBottom ? bottom.ds : top.ds;
    const int32_t highDs = hasTop ? top.ds : bottom.ds;
    if (place > 0 && lowDs < map.edges[place - 1].ds) return false;
    if (place < map.edgeCount && highDs > map.edges[place].ds) return false;
    for (int32_t i = map.edgeCount - 1; i >= place; --i) map.edges[i + count] = map.edges[i];
    if (hasBottom) map.edges[place++] = bottom;
    if (hasTop) map.edges[place] = top;
    map.edgeCount += count;
    return true;
}

// Moves unlocked edges (pairs together) to pixel boundaries, from the lowest up, by the smaller
// move that keeps them ordered with their neighbours; an edge that could not take its better move
// for want of room above records it, to take once the edges above have settled. Then each edge's
// slope to the next is set, and the recorded moves are taken from the last to the first where the
// edge above still leaves half a pixel.
void roundEdges(HintMap& map) {
    HintEdge* e = map.edges;
    struct DeferredMove {
        int32_t bottom, top, delta;
    };
    DeferredMove deferred[kMaxHintEdges];
    int32_t deferredCount = 0;
    for (int32_t i = 0; i < map.edgeCount; ++i) {
        const bool pair = (e[i].flags & kPairBottom) && i + 1 < map.edgeCount;
        const int32_t topIndex = pair ? i + 1 : i;
        if (!(e[i].flags & kLocked)) {
            const int32_t bottomDs = e[i].ds, topDs = e[topIndex].ds;
            const int32_t up = std::min(ceilPixel(bottomDs) - bottomDs, ceilPixel(topDs) - topDs);
            const int32_t downBottom = floorPixel(bottomDs) - bottomDs, downTop = floorPixel(topDs) - topDs;
            const int32_t down = std::abs(downBottom) < std::abs(downTop) ? downBottom : downTop;
            const bool hasNext = topIndex + 1 < map.edgeCount;
            const bool roomAbove = !hasNext || e[topIndex + 1].ds >= topDs + up + kHalf;
            const bool roomBelow = i == 0 || e[i - 1].ds <= bottomDs + down - kHalf;
            const bool nextFree = hasNext && !(e[topIndex + 1].flags & kLocked);
            int32_t move = 0;
            if (roomAbove) {
                move = roomBelow && std::abs(down) < up ? down : up;
            } else if (roomBelow) {
                move = down;
                if (up < std::abs(down) && nextFree) deferred[deferredCount++] = {i, topIndex, up - down};
            } else if (nextFree) {
                deferred[deferredCount++] = {i, topIndex, up};
            }
            e[i].ds += move;
            if (pair) e[topIndex].ds += move;
        }
        i = topIndex;
    }
    for (int32_t i = 0; i + 1 < map.edgeCount; ++i) {
        const int64_t csSpan = int64_t{e[i + 1].cs} - e[i].cs;
        e[i].scale = csSpan != 0 ? ((int64_t{e[i + 1].ds} - e[i].ds) << 30) / csSpan : map.scale;
    }
    if (map.edgeCount > 0) e[map.edgeCount - 1].scale = map.scale;
    while (deferredCount > 0) {
        const DeferredMove& d = deferred[--deferredCount];
        const int32_t result = e[d.top].ds + d.delta;
        if (d.top + 1 < map.edgeCount && e[d.top + 1].ds < result + kHalf) continue;
        e[d.bottom].ds += d.delta;
        if (d.top != d.bottom) e[d.top].ds += d.delta;
    }
}

}  // namespace

void buildHintMap(HintState& state, HintMap& map, const HintMask* mask, bool isInitial) {
    map.edgeCount = 0;
    map.lastIndex = 0;
    map.scale = state.transform->sy;
    map.hintingEnabled = state.transform->hintingEnabled;
    if (!map.hintingEnabled) {
        map.valid = true;
        return;
    }
    if (!isInitial && !state.initial.valid) buildHintMap(state, state.initial, nullptr, true);
    const uint32_t hCount = state.hStemCount();
    const int32_t totalStems = static_cast<int32_t>(hCount + state.vStems.count);
    if (!mask && totalStems > kMaxStems) {
        setFontStatus(state.status, fontCode(116, FontComponent::Charstrings, FailureKind::LimitExceeded));
        return;
    }
    bool selected[kMaxStems] = {};
    for (uint32_t i = 0; i < hCount && i < static_cast<uint32_t>(kMaxStems); ++i) {
        selected[i] = !mask || mask->selects(static_cast<int32_t>(i));
    }
    const Blues& blues = *state.blues;
    HintMap* initial = isInitial ? nullptr : &state.initial;
    if (blues.emBoxMode) {
        insertHint(map, nullptr, blues.emBoxBottom, HintEdge{});
        insertHint(map, nullptr, HintEdge{}, blues.emBoxTop);
    }
    // Stems already placed or caught by an alignment zone go first.
    for (uint32_t i = 0; i < hCount && i < static_cast<uint32_t>(kMaxStems); ++i) {
        if (!selected[i]) continue;
        HintEdge bottom, top;
        edgesOfStem(state, *state.hStem(i), static_cast<int32_t>(i), map.scale, bottom, top);
        const bool locked = ((bottom.flags | top.flags) & kLocked) != 0;
        if (locked || captureInZone(blues, bottom, top)) {
            insertHint(map, nullptr, bottom, top);
            selected[i] = false;
        }
    }
    if (isInitial) {
        if (map.edgeCount == 0 || map.edges[0].cs > 0 || map.edges[map.edgeCount - 1].cs < 0) {
            insertHint(map, nullptr, HintEdge{0x31, -1, 0, 0, map.scale}, HintEdge{});
        }
    } else {
        for (uint32_t i = 0; i < hCount && i < static_cast<uint32_t>(kMaxStems); ++i) {
            if (!selected[i]) continue;
            HintEdge bottom, top;
            edgesOfStem(state, *state.hStem(i), static_cast<int32_t>(i), map.scale, bottom, top);
            insertHint(map, initial, bottom, top);
        }
    }
    roundEdges(map);
    // Later maps of the glyph keep the device positions this one gave its stems.
    if (!isInitial) {
        for (int32_t i = 0; i < map.edgeCount; ++i) {
            const HintEdge& edge = map.edges[i];
            if ((edge.flags & kSynthetic) || edge.stemIndex < 0) continue;
            StemHint* stem = state.hStem(static_cast<uint32_t>(edge.stemIndex));
            if (isBottomEdge(edge)) stem->deviceBottom = edge.ds;
            if (isTopEdge(edge)) stem->deviceTop = edge.ds;
            stem->edgesFixed = 1;
        }
    }
    map.valid = true;
}

}  // namespace lumio::fonts
