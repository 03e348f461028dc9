// The coordinate queries of lumio.display::DisplayObject: points between the object's space and the
// stage, bounds in another object's space, and the point and object hit tests. Points arrive in
// pixels and become twips truncated toward zero (NaN giving 0); results are twips over 20.
#include <algorithm>

#include "api_glue.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/RectOps.h"
#include "api/geom/GeomScriptObjects.h"
#include "display/list/SObject.h"
#include "display/projection/Display3DRecord.h"
#include "player/movie/display/NodeGeometry.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/NativeBinding.h"
#include "api/geom/ScriptGeometryValues.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

// Answers coordinate questions by handing the geometry to node_geometry and wrapping the outcome
// in new script objects. The point conversions, the point hit test and globalToLocal3D work in
// truncated twips, while local3DToGlobal scales floats without truncating. getBounds and getRect
// share one path and differ only in which local box is measured. Conversion between two objects
// goes through the stage: out of the first node's space, then into the second's. An object without
// a node still gets an answer: the given point, null or false, depending on the query.
constexpr double kCoordinateTwips = 20.0;

// Callers run this before they look at the node, so a null or non-object argument raises the
// error, under the name passed here, even when the object has no node.
ScriptObject* requiredCoordinateArgument(MethodEnv* env, Atom value, const char* name) {
    if (!isObjectAtom(value) || isNullAtom(value)) lumio::display_errors::nullParameter(*env->toplevel(), name);
    return atomObject(value);
}

// Dividing by the double constant keeps fractions of a pixel. With truncation on the way in, a
// coordinate of 1.99 pixels becomes 39 twips and, if no transform applies, comes back as 1.95.
Atom coordinatePointResult(MethodEnv* env, lumio::SPOINT p) {
    return lumio::native::newPoint(*env->toplevel(), p.x / kCoordinateTwips, p.y / kCoordinateTwips)->toAtom();
}

// The bounding box, in target's space, of the node's bounds in its own space (with strokes, or of its
// outlines alone).
lumio::SRECT nodeBoundsInSpace(lumio::SObject& node, const lumio::SObject& target, bool outlines) {
    // Both kinds of box are in the node's own space, so the choice of outlines affects only this
    // step and the conversion below is the same for either.
    const lumio::SRECT local =
        outlines ? lumio::node_geometry::localOutlineBounds(node) : lumio::node_geometry::localBounds(node);
    // The same node needs no conversion, and an empty box has to leave here: its corners would
    // otherwise be mapped as if they were real points and could come out as a box with a position.
    if (&node == &target || local.isEmpty()) return local;
    // All four corners are needed because rotation or skew can make any of them the extreme one. A
    // square of 100 twips turned by 45 degrees, for example, needs a box about 141 twips wide,
    // which two opposite corners alone would not give.
    const lumio::SPOINT corners[4] = {{local.xmin, local.ymin}, {local.xmax, local.ymin}, {local.xmin, local.ymax},
                                      {local.xmax, local.ymax}};
    lumio::SRECT box;
    for (const lumio::SPOINT& corner : corners) {
        const lumio::SPOINT p =
            lumio::node_geometry::stageToLocal(target, lumio::node_geometry::localToStage(node, corner));
        // SRECT lists xmin, xmax, ymin, ymax, so this is a rectangle of no size at the mapped
        // corner, and the union stretches the box to reach it.
        box = lumio::rectUnion(box, lumio::SRECT{p.x, p.x, p.y, p.y});
    }
    return box;
}

Atom nodeBoundsQuery(MethodEnv* env, DisplayObjectObject* self, Atom targetSpace, bool outlines) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return kNullObjectAtom;
    // A null, a non-object or an object that is not a display object gives no target here and
    // raises no error.
    DisplayObjectObject* target = isObjectAtom(targetSpace) && !isNullAtom(targetSpace)
                                      ? DisplayObjectObject::fromObject(atomObject(targetSpace))
                                      : nullptr;
    // Without a usable target the node is measured in its own space, so getBounds(null) returns
    // the local bounds.
    const lumio::SObject* targetNode = target != nullptr && target->node() != nullptr ? target->node() : node;
    const lumio::SRECT r = nodeBoundsInSpace(*node, *targetNode, outlines);
    Toplevel& toplevel = *env->toplevel();
    // Empty bounds are reported as a rectangle of four zeros, so their raw edge values never reach
    // the script.
    if (r.isEmpty()) return lumio::native::newRectangle(toplevel, 0, 0, 0, 0)->toAtom();
    const double xmin = r.xmin / kCoordinateTwips, ymin = r.ymin / kCoordinateTwips;
    // The rectangle takes a width and a height, not far edges: xmin 40 and xmax 240 twips give x 2
    // and width 10.
    return lumio::native::newRectangle(toplevel, xmin, ymin, r.xmax / kCoordinateTwips - xmin,
                                       r.ymax / kCoordinateTwips - ymin)
        ->toAtom();
}

}  // namespace

Atom DisplayObject_globalToLocal(MethodEnv* env, DisplayObjectObject* self, Atom point) {
    // The argument is checked and converted first. An object without a node then returns the same
    // point, already truncated to whole twips.
    const lumio::SPOINT p = lumio::script_geometry::pointInTwips(requiredCoordinateArgument(env, point, "point"));
    const lumio::SObject* node = self->node();
    return coordinatePointResult(env, node != nullptr ? lumio::node_geometry::stageToLocal(*node, p) : p);
}

Atom DisplayObject_localToGlobal(MethodEnv* env, DisplayObjectObject* self, Atom point) {
    const lumio::SPOINT p = lumio::script_geometry::pointInTwips(requiredCoordinateArgument(env, point, "point"));
    const lumio::SObject* node = self->node();
    return coordinatePointResult(env, node != nullptr ? lumio::node_geometry::localToStage(*node, p) : p);
}

// getRect measures the outlines without strokes where the content keeps them apart (script drawing,
// shapes from version 8, a text line's logical box).
Atom DisplayObject_getBounds(MethodEnv* env, DisplayObjectObject* self, Atom targetSpace) {
    return nodeBoundsQuery(env, self, targetSpace, false);
}

Atom DisplayObject_getRect(MethodEnv* env, DisplayObjectObject* self, Atom targetSpace) {
    return nodeBoundsQuery(env, self, targetSpace, true);
}

// Serves two tests. With usePoint, x and y are a stage position in pixels and other is ignored;
// without it, other is the object to compare with, and x, y and shapeFlag are ignored.
bool DisplayObject__hitTest(MethodEnv* env, DisplayObjectObject* self, bool usePoint, double x, double y,
                            bool shapeFlag, Atom other) {
    lumio::SObject* node = self->node();
    if (!usePoint) {
        // This comes before the node check, so a null argument raises the error even if this
        // object has no node, where a valid one would just give false.
        if (!isObjectAtom(other) || isNullAtom(other)) lumio::display_errors::nullParameter(*env->toplevel(), "hitTestObject");
        if (node == nullptr) return false;
        DisplayObjectObject* otherObject = DisplayObjectObject::fromObject(atomObject(other));
        if (otherObject == nullptr || otherObject->node() == nullptr) return false;
        // Both boxes are taken in stage space, which makes them comparable whatever parents the
        // two objects have. The test is on boxes alone, so two shapes whose boxes overlap count as
        // a hit even where their outlines do not meet.
        const lumio::SRECT a = lumio::node_geometry::boundsInStage(*node);
        const lumio::SRECT b = lumio::node_geometry::boundsInStage(*otherObject->node());
        // Rectangles that only touch count as a hit.
        return !a.isEmpty() && !b.isEmpty() && a.xmax >= b.xmin && b.xmax >= a.xmin && a.ymax >= b.ymin &&
               b.ymax >= a.ymin;
    }
    if (node == nullptr) return false;
    const lumio::SPOINT p{lumio::script_geometry::twipsTruncated(x), lumio::script_geometry::twipsTruncated(y)};
    // With shapeFlag the point has to land on a shape of the node; otherwise lying within its
    // stage bounding box is enough.
    if (shapeFlag) return lumio::node_geometry::shapesAtStagePoint(*node, p) != nullptr;
    return lumio::rectContains(lumio::node_geometry::boundsInStage(*node), p.x, p.y);
}

Atom DisplayObject_local3DToGlobal(MethodEnv* env, DisplayObjectObject* self, Atom point3d) {
    ScriptObject* vector = requiredCoordinateArgument(env, point3d, "position");
    lumio::SObject* node = self->node();
    if (node == nullptr) return kNullObjectAtom;
    // The call leaves a 2D object 3D.
    (void)self->ensure3D(false);
    // Read x, y and z only; the vector's fourth component plays no part. They are scaled to twips
    // as floats, so unlike the 2D queries no fraction is cut off: 1.99 pixels go in as about 39.8
    // twips.
    const lumio::Float4 v = lumio::GeomScriptObjects::vector3D(vector);
    lumio::Matrix3DValues toStage{};
    // This has to follow ensure3D, so that the concatenated matrix is taken from a node that
    // already has its 3D record.
    lumio::node_geometry::concatenatedMatrix3D(*node, toStage);
    const lumio::Float4 p = lumio::matrix3DProjectPoint(toStage, v.x * 20.0f, v.y * 20.0f, v.z * 20.0f);
    return lumio::native::newPoint(*env->toplevel(), p.x / kCoordinateTwips, p.y / kCoordinateTwips)->toAtom();
}

Atom DisplayObject_globalToLocal3D(MethodEnv* env, DisplayObjectObject* self, Atom point) {
    ScriptObject* given = requiredCoordinateArgument(env, point, "point");
    lumio::SObject* node = self->node();
    if (node == nullptr) return kNullObjectAtom;
    // A 2D object is an error here and is not converted, in contrast to local3DToGlobal, which
    // makes the object 3D itself.
    if (!node->is3D()) lumio::display_errors::invalidParameter(*env->toplevel());
    const lumio::SPOINT p = lumio::node_geometry::stageToLocal(*node, lumio::script_geometry::pointInTwips(given));
    // The result lies in the object's own plane: x and y in pixels, z 0 and w 1.
    lumio::GeomScriptObjects objects(env);
    return objects
        .newVector3D({static_cast<float>(p.x / kCoordinateTwips), static_cast<float>(p.y / kCoordinateTwips), 0.0f,
                      1.0f})
        ->toAtom();
}

}  // namespace vexcore
