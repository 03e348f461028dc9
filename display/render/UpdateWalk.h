#pragma once

#include <cstdint>
#include <functional>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class CachedNodeDrawer;
class RenderContentSource;
class Scale9Mapping;
class SObject;

// The walk flags the update walk hands to children besides the nodes' own change bits.
inline constexpr uint32_t kWalkInvisibleSubtree = 0x20000;
inline constexpr uint32_t kWalkInsideMaskOrClip = 0x4000000;
// Below a node drawn through a projected cache: the node's projected area covers every change.
inline constexpr uint32_t kWalkInsideProjected = 0x40000000;

// The per-frame update walk: turns the change bits set by property changes into fresh device
// bounds and dirty rectangles. A changed node invalidates its old device bounds (when it was drawn)
// and its new ones (unless its subtree is invisible); its bounds are recomputed even when
// invisible. Subtrees without changes are not visited. Content under a scale-9 mapping is bounded
// where the mapping lays it; the content of a node drawn through a stage cache (caches, when given)
// lies where its scroll rectangle moves it, under no mapping from outside the cache. A node projected
// in 3D repaints its projected area for any change inside it, its flat descendants none of their own.
class UpdateWalk {
public:
    using DirtySink = std::function<void(const SRECT&)>;

    UpdateWalk(RenderContentSource& content, DirtySink dirty, const CachedNodeDrawer* caches = nullptr)
        : content_(content), dirty_(std::move(dirty)), caches_(caches) {}

    // From node under the parent's device matrix with the walk flags of the parent (0 at the root).
    void updateTree(SObject& node, const MATRIX& parentMatrix, uint32_t walkFlags = 0);

private:
    // The same, the content below the parent laid by the parent's scale-9 mapping (null without one).
    void updateTree(SObject& node, const MATRIX& parentMatrix, uint32_t walkFlags, const Scale9Mapping* parentScale9);

    RenderContentSource& content_;
    DirtySink dirty_;
    const CachedNodeDrawer* caches_;
};

}  // namespace lumio
