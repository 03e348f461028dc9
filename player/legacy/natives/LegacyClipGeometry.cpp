/*
 * Converts points, tests hits and measures bounds for legacy clips by way of stage space. Script
 * values come in as pixels, are worked on as whole twips and go back as pixels. Reading a member
 * or resolving a path can run script, so the node is fetched again with liveClipNode afterwards,
 * and a clip that is gone ends the call.
 */
#include "player/legacy/natives/LegacyClipGeometry.h"

#include <array>

#include "base/geom/RectOps.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/movie/display/NodeGeometry.h"

namespace lumio {

namespace {

using namespace native_arguments;

constexpr double kClipTwipsPerPixel = 20.0;

// The fraction of a twip is dropped: 1.26 pixels is 25.2 twips and becomes 25, which reads back as
// 1.25.
int32_t pixelsToClipTwips(double pixels) { return saturatingTruncate(pixels * kClipTwipsPerPixel); }

// The box of a rectangle's corners carried from one node's space to the stage, then into the
// target's space.
SRECT clipCornersInto(const SObject& from, const SObject& target, const SRECT& rect) {
    // All four corners are needed, since under rotation any of them can be the outermost. A square
    // of side 100 turned by 45 degrees spans about 141 across, while its (xmin, ymin) and (xmax,
    // ymax) corners alone would land on one vertical line and give no width.
    const std::array<SPOINT, 4> corners{{{rect.xmin, rect.ymin}, {rect.xmax, rect.ymin}, {rect.xmin, rect.ymax},
                                         {rect.xmax, rect.ymax}}};
    SRECT box;
    for (const SPOINT& corner : corners) {
        const SPOINT p = node_geometry::stageToLocal(target, node_geometry::localToStage(from, corner));
        box = rectUnion(box, SRECT{p.x, p.x, p.y, p.y});
    }
    return box;
}

}  // namespace

void convertClipPoint(NativeCallRecord& call, SObject&, bool toStage) {
    if (call.argc != 1) return;
    ScriptObject* point = NativeCallRecord::objectOfValue(call.args[0]);
    if (point == nullptr) return;
    LegacyRuntime& runtime = *call.runtime;
    const ScriptAtom x = memberValue(runtime, *point, "x");
    const ScriptAtom y = memberValue(runtime, *point, "y");
    // The type is tested without converting, so a point whose "x" is the string "10" is left as it
    // was.
    if (!NativeCallRecord::isNumberValue(x) || !NativeCallRecord::isNumberValue(y)) return;
    const SPOINT twips{pixelsToClipTwips(atomToNumber(runtime, x)), pixelsToClipTwips(atomToNumber(runtime, y))};
    SObject* node = liveClipNode(call);  // the getters may have removed the clip
    if (node == nullptr) return;
    const SPOINT moved =
        toStage ? node_geometry::localToStage(*node, twips) : node_geometry::stageToLocal(*node, twips);
    (void)point->setNumberVariable("x", moved.x / kClipTwipsPerPixel);
    (void)point->setNumberVariable("y", moved.y / kClipTwipsPerPixel);
}

bool clipHitTest(NativeCallRecord& call, SObject& node) {
    LegacyRuntime& runtime = *call.runtime;
    const SRECT bounds = node_geometry::boundsInStage(node);
    if (call.argc >= 2) {
        SObject* root = rootClipOf(runtime, node, nullptr);
        // numberAt and truthAt count arguments from 1, while call.args counts from 0.
        const SPOINT local{pixelsToClipTwips(numberAt(call, 1, 0)), pixelsToClipTwips(numberAt(call, 2, 0))};
        const SPOINT point = root != nullptr ? node_geometry::localToStage(*root, local) : local;
        if (truthAt(call, 3, false)) return node_geometry::shapesAtStagePoint(node, point) != nullptr;
        return !bounds.isEmpty() && point.x >= bounds.xmin && point.x <= bounds.xmax && point.y >= bounds.ymin &&
               point.y <= bounds.ymax;
    }
    if (call.argc != 1 || bounds.isEmpty()) return false;
    SObject* other = targetPathArgToNode(call, call.args[0]);
    // The bounds taken at the top serve only the early exit here; both boxes are measured anew
    // below because script run by the lookup may have moved either clip.
    SObject* live = liveClipNode(call);  // the lookup may run getters that remove the clip
    if (other == nullptr || live == nullptr) return false;
    return !rectIntersection(node_geometry::boundsInStage(*live), node_geometry::boundsInStage(*other)).isEmpty();
}

void clipBoundsObject(NativeCallRecord& call, SObject& given) {
    SObject* node = &given;
    SObject* target = node;
    if (call.argc >= 1) {
        target = targetPathArgToNode(call, call.args[0]);
        node = liveClipNode(call);  // the lookup may run getters that remove the clip
        if (target == nullptr || node == nullptr) return;
    }
    SRECT bounds = node_geometry::localBounds(*node);
    // Empty bounds hold no real corners to carry over, so they are reported as they are.
    if (target != node && !bounds.isEmpty()) bounds = clipCornersInto(*node, *target, bounds);
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* result = runtime.newPlainObject();
    if (result == nullptr) return;
    call.result.makeObject(result);
    (void)result->setNumberVariable("xMin", bounds.xmin / kClipTwipsPerPixel);
    (void)result->setNumberVariable("xMax", bounds.xmax / kClipTwipsPerPixel);
    (void)result->setNumberVariable("yMin", bounds.ymin / kClipTwipsPerPixel);
    (void)result->setNumberVariable("yMax", bounds.ymax / kClipTwipsPerPixel);
}

}  // namespace lumio
