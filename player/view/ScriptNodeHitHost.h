#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/hit/ForwardingHitTestHost.h"

namespace lumio {

class MovieNodeCaches;

// The hit-test questions of a player's tree: the drawing data come from the movie's node content, the
// interactive rules from the display objects behind the nodes (mouseEnabled, mouseChildren, buttonMode),
// a script button's hit area from the object of its hit-test state and a sprite's from its hitArea,
// the cached surfaces from the stage's caches.
class ScriptNodeHitHost final : public ForwardingHitTestHost {
public:
    ScriptNodeHitHost(HitTestHost& content, const MovieNodeCaches& caches)
        : ForwardingHitTestHost(content), caches_(caches) {}

    [[nodiscard]] std::optional<uint32_t> interactiveFlags(SObject& node) override;
    [[nodiscard]] SObject* buttonHitState(SObject& node) override;
    [[nodiscard]] SObject* hitArea(SObject& node) override;
    [[nodiscard]] std::optional<CachedSurfaceHit> cachedSurfaceAt(SObject& node, const SPOINT& point,
                                                                 bool ignoreBounds) override;
    [[nodiscard]] std::optional<SPOINT> cachedScrollOffset(SObject& node) override;

    // The node that receives the pointer for a hit: a script object that takes no pointer events of
    // its own (a shape, a bitmap) hands the hit to its nearest interactive parent, or to none when
    // that parent's mouseEnabled is off. Nodes without a script object keep it.
    [[nodiscard]] static SObject* pointerTarget(SObject* hit);

private:
    const MovieNodeCaches& caches_;
};

}  // namespace lumio
