#include "display/render/UpdateWalk.h"

#include <optional>

#include "base/geom/Scale9Mapping.h"
#include "display/list/SObject.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderWalk.h"
#include "display/walk/ClipContext.h"
#include "display/walk/Scale9Context.h"
#include "display/walk/ScrollRectClip.h"

namespace lumio {

namespace {

// Content or position changed: the node's own dirty bit, moved and pixels-changed.
constexpr uint32_t kContentChangeBits = 0x8100001;
// The node's own bits its children inherit: dirty, repaint cache area, moved, pixels, subtree.
constexpr uint32_t kInheritedChangeBits = 0x28140001;
// What a fresh bounds computation clears.
constexpr uint32_t kClearedAfterUpdate = 0x28140003;

}  // namespace

void UpdateWalk::updateTree(SObject& node, const MATRIX& parentMatrix, uint32_t walkFlags) {
    updateTree(node, parentMatrix, walkFlags, nullptr);
}

void UpdateWalk::updateTree(SObject& node, const MATRIX& parentMatrix, uint32_t walkFlags,
                            const Scale9Mapping* parentScale9) {
    if ((walkFlags & ~kWalkInsideProjected) == 0 && (node.flags() & (kContentChangeBits | bits(SObjectFlag::ChildChanged))) == 0) return;
    MATRIX device;
    composeNodeMatrix(parentMatrix, node, device);
    // A scroll rectangle moves the node's content, through its cache or, off the cache path, as the
    // render walk moves it.
    const std::optional<SPOINT> cacheOffset = caches_ != nullptr ? caches_->scrollOffset(node) : std::nullopt;
    const std::optional<SPOINT> scroll = walkedScrollOffset(scrollRectClipOf(node, device, cacheOffset), cacheOffset);
    if (scroll) {
        moveByScrollOffset(device, *scroll);
    }
    // The mapping the render walk draws the node's content through: none for a cached node, whose
    // cache draws it afresh.
    Scale9Storage storage;
    const Scale9Mapping* scale9 =
        scroll ? nullptr
               : scale9MappingIn(
                     node, parentMatrix, parentScale9,
                     [this](SObject& n, const MATRIX& m) { return content_.transformedBounds(n, m); }, storage);
    // The flags for the children.
    uint32_t childFlags = walkFlags;
    if (node.has(SObjectFlag::IsMask) || node.auxiliary().clipDepth != 0) childFlags |= kWalkInsideMaskOrClip;
    if (!node.has(SObjectFlag::Visible) && (childFlags & kWalkInsideMaskOrClip) == 0) childFlags |= kWalkInvisibleSubtree;
    childFlags |= node.flags() & kInheritedChangeBits;
    const std::optional<SRECT> projected = caches_ != nullptr ? caches_->projectedBounds(node) : std::nullopt;
    // A projected node shows its flat content only through its projection: a change anywhere inside
    // repaints its projected area, and its flat descendants repaint nothing of their own.
    const bool repaints = projected || (walkFlags & kWalkInsideProjected) == 0;
    if (projected) childFlags |= kWalkInsideProjected;
    if ((childFlags & kContentChangeBits) != 0 || (projected && node.has(SObjectFlag::ChildChanged))) {
        // The old picture goes, the new one comes. A node drawn flat before its ancestor turned 3D
        // still has its old picture on screen, so the old bounds repaint even inside a projection.
        if (node.has(SObjectFlag::Drawn)) {
            if (!node.drawnBounds.isEmpty()) dirty_(node.drawnBounds);
            node.clear(SObjectFlag::Drawn);
        }
        if (projected) {
            node.drawnBounds = *projected;
        } else if (scale9 != nullptr) {
            node.drawnBounds = scale9MappedBounds(*scale9, content_.transformedBounds(node, MATRIX{}));
        } else {
            node.drawnBounds = content_.transformedBounds(node, device);
        }
        if (repaints && (childFlags & kWalkInvisibleSubtree) == 0 && !node.drawnBounds.isEmpty()) dirty_(node.drawnBounds);
        node.clear(static_cast<SObjectFlag>(kClearedAfterUpdate));
    } else {
        node.clear(SObjectFlag::ChildChanged);
        node.clear(SObjectFlag::RepaintCacheArea);
    }
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        updateTree(*child, device, childFlags, scale9);
    }
}

}  // namespace lumio
