#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "display/projection/Display3DRecord.h"

namespace lumio {

class BitmapFilter;

// The filters a node is drawn through, in order, as the stage's caches run them; the list owns the
// filters behind the pointers.
class NodeFilterList {
public:
    virtual ~NodeFilterList() = default;
    [[nodiscard]] virtual const std::vector<const BitmapFilter*>& filters() const = 0;
};

// Why a node draws through a bitmap cache of its own; the renderer reads the reasons.
enum CacheReason : uint8_t {
    kCacheReasonCacheAsBitmap = 0x02,
    kCacheReasonOpaqueBackground = 0x04,
    kCacheReasonScrollRect = 0x08,
    kCacheReasonFilters = 0x10,
    kCacheReason3D = 0x20,
};

// What scripts set on how a node is drawn: its cache target (the reasons, the opaque background, the
// scroll rectangle in twips, the filter state and the dirty mark), its cacheAsBitmapMatrix, its 3D
// record and its own perspective projection. A node without any of these has no state at all.
struct NodeRenderingState {
    // The filter-state bit a filters assignment sets: the filter output must be rebuilt.
    static constexpr uint8_t kFiltersChanged = 0x08;

    // The cache target: present once a script asked for a cache of any kind.
    bool hasCacheTarget = false;
    uint8_t cacheReasons = 0;
    uint8_t opaqueBlue = 0;
    uint8_t opaqueGreen = 0;
    uint8_t opaqueRed = 0;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t scrollWidth = 0;
    int32_t scrollHeight = 0;
    uint8_t filterState = 0;
    bool dirty = false;
    // The filters scripts gave the node, or null without any.
    std::shared_ptr<const NodeFilterList> filters;
    [[nodiscard]] bool hasFilters() const { return filters && !filters->filters().empty(); }

    std::optional<MATRIX> cacheAsBitmapMatrix;
    // Present while the node is 3D.
    std::unique_ptr<Display3DRecord> display3D;
    std::unique_ptr<PerspectiveProjectionRecord> perspective;
    // The node's glyph outlines, as a clip, passed what one GPU mesh holds: the GPU walk leaves the
    // trees holding it to the rasteriser until the node's text changes.
    bool clipOutlinesUnmeshable = false;
};

}  // namespace lumio
