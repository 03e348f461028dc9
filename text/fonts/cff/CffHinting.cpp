#include "text/fonts/cff/CffFont.h"
#include "text/fonts/cff/CffHintMap.h"

namespace lumio::fonts {

void setupBlues(Blues& blues, const CffFont&, const CffTransform& transform, int32_t, int32_t, int32_t) {
    blues = Blues{};
    blues.scale = transform.sy;
}

bool captureInZone(const Blues&, HintEdge&, HintEdge&) { return false; }

void buildHintMap(HintState& state, HintMap& map, const HintMask*, bool) {
    map.edgeCount = 0;
    map.lastIndex = 0;
    map.valid = true;
    state.mask.changed = false;
}

}  // namespace lumio::fonts
