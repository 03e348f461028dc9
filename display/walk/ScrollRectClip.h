#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "base/geom/SaturatingSum.h"
#include "display/list/NodeScrollRect.h"
#include "display/walk/ClipContext.h"

namespace lumio {

class SObject;

// The part of the node's space its scroll rectangle shows, the origin to the origin plus the size
// (each edge saturating): what a scrolled node measures as; none without a scroll rectangle.
[[nodiscard]] std::optional<SRECT> scrollRectShownArea(const SObject& node);

// A node's scroll rectangle as a walk that draws the node off its cache applies it: the content moved
// by the rectangle's origin and cut to the rectangle's size, both under the node's device matrix.
struct ScrollRectClip {
    // The rectangle's corners, (0, 0) to its size in the node's space, in device units.
    SPOINT corners[4];
    // The device offset by which the origin moves the node's content.
    SPOINT offset;
    // A rectangle without area shows nothing.
    bool empty = false;
};

// The clip of the node's scroll rectangle under its device matrix (before the scroll moves it); none
// without one. The offset is the cache's when the stage keeps one (cacheOffset), so that both
// paths move the content alike; else the origin under the matrix.
[[nodiscard]] std::optional<ScrollRectClip> scrollRectClipOf(const SObject& node, const MATRIX& device,
                                                             const std::optional<SPOINT>& cacheOffset);

// Moves the matrix's translation back by a scroll offset, each coordinate saturating (offsets from
// scripts may lie anywhere in the coordinate range).
inline void moveByScrollOffset(MATRIX& matrix, const SPOINT& offset) {
    matrix.tx = saturatingAdd(matrix.tx, -static_cast<int64_t>(offset.x));
    matrix.ty = saturatingAdd(matrix.ty, -static_cast<int64_t>(offset.y));
}

// The matrix a child's content is placed by under its parent's content matrix: its scroll origin
// moved back (saturating), then its own matrix, then the parent's.
[[nodiscard]] MATRIX childContentMatrix(const SObject& child, const MATRIX& parentContent);

// The offset a walk moves the node's content by: the scroll rectangle's, else the cache's (a cached
// node without a scroll rectangle: (0, 0)); none for a node with neither.
[[nodiscard]] inline std::optional<SPOINT> walkedScrollOffset(const std::optional<ScrollRectClip>& scroll,
                                                              const std::optional<SPOINT>& cacheOffset) {
    return scroll ? std::optional<SPOINT>(scroll->offset) : cacheOffset;
}

// Where a walk's contexts come from: the stage's context, and for a walk that began with one node's
// content (a cache drawing its node) that node and its content's context.
struct WalkOrigin {
    ClipContext stage;
    const SObject* top = nullptr;
    ClipContext topContent;
};

// The offset of the cache the stage draws a node through; none for a node it keeps no cache for.
using CacheScrollOffsetOf = std::function<std::optional<SPOINT>(const SObject&)>;

// The context node's parent gives it as the walks place its content: every ancestor applied, root
// first, each moving what lies in it by its scroll offset (the cache's where cacheOffsetOf gives one,
// else its scroll rectangle's origin). It starts from the origin's top content when top is an
// ancestor of node, else from the stage. Masks are placed so, wherever they lie in the tree.
[[nodiscard]] ClipContext scrolledParentContext(const SObject& node, const WalkOrigin& origin,
                                                const CacheScrollOffsetOf& cacheOffsetOf);

// The stage's context for a walk that draws a node's content under content (a cache drawing its node
// afresh): the stage there, with every ancestor and the node applied as scrolledParentContext applies
// them under stageToDevice (the stage caches' device offsets from cacheOffsetOf, whole pixels as the
// caches move their content), places the node's content where content does, so that a mask
// elsewhere in the tree lands in the drawing's space. The identity context when the node's place has
// no inverse.
[[nodiscard]] ClipContext stageContextUnder(const SObject& node, const MATRIX& content, const MATRIX& stageToDevice,
                                            const CacheScrollOffsetOf& cacheOffsetOf);

}  // namespace lumio
