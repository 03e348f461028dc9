/*
 * Maps character-space y to device y and manages the hint state of a glyph run. initHintState
 * comes first and resetHintState before each run; mapY then reads the maps that buildHintMap
 * fills, and releaseHintState gives up the stem arrays.
 */
#include "text/fonts/cff/CffHintMap.h"

#include <algorithm>
#include <initializer_list>

#include "text/fonts/FixedPoint.h"

namespace lumio::fonts {

int32_t mapY(HintMap& map, int32_t cs) {
    if (map.edgeCount == 0 || !map.hintingEnabled) return applyFactor(cs, map.scale);
    const HintEdge* edges = map.edges;
    // The search starts at the last edge found, which is short when successive points lie close
    // together; an index left from a larger map restarts at 0.
    int32_t i = map.lastIndex;
    if (i >= map.edgeCount) i = 0;
    while (i + 1 < map.edgeCount && edges[i + 1].cs <= cs) ++i;
    while (i > 0 && edges[i].cs > cs) --i;
    map.lastIndex = i;
    if (cs < edges[0].cs) return edges[0].ds + applyFactor(cs - edges[0].cs, map.scale);
    // With an edge at cs 100, ds 110 and scale 0.5, cs 140 maps to 130. Above the last edge its
    // own scale carries on.
    return edges[i].ds + applyFactor(cs - edges[i].cs, edges[i].scale);
}

void copyHintMap(HintMap& to, const HintMap& from) {
    to.valid = from.valid;
    to.hintingEnabled = from.hintingEnabled;
    to.scale = from.scale;
    to.edgeCount = from.edgeCount;
    to.lastIndex = from.lastIndex;
    std::copy(from.edges, from.edges + from.edgeCount, to.edges);
}

void initHintState(HintState& state, FontAllocator& allocator, FontStatus* status) {
    state.status = status;
    initArray(state.hStems, allocator, status, sizeof(StemHint));
    initArray(state.vStems, allocator, status, sizeof(StemHint));
    state.hStems.growStep = state.vStems.growStep = 32;
}

void releaseHintState(HintState& state) {
    releaseArray(state.hStems);
    releaseArray(state.vStems);
}

void resetHintState(HintState& state, const CffTransform& transform, const Blues& blues) {
    // Only the addresses are kept, so both objects must outlive the run.
    state.transform = &transform;
    state.blues = &blues;
    clearArray(state.hStems);
    clearArray(state.vStems);
    state.mask = HintMask{};
    state.counterMask = HintMask{};
    for (HintMap* map : {&state.current, &state.initial, &state.contourStart, &state.counter}) {
        map->valid = false;
        map->edgeCount = 0;
        map->lastIndex = 0;
        // While a map has no edges, mapY falls back to this plain factor.
        map->scale = transform.sy;
        map->hintingEnabled = transform.hintingEnabled;
    }
}

void refreshHintMap(HintState& state) {
    state.mask.changed = false;
    buildHintMap(state, state.current, state.mask.present ? &state.mask : nullptr, false);
}

}  // namespace lumio::fonts
