/*
 * Passes each hit-test query to a wrapped host with its arguments and result unchanged, so a
 * subclass can replace single answers. The wrapped host knows nothing of the wrapper: queries it
 * makes on itself do not reach a subclass's overrides.
 */
#pragma once

#include "display/hit/PointerHitTest.h"

namespace lumio {

// A hit-test host answering every question from another host; a subclass overrides what it answers
// differently (the caches it knows, the projection a node lies under).
class ForwardingHitTestHost : public HitTestHost {
public:
    explicit ForwardingHitTestHost(HitTestHost& inner) : inner_(inner) {}

    // Nothing is cleared here: the pointer walk empties its edge list before it asks for a node's
    // edges.
    void buildHitEdges(SObject& node, const MATRIX& toDevice, std::vector<HitEdge>& out) override {
        inner_.buildHitEdges(node, toDevice, out);
    }
    void buildScale9HitEdges(SObject& node, const MATRIX& toDevice, const Scale9Mapping& scale9,
                             std::vector<HitEdge>& out) override {
        inner_.buildScale9HitEdges(node, toDevice, scale9, out);
    }
    [[nodiscard]] SRECT transformedBounds(SObject& node, const MATRIX& toDevice) override {
        return inner_.transformedBounds(node, toDevice);
    }
    [[nodiscard]] SRECT textBounds(SObject& node) override { return inner_.textBounds(node); }
    // An empty result differs from flags of 0: only without flags does the pointer walk go on to
    // ask legacyActsAsButton.
    [[nodiscard]] std::optional<uint32_t> interactiveFlags(SObject& node) override {
        return inner_.interactiveFlags(node);
    }
    [[nodiscard]] bool fromScriptMovie(SObject& node) override { return inner_.fromScriptMovie(node); }
    [[nodiscard]] SObject* hitArea(SObject& node) override { return inner_.hitArea(node); }
    [[nodiscard]] SObject* buttonHitState(SObject& node) override { return inner_.buttonHitState(node); }
    [[nodiscard]] bool legacyActsAsButton(SObject& node) override { return inner_.legacyActsAsButton(node); }
    // An empty result sends the pointer walk to the node's scroll rectangle instead.
    [[nodiscard]] std::optional<CachedSurfaceHit> cachedSurfaceAt(SObject& node, const SPOINT& point,
                                                                 bool ignoreBounds) override {
        return inner_.cachedSurfaceAt(node, point, ignoreBounds);
    }
    [[nodiscard]] std::optional<SPOINT> cachedScrollOffset(SObject& node) override {
        return inner_.cachedScrollOffset(node);
    }

protected:
    [[nodiscard]] HitTestHost& inner() { return inner_; }

private:
    // Not owned: the wrapped host must outlive this object.
    HitTestHost& inner_;
};

}  // namespace lumio
