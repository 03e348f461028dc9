// The natives of lumio.geom::Transform: the 2D matrix, colour transform, 3D matrix and perspective
// projection of one display object, their concatenated forms and its pixel bounds, read from and
// written to the object's node at every access.
#include <array>
#include <memory>
#include <optional>

#include "api_glue.h"
#include "base/geom/Matrix3DMath.h"
#include "api/geom/LinkedPerspective.h"
#include "api/geom/Matrix3DObject.h"
#include "api/geom/PerspectiveProjectionObject.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/NodeTransformProperties.h"
#include "display/list/SObject.h"
#include "display/render/NodeBounds.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/NodeGeometry.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/display/ScriptPointerHost.h"
#include "api/geom/TransformObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

namespace geometry = lumio::script_geometry;

constexpr double kTransformTwips = 20.0;

// The display object of the transform; TypeError 2007 "displayObject" for a transform without one.
DisplayObjectObject& transformTarget(MethodEnv* env, TransformObject* self) {
    // The object is dereferenced right after the check, so this relies on nullParameter not
    // returning.
    DisplayObjectObject* object = self->displayObject();
    if (object == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "displayObject");
    return *object;
}

// A primitive value is reported in the same way as null, under the parameter name the caller
// gives.
ScriptObject* requiredTransformArgument(MethodEnv* env, Atom value, const char* name) {
    if (!isObjectAtom(value) || isNullAtom(value)) lumio::display_errors::nullParameter(*env->toplevel(), name);
    return atomObject(value);
}

// The matrix, matrix3D and colorTransform setters call this once the node holds its new values.
void markTransformChange(lumio::SObject& node) {
    node.invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
    node.set(lumio::SObjectFlag::ScriptControlled);
}

// Drops the node's 3D state: its linked Matrix3D keeps its values, unlinked.
void dropNode3D(DisplayObjectObject& object, lumio::SObject& node) {
    // Unlinking comes first, while the node still holds the 3D data that the script's Matrix3D is
    // linked to.
    object.linkMatrix3D(nullptr);
    node.drop3D();
}

// The object's concatenated 4x4 matrix from its space to the stage's, in pixels.
void matrixToStageInPixels(const lumio::SObject& node, lumio::Matrix3DRef out) {
    lumio::node_geometry::concatenatedMatrix3D(node, out);
    // Elements 12 to 14 are the translation, the only part of the matrix that carries a unit. A
    // twentieth turns twips into pixels, so 200 becomes 10.
    for (int k = 12; k < 15; ++k) out[k] *= 0.05f;
}

Atom newTransformMatrix3D(MethodEnv* env) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    return core.apiClasses().get(lumio::ApiClass::Matrix3D)->constructEmpty()->toAtom();
}

}  // namespace

ScriptObject* TransformObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TransformObject(instances, classObject->prototypePtr());
}

bool TransformObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The reference is reported on the first step only, and the cursor goes on unchanged so that
    // the base class can trace its own part in further steps. Without this the collector would not
    // learn of the display object from here.
    if (cursor == 0) displayObject_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

void Transform_ctor(MethodEnv* env, TransformObject* self, Atom displayObject) {
    if (!isObjectAtom(displayObject) || isNullAtom(displayObject)) {
        lumio::display_errors::nullParameter(*env->toplevel(), "displayObject");
    }
    // If fromObject gives null, the Transform is left without a target, and the natives raise the
    // error through transformTarget when they are used.
    self->setDisplayObject(DisplayObjectObject::fromObject(atomObject(displayObject)));
}

// ---- The 2D matrix and the colour transform -------------------------------------------------------------

Atom Transform_get_matrix(MethodEnv* env, TransformObject* self) {
    lumio::SObject* node = transformTarget(env, self).node();
    // Null stands for two cases: the object has no node, or it is in 3D and its placement is to be
    // read through matrix3D.
    if (node == nullptr || node->is3D()) return kNullObjectAtom;
    return lumio::native::newMatrix(*env->toplevel(), node->matrix)->toAtom();
}

void Transform_set_matrix(MethodEnv* env, TransformObject* self, Atom value) {
    DisplayObjectObject& object = transformTarget(env, self);
    // The argument is judged before the node is looked at, so older content gets its error even
    // for an object without a node. The version asked here is the caller's, while the number form
    // of the stored matrix follows the node's own version.
    const bool given = isObjectAtom(value) && !isNullAtom(value);
    if (!given && lumio::native::callerContentVersion(*env->toplevel()) <= 9) {
        lumio::display_errors::nullParameter(*env->toplevel(), "matrix");
    }
    lumio::SObject* node = object.node();
    if (node == nullptr) return;
    if (!given) {
        // Later content: null hands the object to 3D with the same placement.
        node->enable3DCache();
    } else {
        // Assigning a 2D matrix takes the object out of 3D, and a Matrix3D a script still holds
        // from it no longer affects the object.
        if (node->is3D()) dropNode3D(object, *node);
        lumio::setNodeMatrix(*node, geometry::matrixFromScript(atomObject(value), node->lmvVersion()));
    }
    markTransformChange(*node);
}

Atom Transform_get_colorTransform(MethodEnv* env, TransformObject* self) {
    lumio::SObject* node = transformTarget(env, self).node();
    // The script gets an object made from a copy, so changing its fields has no effect on the
    // display object until it is assigned back. Without a node the copy is a default transform.
    const lumio::ColorTransform transform = node != nullptr ? node->auxiliary().colorTransform : lumio::ColorTransform{};
    return lumio::native::newColorTransform(*env->toplevel(), transform)->toAtom();
}

void Transform_set_colorTransform(MethodEnv* env, TransformObject* self, Atom value) {
    DisplayObjectObject& object = transformTarget(env, self);
    // Checked ahead of the node, so a null argument raises its error even when there is nothing to
    // write to.
    ScriptObject* transform = requiredTransformArgument(env, value, "colorTransform");
    lumio::SObject* node = object.node();
    if (node == nullptr) return;
    node->setColorTransform(geometry::colorTransformFromScript(transform));
    markTransformChange(*node);
}

// ---- Concatenated forms and pixel bounds -----------------------------------------------------------------

namespace {

// The node's concatenated matrix in pixels of the view that shows its stage, when it is on one.
lumio::MATRIX concatenatedViewMatrix(MethodEnv* env, lumio::SObject& node) {
    // A core of another type, or one without a pointer host, leaves the view matrix empty, and the
    // concatenation below then receives null in its place.
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::ScriptPointerHost* stage = core != nullptr ? core->scriptPointerHost() : nullptr;
    const std::optional<lumio::MATRIX> stageToView =
        stage != nullptr ? stage->stageToViewPixels(node) : std::optional<lumio::MATRIX>{};
    // The pointer refers to a local, so it is good only for the duration of this call.
    return lumio::node_geometry::concatenatedPixelMatrix(node, stageToView ? &*stageToView : nullptr);
}

}  // namespace

Atom Transform_get_concatenatedMatrix(MethodEnv* env, TransformObject* self) {
    lumio::SObject* node = transformTarget(env, self).node();
    if (node == nullptr || node->is3D()) return kNullObjectAtom;
    return lumio::native::newMatrix(*env->toplevel(), concatenatedViewMatrix(env, *node))->toAtom();
}

void Transform_copyConcatenatedMatrixToOutput(MethodEnv* env, TransformObject* self, Atom output) {
    lumio::SObject* node = transformTarget(env, self).node();
    ScriptObject* matrix = requiredTransformArgument(env, output, "output");
    if (node == nullptr) return;
    // The getter answers null for a 3D object; this form returns nothing and raises an error
    // instead. An object without a node leaves the output as it was.
    if (node->is3D()) lumio::display_errors::nullParameter(*env->toplevel(), "Matrix is 3D");
    const lumio::MATRIX m = concatenatedViewMatrix(env, *node);
    // The values stand in the slot order of Matrix. Translations are whole twips, and dividing by
    // a double keeps the fraction: 30 twips gives 1.5 pixels.
    const double values[6] = {m.getA(), m.getB(), m.getC(), m.getD(), m.tx / kTransformTwips, m.ty / kTransformTwips};
    for (uint32_t slot = 0; slot < 6; ++slot) geometry::setNumberField(matrix, slot, values[slot]);
}

Atom Transform_get_concatenatedColorTransform(MethodEnv* env, TransformObject* self) {
    lumio::SObject* node = transformTarget(env, self).node();
    const lumio::ColorTransform transform =
        node != nullptr ? lumio::concatenatedColorTransform(*node) : lumio::ColorTransform{};
    return lumio::native::newColorTransform(*env->toplevel(), transform)->toAtom();
}

void Transform_copyConcatenatedColorTransformToOutput(MethodEnv* env, TransformObject* self, Atom output) {
    lumio::SObject* node = transformTarget(env, self).node();
    // As with the matrix, the output is checked before the missing node ends the call.
    ScriptObject* transform = requiredTransformArgument(env, output, "output");
    if (node == nullptr) return;
    const auto& c = lumio::concatenatedColorTransform(*node).channels;
    // Undoes the scaling of colorTransformFromScript, in the slot order of ColorTransform. The
    // truncation made there stays visible: 0.3 is stored as 76, and 76 reads back as 0.296875.
    const double values[8] = {c.red.multiply / 256.0, c.green.multiply / 256.0, c.blue.multiply / 256.0,
                              c.alpha.multiply / 256.0, double(c.red.add), double(c.green.add), double(c.blue.add),
                              double(c.alpha.add)};
    for (uint32_t slot = 0; slot < 8; ++slot) geometry::setNumberField(transform, slot, values[slot]);
}

namespace {

// The node's bounds on the stage in whole pixels: (x, y, width, height).
std::array<double, 4> nodePixelBounds(lumio::SObject* node) {
    if (node == nullptr) return {0, 0, 0, 0};
    const lumio::SRECT r = lumio::node_geometry::pixelBoundsInStage(*node);
    // One operand is widened before each subtraction, since the difference of two 32-bit edges may
    // not fit in 32 bits.
    return {double(r.xmin), double(r.ymin), double(r.xmax) - r.xmin, double(r.ymax) - r.ymin};
}

}  // namespace

Atom Transform_get_pixelBounds(MethodEnv* env, TransformObject* self) {
    const auto b = nodePixelBounds(transformTarget(env, self).node());
    return lumio::native::newRectangle(*env->toplevel(), b[0], b[1], b[2], b[3])->toAtom();
}

void Transform_copyPixelBoundsToOutput(MethodEnv* env, TransformObject* self, Atom output) {
    lumio::SObject* node = transformTarget(env, self).node();
    ScriptObject* rectangle = requiredTransformArgument(env, output, "output");
    // Without a node the rectangle is overwritten with zeros, whereas the matrix and colour copies
    // leave their output alone.
    const auto b = nodePixelBounds(node);
    for (uint32_t slot = 0; slot < 4; ++slot) geometry::setNumberField(rectangle, slot, b[slot]);
}

// ---- The 3D matrix -----------------------------------------------------------------------------------------

Atom Transform_get_matrix3D(MethodEnv* env, TransformObject* self) {
    DisplayObjectObject& object = transformTarget(env, self);
    Matrix3DObject* linked = object.linkedMatrix3D();
    // Scripts get the same Matrix3D on repeated reads while the link holds in both directions. The
    // owner test rules out a matrix the object still remembers but which no longer belongs to it.
    if (linked != nullptr && linked->matrix().owner() == &object) return linked->toAtom();
    lumio::SObject* node = object.node();
    if (node == nullptr || !node->is3D()) return kNullObjectAtom;
    auto* matrix = static_cast<Matrix3DObject*>(atomObject(newTransformMatrix3D(env)));
    // The link is made before pull(), which needs an owner to read the current values from.
    object.linkMatrix3D(matrix);
    matrix->matrix().pull();
    return matrix->toAtom();
}

void Transform_set_matrix3D(MethodEnv* env, TransformObject* self, Atom value) {
    DisplayObjectObject& object = transformTarget(env, self);
    Matrix3DObject* matrix = nullptr;
    // Null, a primitive and an object of another class all leave matrix null, which further down
    // takes the object out of 3D.
    if (isObjectAtom(value) && !isNullAtom(value)) matrix = dynamic_cast<Matrix3DObject*>(atomObject(value));
    // A matrix belongs to one display object; an unlinked one must have an inverse.
    if (matrix != nullptr) {
        const lumio::Matrix3DOwner* owner = matrix->matrix().owner();
        // The matrix is already this object's own, so there is nothing to link or invalidate.
        if (owner == &object) return;
        if (owner != nullptr) lumio::display_errors::argumentError(*env->toplevel(), lumio::PlayerError::Matrix3DNotAssignedMore);
        if (lumio::matrix3DDeterminant(matrix->matrix().values()) == 0.0f) {
            lumio::display_errors::argumentError(*env->toplevel(), lumio::PlayerError::MatrixNotInvertible);
        }
    }
    lumio::SObject* node = object.node();
    if (node == nullptr) return;
    if (matrix != nullptr) {
        // The node gets its 3D data before the link, which needs a matrix on the node to refer to.
        // changed() comes last, when the owner is set, so that the display object is told of the
        // new values.
        node->enable3DCache();
        object.linkMatrix3D(matrix);
        matrix->matrix().changed();
    } else if (node->is3D()) {
        dropNode3D(object, *node);
    }
    markTransformChange(*node);
    // A decomposition worked out from the previous matrix no longer matches, so it is marked
    // invalid. A node without 3D data has no record and skips this.
    if (lumio::Display3DRecord* record = node->display3D()) {
        record->decompositionValid = false;
        node->renderingState()->dirty = true;
    }
}

Atom Transform_getRelativeMatrix3DToOutput(MethodEnv* env, TransformObject* self, Atom relativeTo, Atom output) {
    DisplayObjectObject& object = transformTarget(env, self);
    if (!isObjectAtom(relativeTo) || isNullAtom(relativeTo)) {
        lumio::display_errors::nullParameter(*env->toplevel(), "relativeTo");
    }
    lumio::SObject* node = object.node();
    // Only this object has to be in 3D; the other one may be flat, since its concatenated matrix
    // is taken in 4x4 form as well.
    if (node == nullptr || !node->is3D()) return kNullObjectAtom;
    // This object's space to the stage, then the stage to the other object's space.
    lumio::Matrix3DValues toStage{};
    matrixToStageInPixels(*node, toStage);
    lumio::Matrix3DValues fromStage{};
    DisplayObjectObject* other = DisplayObjectObject::fromObject(atomObject(relativeTo));
    if (other != nullptr && other->node() != nullptr) {
        matrixToStageInPixels(*other->node(), fromStage);
    } else {
        // An object without a node counts as having the stage's own space, so the result is then
        // relative to the stage.
        lumio::matrix3DSetDiagonal(fromStage, 1.0f);
    }
    // Inverting in place turns the other object's way to the stage into the way back. When there
    // is no inverse, as with a scale of 0, the identity takes its place and the result is again
    // relative to the stage.
    if (!lumio::matrix3DInvert(fromStage)) lumio::matrix3DSetDiagonal(fromStage, 1.0f);
    lumio::Matrix3DValues relative{};
    // With plain translations, this object at x 30 on the stage and the other at x 10, the product
    // moves by 30 and then by -10, which gives 20.
    lumio::matrix3DMultiply(relative, toStage, fromStage);
    const Atom result = isObjectAtom(output) && !isNullAtom(output) ? output : newTransformMatrix3D(env);
    auto* matrix = static_cast<Matrix3DObject*>(atomObject(result));
    // The values are overwritten in place, so changed() has to follow for a linked output to pass
    // them on.
    lumio::matrix3DCopy(matrix->matrix().values(), relative);
    matrix->matrix().changed();
    return result;
}

Atom Transform_getRelativeMatrix3D(MethodEnv* env, TransformObject* self, Atom relativeTo) {
    // A null output makes the shared form construct a new Matrix3D for the result.
    return Transform_getRelativeMatrix3DToOutput(env, self, relativeTo, kNullObjectAtom);
}

// ---- The perspective projection ------------------------------------------------------------------------------

void Transform_copyPerspectiveProjectionToOutput(MethodEnv* env, TransformObject* self, Atom output) {
    DisplayObjectObject& object = transformTarget(env, self);
    ScriptObject* target = requiredTransformArgument(env, output, "output");
    lumio::SObject* node = object.node();
    if (node == nullptr) return;
    // Without a record there is nothing to link to, so an object other than a root returns with
    // the output untouched.
    if (object.ownerPerspective() == nullptr) {
        // Only a movie's root gets the stage's default projection (55 degrees over the stage).
        if (node->kind() != static_cast<int32_t>(lumio::CharacterKind::TimelineRoot)) return;
        lumio::ScriptPlayer* movie = lumio::native::scriptPlayer(*env->toplevel());
        if (movie == nullptr) return;
        // The record is stored on the node, so merely reading perspectiveProjection leaves a root
        // with a projection of its own. It has to be in place before the link below.
        node->ensureRenderingState().perspective = std::make_unique<lumio::PerspectiveProjectionRecord>(
            lumio::PerspectiveProjectionRecord::fromStageRect(lumio::MATRIX{}, 1, movie->frameRect(), 55.0));
    }
    // This links the projection to the object, so it works on the node's record from here on; a
    // target of another class is passed over.
    if (auto* projection = dynamic_cast<PerspectiveProjectionObject*>(target)) object.linkPerspective(projection);
}

Atom Transform_get_perspectiveProjection(MethodEnv* env, TransformObject* self) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    ScriptObject* projection = core.apiClasses().get(lumio::ApiClass::PerspectiveProjection)->constructEmpty();
    // The constructor's own set-up: the record stands for the default viewport until it is linked.
    if (auto* typed = dynamic_cast<PerspectiveProjectionObject*>(projection)) typed->perspective().setUpOwnRecord();
    // When this returns early, the script receives the projection unlinked, with the record set up
    // above, and changing it does not touch the display object.
    Transform_copyPerspectiveProjectionToOutput(env, self, projection->toAtom());
    return projection->toAtom();
}

void Transform_set_perspectiveProjection(MethodEnv* env, TransformObject* self, Atom value) {
    DisplayObjectObject& object = transformTarget(env, self);
    lumio::SObject* node = object.node();
    if (node == nullptr) return;
    // Null, a primitive and an object of another class all count as no projection and clear the
    // node's record.
    auto* given = isObjectAtom(value) && !isNullAtom(value)
                      ? dynamic_cast<PerspectiveProjectionObject*>(atomObject(value))
                      : nullptr;
    lumio::NodeRenderingState& state = node->ensureRenderingState();
    if (given == nullptr) {
        // The projection is unlinked while the record still exists, and only then is the record
        // freed.
        object.linkPerspective(nullptr);
        state.perspective.reset();
    } else {
        // A copy of the projection's record, set up again on its next use.
        lumio::PerspectiveProjectionRecord copy = given->perspective().record();
        copy.setUp = false;
        // The copy is complete before the old record is released here, which matters if the given
        // projection is linked to this same object and reads that record.
        state.perspective = std::make_unique<lumio::PerspectiveProjectionRecord>(copy);
    }
    node->invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
}

}  // namespace vexcore
