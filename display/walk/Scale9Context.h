#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "base/geom/Scale9Mapping.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScrollRectClip.h"

namespace lumio {

class SObject;

// The bounds of a node's own content under a matrix, as its drawing data gives them.
using NodeContentBounds = std::function<SRECT(SObject& node, const MATRIX& matrix)>;

// The bounds a node's scaling grid is laid over, in its local twips: its own content's and each
// child's own content under the child's matrix.
[[nodiscard]] SRECT scale9ContentBounds(SObject& node, const NodeContentBounds& content);

// The scale-9 mapping node's content is drawn under, made in out: the node's own grid laid over its
// content bounds, parentMatrix (the parent's device matrix) after it; else, for a shape or morph
// shape, the mapping of the sprite it lies in (inherited) with the node's matrix before it. A grid
// that cannot be laid (empty, not strictly inside the content, on a rotated or flipped node) leaves
// a shape the inherited mapping. Null when no mapping applies.
const Scale9Mapping* scale9MappingFor(SObject& node, const MATRIX& parentMatrix, const Scale9Mapping* inherited,
                                      const NodeContentBounds& content, Scale9Mapping& out);
// Whether the node has a scaling grid of its own.
[[nodiscard]] bool hasScale9Grid(const SObject& node);
// Whether a mapping is made for node's content under the mapping its parent's content lies under:
// for a node with a grid or under a mapping.
[[nodiscard]] inline bool scale9MappingApplies(const SObject& node, const Scale9Mapping* parentScale9) {
    return parentScale9 != nullptr || hasScale9Grid(node);
}
// Room on a walk's stack for the one mapping it may make for a node, left untouched until one is
// made. An empty std::optional would only set its flag, yet the pointer walk, which holds this room
// for every node it enters, ran about a tenth slower with one; the render walks run alike with either,
// and take the same room so that every walk places its mapping one way.
class Scale9Storage {
public:
    Scale9Storage() {}
    Scale9Storage(const Scale9Storage&) = delete;
    Scale9Storage& operator=(const Scale9Storage&) = delete;
    // A fresh mapping in the room, replacing any made before.
    Scale9Mapping& make() { return *std::construct_at(&mapping_); }

private:
    static_assert(std::is_trivially_destructible_v<Scale9Mapping>, "the room is left without a destructor");
    union {
        Scale9Mapping mapping_;
    };
};
// The walks' form of scale9MappingFor: under the parent's device matrix and the mapping the parent's
// content lies under, the mapping node's content is drawn under, made in storage only for a node with
// a grid or under a mapping (the bounds asked for only then).
template <typename ContentBounds>
[[nodiscard]] const Scale9Mapping* scale9MappingIn(SObject& node, const MATRIX& parentMatrix,
                                                   const Scale9Mapping* parentScale9, ContentBounds&& content,
                                                   Scale9Storage& storage) {
    if (!scale9MappingApplies(node, parentScale9)) return nullptr;
    return scale9MappingFor(node, parentMatrix, parentScale9, content, storage.make());
}
// The render walks' placing of node's content in own (its context, the parent's applied): a node
// with a cache met off the cache's path (scroll: that cache's scroll offset) is drawn where the
// update walk and the hit test place it, moved by its scroll rectangle, and without a mapping (its
// cache would draw its content afresh without one); any other under scale9MappingIn's mapping.
template <typename ContentBounds>
void placeWalkedContent(SObject& node, const ClipContext& parent, const std::optional<SPOINT>& scroll,
                        ContentBounds&& content, ClipContext& own, Scale9Storage& storage) {
    if (scroll) {
        moveByScrollOffset(own.matrix, *scroll);
        own.scale9 = nullptr;
        return;
    }
    own.scale9 = scale9MappingIn(node, parent.matrix, parent.scale9, content, storage);
}
// The device bounds of node's own content (local bounds given) through the mapping; empty for empty
// bounds.
[[nodiscard]] SRECT scale9MappedBounds(const Scale9Mapping& mapping, const SRECT& localBounds);

}  // namespace lumio
