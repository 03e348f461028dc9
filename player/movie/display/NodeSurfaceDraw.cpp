/*
 * Draws a display subtree into a bitmap surface on the CPU. The draw saves and widens each node's
 * stage state, walks the subtree into a rasteriser bound to the surface, paints, then puts the
 * state back. Bare pixels take the same path, wrapped in a temporary node.
 */
#include "player/movie/display/NodeSurfaceDraw.h"

#include <utility>
#include <vector>

#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "display/render/RenderWalk.h"
#include "display/walk/ClipContext.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/display/MovieNodeContent.h"
#include "render/bitmap/BitmapRef.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The stage state a draw changes on the nodes it walks, put back afterwards.
struct DrawnState {
    SObject* node;
    SRECT drawnBounds;
    bool drawn;
};

// Lets the walk meet every node of the subtree: their drawn bounds are the stage's, not the surface's.
void openSubtree(SObject& node, std::vector<DrawnState>& saved) {
    // Saved before setHuge overwrites the bounds. The entry keeps a raw pointer, so the node must
    // stay alive until restoreSubtree runs.
    saved.push_back(DrawnState{&node, node.drawnBounds, node.has(SObjectFlag::Drawn)});
    node.drawnBounds.setHuge();
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) openSubtree(*child, saved);
}

void restoreSubtree(const std::vector<DrawnState>& saved) {
    for (const DrawnState& state : saved) {
        state.node->drawnBounds = state.drawnBounds;
        if (state.drawn) {
            state.node->set(SObjectFlag::Drawn);
        } else {
            state.node->clear(SObjectFlag::Drawn);
        }
    }
}

}  // namespace

bool drawIntoSurface(SObject& node, BitmapSurface& target, const SurfaceDrawSettings& settings) {
    const SRECT clip = rectIntersection(settings.clip, SRECT{0, target.width(), 0, target.height()});
    // Leaves before any node's state is touched, so there is nothing to restore. Past this point
    // the answer is true even if the walk finds nothing to draw.
    if (clip.isEmpty() || clip.xmin >= clip.xmax || clip.ymin >= clip.ymax || !target.isValid()) return false;
    const int32_t factor = settings.factor;
    MATRIX toDevice;
    // Twips to supersampled device units: at factor 4 the scale is 0.2, so a pixel's 20 twips
    // become 4 units.
    toDevice.setScaleFloat(static_cast<float>(factor) / 20.0f, static_cast<float>(factor) / 20.0f);
    MATRIX source = settings.matrix;
    ClipContext context;
    MATRIX::concat(source, toDevice, context.matrix);
    context.colorTransform = settings.colorTransform;

    std::vector<DrawnState> saved;
    openSubtree(node, saved);
    {
        MovieNodeContent content;
        Rasterizer raster;
        raster.setTarget(&target, &clip, factor);
        raster.reset();
        raster.setReadsTarget(true);
        raster.setLinear(settings.linear);
        // The walk's bounds are in device units too: a clip from 10 to 50 pixels becomes 40 to 200
        // at factor 4.
        RenderWalk walk(content, raster,
                        SRECT{clip.xmin * factor, clip.xmax * factor, clip.ymin * factor, clip.ymax * factor});
        walk.openLayer(settings.blendMode, node.firstChild() != nullptr, context);
        walk.updateRenderObject(node, context, nullptr);
        raster.paintAll();
        // Adds to the caller's count without resetting it, so one counter can total several draws.
        if (settings.rasterisedNodes != nullptr) *settings.rasterisedNodes += content.rasterisedNodeCount();
    }
    restoreSubtree(saved);
    return true;
}

bool drawBitmapIntoSurface(NodeHost& host, std::shared_ptr<NativeBitmapData> pixels, BitmapSurface& target,
                           const SurfaceDrawSettings& settings, bool smoothing) {
    // Lives on this stack frame while the node is given its address, hence the detach before
    // returning, whether or not the draw succeeded.
    CharacterRecord record;
    record.kind = CharacterKind::BitmapObject;
    record.bitmap = std::make_shared<BitmapRef>(std::move(pixels), nullptr);
    record.bitmap->smoothing = smoothing;
    SObject* node = SObject::create(host);
    node->set(SObjectFlag::Visible);
    node->setCharacter(&record, static_cast<int32_t>(CharacterKind::BitmapObject));
    const bool drawn = drawIntoSurface(*node, target, settings);
    // The node outlives this call until it is collected; it no longer shows the record.
    node->setCharacter(nullptr, SObject::kNoCharacter);
    return drawn;
}

}  // namespace lumio
