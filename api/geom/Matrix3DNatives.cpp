// The natives of lumio.geom::Matrix3D: argument checks and conversions over the 3D matrix math.
// After every change a linked matrix is pushed to its display object (LinkedMatrix3D::changed).
#include <algorithm>
#include <array>

#include "api_constants.h"
#include "api_glue.h"
#include "base/geom/Matrix3DMath.h"
#include "api/geom/GeomScriptObjects.h"
#include "api/geom/Matrix3DObject.h"
#include "api/geom/RunningContentCompatibility.h"
#include "api/geom/TurnToward.h"
#include "base/errors/PlayerErrorTable.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::Float4;
using lumio::GeomScriptObjects;
using lumio::Matrix3DValues;

// The highest index copyRawDataTo takes.
constexpr uint32_t kMaxRawDataIndex = 0xfffffff;
// The same ratio in double precision. It serves rotations without a pivot and appended rotations
// about one.
constexpr double kRadiansPerDegree = 0.017453292519943295;
// pi/180 rounded to float, as prependRotation about a pivot uses it.
constexpr double kFloatRadiansPerDegree = 0.01745329238474369;

// The style settles how the four numbers of a rotation component are read: angles about x, y and
// z, an axis with its angle in w, or a quaternion.
enum class OrientationStyle { EulerAngles, AxisAngle, Quaternion };

// The style names, as Orientation3D holds them.
struct OrientationStyleName {
    OrientationStyle style;
    const char* name;
};
// Each entry carries its own enum value, so the order of the table has no effect on the lookup.
constexpr OrientationStyleName kOrientationStyles[] = {
    {OrientationStyle::EulerAngles, api_constants::Orientation3D::EULER_ANGLES},
    {OrientationStyle::AxisAngle, api_constants::Orientation3D::AXIS_ANGLE},
    {OrientationStyle::Quaternion, api_constants::Orientation3D::QUATERNION},
};

// ArgumentError 2007 for a null style.
void requireStyle(MethodEnv* env, String* style) {
    // Kept apart from orientationStyle so that decomposeToOutput can report a null style before it
    // looks at the output, and an unknown style after.
    if (style == nullptr) env->toplevel()->throwArgumentError(ErrorId::ParameterNull, "orientationStyle");
}

// ArgumentError 2007 for null, 2187 naming any other text than the three styles.
OrientationStyle orientationStyle(MethodEnv* env, String* style) {
    requireStyle(env, style);
    for (const OrientationStyleName& entry : kOrientationStyles) {
        if (style->equalsLatin1(entry.name)) return entry.style;
    }
    // The throw has to leave the function, as no style is returned after the loop.
    env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidOrientationStyle), style);
}

// The rotation of recompose from its rotation component in a style.
void rotationOf(const GeomScriptObjects& objects, OrientationStyle style, const Float4& r, Matrix3DValues& rotation) {
    switch (style) {
        case OrientationStyle::AxisAngle: {
            // The component's w is the angle in radians and not part of the axis, so it is
            // replaced by 0 before the axis is normalised.
            Float4 axis{r.x, r.y, r.z, 0.0f};
            lumio::vector3DNormalize(axis);
            lumio::matrix3DRotationAxisAngle(rotation, axis, true, r.w);
            return;
        }
        case OrientationStyle::Quaternion: {
            // Only a unit quaternion (up to rounding) is a rotation.
            const float squared = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
            // The range is negated as a whole so that a NaN, which fails both comparisons, is
            // refused too. (0, 0, 0, 1) gives 1 and passes; (0, 0, 0, 1.1) gives 1.21 and throws.
            if (!(squared >= 0.99999f && squared <= 1.00001f)) objects.throwInvalidParameter();
            lumio::matrix3DFromQuaternion(rotation, r, true);
            return;
        }
        case OrientationStyle::EulerAngles:
            // Rx·Ry·Rz: z first, then y, then x, each prepended.
            lumio::matrix3DSetDiagonal(rotation, 1.0f);
            // The product grows on the left: Rz, then Ry·Rz, then Rx·Ry·Rz. Points are row vectors
            // here, so the leftmost factor acts first and a point turns about x, then y, then z.
            lumio::matrix3DPrependRotation(rotation, lumio::kAxisZ, r.z);
            lumio::matrix3DPrependRotation(rotation, lumio::kAxisY, r.y);
            lumio::matrix3DPrependRotation(rotation, lumio::kAxisX, r.x);
            return;
    }
}

// The rotation about an axis by degrees, turning about a pivot point when one is given; the two
// directions round the angle differently about a pivot.
void rotationAbout(MethodEnv* env, double degrees, Atom axisArgument, Atom pivotArgument, bool appending,
                   Matrix3DValues& rotation) {
    const GeomScriptObjects objects(env);
    Float4 axis = GeomScriptObjects::vector3D(objects.required(axisArgument, "axis"));
    // Vector3D carries a w of its own; clearing it keeps a value set by the script out of the
    // axis.
    axis.w = 0.0f;
    // Content without this flag has its axis passed on at the length the script gave it.
    if (lumio::RunningContentCompatibility(*env->core()).has(lumio::ContentCompatibility::kNormalizeRotationAxis)) {
        lumio::vector3DNormalize(axis);
    }
    // Without a pivot the direction plays no part: appending and prepending build the same
    // rotation.
    if (!isObjectAtom(pivotArgument)) {
        lumio::matrix3DRotationAxisAngle(rotation, axis, true, degrees * kRadiansPerDegree);
        return;
    }
    const Float4 pivot = GeomScriptObjects::vector3D(atomObject(pivotArgument));
    // Appending narrows the degrees to float and multiplies by the double constant; prepending
    // keeps the degrees and multiplies by the float-rounded constant. The two can differ in the
    // last digits, so merging them would change the values scripts read back.
    const double radians = appending ? static_cast<double>(static_cast<float>(degrees)) * kRadiansPerDegree
                                     : degrees * kFloatRadiansPerDegree;
    // Three steps in the order a point meets them: move the pivot to the origin, turn, move back.
    // The first call starts the matrix and the other two add to it, so they cannot be swapped. A
    // pivot of (10, 0, 0) goes to 0, stays there through the turn and returns to 10.
    lumio::matrix3DTranslation(rotation, true, -pivot.x, -pivot.y, -pivot.z);
    lumio::matrix3DRotationAxisAngle(rotation, axis, false, radians);
    lumio::matrix3DTranslation(rotation, false, pivot.x, pivot.y, pivot.z);
}

// Self becomes self·right, so right acts after the current transform. The destination is also an
// operand, and right may be self's own values when a script appends a matrix to itself.
void appendToSelf(Matrix3DObject* self, lumio::ConstMatrix3DRef right) {
    lumio::matrix3DMultiply(self->matrix().values(), self->matrix().values(), right);
    self->matrix().changed();
}

// Self becomes left·self, so left acts on a point before the current transform does.
void prependToSelf(Matrix3DObject* self, lumio::ConstMatrix3DRef left) {
    lumio::matrix3DMultiply(self->matrix().values(), left, self->matrix().values());
    self->matrix().changed();
}

// ArgumentError 2183 when any factor is 0.
void checkScale(MethodEnv* env, double xScale, double yScale, double zScale) {
    // One zero factor is enough, since it flattens an axis and leaves no inverse. Negative factors
    // pass and mirror. Both callers check before they build anything, so a refused call leaves the
    // matrix as it was.
    if (xScale == 0 || yScale == 0 || zScale == 0) {
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::ScaleIsZero));
    }
}

// ArgumentError 2007 for a null vector, 2004 for an index above 3.
ScriptObject* rowOrColumnVector(MethodEnv* env, uint32_t index, Atom vector3D) {
    // The vector is checked before the index, so when both are wrong the script sees the error for
    // the null vector.
    const GeomScriptObjects objects(env);
    ScriptObject* vector = objects.required(vector3D, "vector3D");
    if (index > 3) objects.throwInvalidParameter();
    return vector;
}

// The values of a row or column (API terms: row r is storage column r) as storage indices.
std::array<uint32_t, 4> rowIndices(uint32_t row) { return {row, 4 + row, 8 + row, 12 + row}; }
// Column 1 gives 4, 5, 6, 7, while rowIndices(1) gives 1, 5, 9, 13. Column 3 is therefore the
// translation, 12 to 15.
std::array<uint32_t, 4> columnIndices(uint32_t column) {
    return {4 * column, 4 * column + 1, 4 * column + 2, 4 * column + 3};
}

// Writes only to the vector, so there is nothing to push to an owner.
void copyToVector(Matrix3DObject* self, const std::array<uint32_t, 4>& indices, ScriptObject* vector) {
    const auto values = self->matrix().values();
    GeomScriptObjects::setVector3D(vector,
                                   {values[indices[0]], values[indices[1]], values[indices[2]], values[indices[3]]});
}

// The four storage slots are written directly and a single changed() follows, so a linked owner
// gets the finished row or column and no half-written state.
void copyFromVector(Matrix3DObject* self, const std::array<uint32_t, 4>& indices, ScriptObject* vector) {
    const Float4 value = GeomScriptObjects::vector3D(vector);
    auto values = self->matrix().values();
    values[indices[0]] = value.x;
    values[indices[1]] = value.y;
    values[indices[2]] = value.z;
    values[indices[3]] = value.w;
    self->matrix().changed();
}

// (x, y, z, 1)·values, all four components.
Float4 transformVector(MethodEnv* env, Matrix3DObject* self, Atom vector) {
    // The vector's own w is not used; the point is transformed as if it were 1, which is what
    // brings the translation in.
    const Float4 v = GeomScriptObjects::vector3D(GeomScriptObjects(env).required(vector, "vector"));
    return lumio::matrix3DTransformVector(self->matrix().values(), v.x, v.y, v.z);
}

// The transform less the translation row: the linear part only.
Float4 deltaTransformVector(MethodEnv* env, Matrix3DObject* self, Atom vector) {
    // transformVector has added storage 12 to 15 once, so taking them off leaves the linear part.
    // With an x scale of 2 and an x translation of 10, x = 3 gives 16, then 6.
    Float4 r = transformVector(env, self, vector);
    const auto values = self->matrix().values();
    r.x -= values[12];
    r.y -= values[13];
    r.z -= values[14];
    r.w -= values[15];
    return r;
}

// Copies from's values into output and moves them toward to's.
Matrix3DObject* interpolateInto(MethodEnv* env, Atom from, Atom to, double percent, Atom output) {
    // All three arguments are resolved before anything is written, so a missing matrix leaves the
    // output untouched.
    const GeomScriptObjects objects(env);
    Matrix3DObject* fromMatrix = objects.requiredMatrix(from, "fromMat");
    Matrix3DObject* toMatrix = objects.requiredMatrix(to, "toMat");
    Matrix3DObject* result = objects.matrixOutput(output);
    // matrix3DInterpolate moves its first argument in place, so the result has to hold the
    // starting values before that call.
    lumio::matrix3DCopy(result->matrix().values(), fromMatrix->matrix().values());
    lumio::matrix3DInterpolate(result->matrix().values(), toMatrix->matrix().values(),
                               GeomScriptObjects::interpolationPercent(percent));
    result->matrix().changed();
    return result;
}

}  // namespace

// Writes the values without changed(), because a new instance has no owner to push to.
void Matrix3D_ctor(MethodEnv* /*env*/, Matrix3DObject* self, Atom v) {
    // The instance starts as the identity; 16 numbers replace it, anything else is ignored.
    if (!isObjectAtom(v)) return;
    auto* numbers = static_cast<DoubleVectorObject*>(atomObject(v));
    if (numbers->getLength() != 16) return;
    std::array<double, 16> raw;
    for (uint32_t i = 0; i < 16; ++i) raw[i] = numbers->entryAt(i);
    lumio::matrix3DFromDoubles(self->matrix().values(), raw);
}

// Only the values go into the copy. The link stays with the original, so changes to the clone do
// not reach its display object.
Atom Matrix3D_clone(MethodEnv* env, Matrix3DObject* self) {
    Matrix3DObject* copy = GeomScriptObjects(env).newMatrix3D();
    lumio::matrix3DCopy(copy->matrix().values(), self->matrix().values());
    return copy->toAtom();
}

// The target is the matrix that changes, so it is the target's owner, if any, that gets the push.
void Matrix3D_copyToMatrix3D(MethodEnv* env, Matrix3DObject* self, Atom dest) {
    Matrix3DObject* target = GeomScriptObjects(env).requiredMatrix(dest, "dest");
    lumio::matrix3DCopy(target->matrix().values(), self->matrix().values());
    target->matrix().changed();
}

void Matrix3D_copyFrom(MethodEnv* env, Matrix3DObject* self, Atom sourceMatrix3D) {
    Matrix3DObject* source = GeomScriptObjects(env).requiredMatrix(sourceMatrix3D, "source");
    lumio::matrix3DCopy(self->matrix().values(), source->matrix().values());
    self->matrix().changed();
}

// Returns a new vector on each read, so a script that edits its entries must assign it back to
// alter the matrix. The entries are floats widened to double: 0.1 reads back as
// 0.10000000149011612.
Atom Matrix3D_get_rawData(MethodEnv* env, Matrix3DObject* self) {
    DoubleVectorObject* raw = GeomScriptObjects(env).newNumbers(16);
    const auto values = self->matrix().values();
    for (uint32_t i = 0; i < 16; ++i) raw->setNumericEntry(i, values[i]);
    return raw->toAtom();
}

void Matrix3D_set_rawData(MethodEnv* env, Matrix3DObject* self, Atom v) {
    // Null and lengths other than 16 are ignored.
    if (!isObjectAtom(v)) return;
    auto* numbers = static_cast<DoubleVectorObject*>(atomObject(v));
    if (numbers->getLength() != 16) return;
    std::array<double, 16> raw;
    for (uint32_t i = 0; i < 16; ++i) raw[i] = numbers->entryAt(i);
    // Goes through assignRawData, unlike the constructor, because this matrix may be linked. On
    // false the earlier values are already back in place, so the error can be raised at once.
    if (!self->matrix().assignRawData(raw)) {
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::MatrixNotInvertible));
    }
}

// Despite its name, lhs becomes the right operand and so acts after the current transform.
void Matrix3D_append(MethodEnv* env, Matrix3DObject* self, Atom lhs) {
    appendToSelf(self, GeomScriptObjects(env).requiredMatrix(lhs, "lhs")->matrix().values());
}

// The mirror case of append: rhs becomes the left operand and acts first.
void Matrix3D_prepend(MethodEnv* env, Matrix3DObject* self, Atom rhs) {
    prependToSelf(self, GeomScriptObjects(env).requiredMatrix(rhs, "rhs")->matrix().values());
}

// When there is no inverse the method returns before changed(), so a linked display object is not
// touched.
bool Matrix3D_invert(MethodEnv* /*env*/, Matrix3DObject* self) {
    if (!lumio::matrix3DInvert(self->matrix().values())) return false;
    self->matrix().changed();
    return true;
}

void Matrix3D_identity(MethodEnv* /*env*/, Matrix3DObject* self) {
    lumio::matrix3DSetDiagonal(self->matrix().values(), 1.0f);
    self->matrix().changed();
}

// Serves decompose as well, which passes no output. The three results are translation, rotation in
// the chosen style and scale, in that order. All checks run before the first write, so a refused
// call leaves the output as it was.
Atom Matrix3D_decomposeToOutput(MethodEnv* env, Matrix3DObject* self, String* orientationStyleName, Atom output) {
    const GeomScriptObjects objects(env);
    Toplevel* toplevel = env->toplevel();
    // The checks: the style is present, an output holds exactly three Vector3D objects, the style is known.
    requireStyle(env, orientationStyleName);
    ScriptObject* outputVector = isObjectAtom(output) ? atomObject(output) : nullptr;
    if (outputVector != nullptr) {
        if (outputVector->getLength() != 3)
            toplevel->throwArgumentError(ErrorId::InvalidArgument, "output (length != 3)");
        static constexpr const char* kElementNames[] = {"output[0]", "output[1]", "output[2]"};
        for (uint32_t i = 0; i < 3; ++i) {
            // The elements are checked one by one so that the error can name the first bad slot.
            if (!objects.isVector3D(outputVector->getUintProperty(i))) {
                toplevel->throwArgumentError(ErrorId::InvalidArgument, kElementNames[i]);
            }
        }
    }
    const OrientationStyle style = orientationStyle(env, orientationStyleName);

    // The split into translation, rotation and scale; a singular matrix reports its translation
    // and zero rotation and scale.
    lumio::Matrix3DDecomposition parts;
    const auto values = self->matrix().values();
    // Stays at its initial value when the matrix cannot be decomposed, since only the branch below
    // fills it.
    Float4 rotation;
    if (lumio::matrix3DDecompose(values, parts)) {
        switch (style) {
            case OrientationStyle::EulerAngles: rotation = lumio::eulerFromRotation(parts.rotation); break;
            case OrientationStyle::AxisAngle:
                // Axis and angle are reached by way of the quaternion, so this style and the next
                // share the same first step.
                rotation = lumio::axisAngleFromQuaternion(lumio::matrix3DToQuaternion(parts.rotation, false));
                break;
            case OrientationStyle::Quaternion: rotation = lumio::matrix3DToQuaternion(parts.rotation, false); break;
        }
    } else {
        parts.translation = {values[12], values[13], values[14], 0.0f};
        parts.scale = {};
    }
    const Float4 components[3] = {{parts.translation.x, parts.translation.y, parts.translation.z, 0.0f},
                                  rotation,
                                  {parts.scale.x, parts.scale.y, parts.scale.z, 0.0f}};
    if (outputVector != nullptr) {
        for (uint32_t i = 0; i < 3; ++i)
            GeomScriptObjects::setVector3D(atomObject(outputVector->getUintProperty(i)), components[i]);
        return output;
    }
    ScriptObject* result = objects.newVector3DVector(3);
    for (uint32_t i = 0; i < 3; ++i) result->setUintProperty(i, objects.newVector3D(components[i])->toAtom());
    return result->toAtom();
}

Atom Matrix3D_decompose(MethodEnv* env, Matrix3DObject* self, String* orientationStyleName) {
    // The null atom makes the shared method build a new vector of three new Vector3D objects.
    return Matrix3D_decomposeToOutput(env, self, orientationStyleName, kNullObjectAtom);
}

// The inverse of decompose: expects translation, rotation and scale at indices 0, 1 and 2 and
// ignores further elements. The style is checked before the length, so a bad style throws even
// when the vector is too short.
bool Matrix3D_recompose(MethodEnv* env, Matrix3DObject* self, Atom components, String* orientationStyleName) {
    const GeomScriptObjects objects(env);
    ScriptObject* parts = objects.required(components, "components");
    const OrientationStyle style = orientationStyle(env, orientationStyleName);
    // Fewer than three components, or a null among them, changes nothing.
    if (parts->getLength() < 3) return false;
    Float4 trs[3];
    for (uint32_t i = 0; i < 3; ++i) {
        const Atom component = parts->getUintProperty(i);
        if (!isObjectAtom(component)) return false;
        // Copied into locals first, so a null at index 2 is found while the matrix is still
        // unchanged.
        trs[i] = GeomScriptObjects::vector3D(atomObject(component));
    }
    const Float4& translation = trs[0];
    const Float4& scale = trs[2];
    Matrix3DValues rotation;
    // Built before the matrix is touched, because a quaternion that is not of unit length throws
    // here.
    rotationOf(objects, style, trs[1], rotation);
    // Scale, then rotation, then translation; scale factors of 0 are taken as they are.
    const auto values = self->matrix().values();
    // This call overwrites the old contents and the next two add to them. In another order the
    // translation would be scaled or turned as well.
    lumio::matrix3DScale(values, true, scale.x, scale.y, scale.z);
    lumio::matrix3DMultiply(values, values, rotation);
    lumio::matrix3DTranslation(values, false, translation.x, translation.y, translation.z);
    self->matrix().changed();
    return true;
}

Atom Matrix3D_get_position(MethodEnv* env, Matrix3DObject* self) {
    const auto values = self->matrix().values();
    return GeomScriptObjects(env).newVector3D({values[12], values[13], values[14], 0.0f})->toAtom();
}

void Matrix3D_set_position(MethodEnv* /*env*/, Matrix3DObject* self, Atom pos) {
    // A null position is ignored.
    if (!isObjectAtom(pos)) return;
    const Float4 position = GeomScriptObjects::vector3D(atomObject(pos));
    const auto values = self->matrix().values();
    // Only x, y and z of the translation row are replaced; storage 15 and the position's own w are
    // left out.
    values[12] = position.x;
    values[13] = position.y;
    values[14] = position.z;
    self->matrix().changed();
}

// Adds straight to the translation row, so the offset is not affected by the matrix's own scale or
// rotation.
void Matrix3D_appendTranslation(MethodEnv* /*env*/, Matrix3DObject* self, double x, double y, double z) {
    const auto values = self->matrix().values();
    values[12] += static_cast<float>(x);
    values[13] += static_cast<float>(y);
    values[14] += static_cast<float>(z);
    self->matrix().changed();
}

// Needs the full product, because the offset passes through the current matrix. Under a scale of
// 2, prepending 5 moves by 10, while appending 5 moves by 5.
void Matrix3D_prependTranslation(MethodEnv* /*env*/, Matrix3DObject* self, double x, double y, double z) {
    Matrix3DValues translation;
    lumio::matrix3DTranslation(translation, true, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    prependToSelf(self, translation);
}

void Matrix3D_appendRotation(MethodEnv* env, Matrix3DObject* self, double degrees, Atom axis, Atom pivotPoint) {
    Matrix3DValues rotation;
    rotationAbout(env, degrees, axis, pivotPoint, true, rotation);
    appendToSelf(self, rotation);
}

void Matrix3D_prependRotation(MethodEnv* env, Matrix3DObject* self, double degrees, Atom axis, Atom pivotPoint) {
    Matrix3DValues rotation;
    rotationAbout(env, degrees, axis, pivotPoint, false, rotation);
    prependToSelf(self, rotation);
}

// The scale acts after the matrix, so the translation is scaled too: an x translation of 10
// becomes 20 under a factor of 2.
void Matrix3D_appendScale(MethodEnv* env, Matrix3DObject* self, double xScale, double yScale, double zScale) {
    checkScale(env, xScale, yScale, zScale);
    Matrix3DValues scale;
    lumio::matrix3DScale(scale, true, static_cast<float>(xScale), static_cast<float>(yScale),
                         static_cast<float>(zScale));
    appendToSelf(self, scale);
}

// The scale acts before the matrix, so an existing translation of 10 stays 10.
void Matrix3D_prependScale(MethodEnv* env, Matrix3DObject* self, double xScale, double yScale, double zScale) {
    checkScale(env, xScale, yScale, zScale);
    Matrix3DValues scale;
    lumio::matrix3DScale(scale, true, static_cast<float>(xScale), static_cast<float>(yScale),
                         static_cast<float>(zScale));
    prependToSelf(self, scale);
}

Atom Matrix3D_transformVector(MethodEnv* env, Matrix3DObject* self, Atom v) {
    return GeomScriptObjects(env).vector3DResult(kNullObjectAtom, transformVector(env, self, v));
}

Atom Matrix3D_transformVectorToOutput(MethodEnv* env, Matrix3DObject* self, Atom v, Atom output) {
    return GeomScriptObjects(env).vector3DResult(output, transformVector(env, self, v));
}

Atom Matrix3D_deltaTransformVector(MethodEnv* env, Matrix3DObject* self, Atom v) {
    return GeomScriptObjects(env).vector3DResult(kNullObjectAtom, deltaTransformVector(env, self, v));
}

Atom Matrix3D_deltaTransformVectorToOutput(MethodEnv* env, Matrix3DObject* self, Atom v, Atom output) {
    return GeomScriptObjects(env).vector3DResult(output, deltaTransformVector(env, self, v));
}

// Reads x, y, z triples and ignores an incomplete last one: 7 numbers make 2 points. Extra entries
// in a longer output keep their values.
void Matrix3D_transformVectors(MethodEnv* env, Matrix3DObject* self, Atom vin, Atom vout) {
    const GeomScriptObjects objects(env);
    DoubleVectorObject* input = objects.requiredNumbers(vin, "vin");
    DoubleVectorObject* output = objects.requiredNumbers(vout, "vout");
    const uint32_t count = input->getLength() / 3;
    // The output only ever grows here, and only to the 3 * count entries needed.
    if (output->getLength() < 3 * count) output->setLength(3 * count);
    // Leaves when there is no whole point, or when the output is still too short after the resize.
    if (input->getLength() <= 2 || output->getLength() / 3 < count) return;
    // The points go through a buffer in chunks; each point's result lands where the point was
    // read, so the input may be the output.
    constexpr uint32_t kChunk = 128;
    double buffer[3 * kChunk];
    // 300 points take three passes, of 128, 128 and 44, so the stack buffer stays at 384 doubles
    // however long the input is.
    for (uint32_t first = 0; first < count; first += kChunk) {
        const uint32_t points = std::min(kChunk, count - first);
        // The whole chunk is read before any of it is written back, and later chunks have not been
        // touched yet.
        for (uint32_t i = 0; i < 3 * points; ++i) buffer[i] = input->entryAt(3 * first + i);
        lumio::matrix3DTransformPoints3(self->matrix().values(), buffer, buffer, points);
        for (uint32_t i = 0; i < 3 * points; ++i) output->setNumericEntry(3 * first + i, buffer[i]);
    }
}

double Matrix3D_get_determinant(MethodEnv* env, Matrix3DObject* self) {
    // The formula follows the running content, so the same matrix may report different
    // determinants to different content.
    const bool current =
        lumio::RunningContentCompatibility(*env->core()).has(lumio::ContentCompatibility::kCurrentDeterminant);
    return lumio::matrix3DDeterminant(
        self->matrix().values(), current ? lumio::DeterminantFormula::Current : lumio::DeterminantFormula::Earlier);
}

void Matrix3D_transpose(MethodEnv* /*env*/, Matrix3DObject* self) {
    lumio::matrix3DTranspose(self->matrix().values());
    self->matrix().changed();
}

void Matrix3D_pointAt(MethodEnv* env, Matrix3DObject* self, Atom pos, Atom at, Atom up) {
    // A null position throws, but at and up are optional and come with the default forward and up
    // directions.
    const Float4 target = GeomScriptObjects::targetPoint(GeomScriptObjects(env).required(pos, "position"));
    // A failed turn leaves the matrix as it was, and nothing is pushed.
    if (lumio::matrix3DTurnToward(self->matrix().values(), target,
                                  GeomScriptObjects::directionOr(at, lumio::kDefaultLocalForward),
                                  GeomScriptObjects::directionOr(up, lumio::kDefaultLocalUp))) {
        self->matrix().changed();
    }
}

// Moves this matrix itself towards the target, while the static versions leave the starting matrix
// alone and write to a result.
void Matrix3D_interpolateTo(MethodEnv* env, Matrix3DObject* self, Atom toMat, double percent) {
    Matrix3DObject* target = GeomScriptObjects(env).requiredMatrix(toMat, "toMat");
    lumio::matrix3DInterpolate(self->matrix().values(), target->matrix().values(),
                               GeomScriptObjects::interpolationPercent(percent));
    self->matrix().changed();
}

Atom Matrix3D_static_interpolate(MethodEnv* env, ClassClosure* /*cls*/, Atom thisMat, Atom toMat, double percent) {
    return interpolateInto(env, thisMat, toMat, percent, kNullObjectAtom)->toAtom();
}

Atom Matrix3D_static_interpolateToOutput(MethodEnv* env, ClassClosure* /*cls*/, Atom thisMat, Atom toMat,
                                         double percent, Atom output) {
    return interpolateInto(env, thisMat, toMat, percent, output)->toAtom();
}

void Matrix3D_copyRawDataTo(MethodEnv* env, Matrix3DObject* self, Atom vector, uint32_t index, bool transpose) {
    const GeomScriptObjects objects(env);
    DoubleVectorObject* target = objects.requiredNumbers(vector, "dest");
    // The limit also keeps index + 16 within 32 bits: the largest value is 0x1000000f.
    if (index > kMaxRawDataIndex) objects.throwInvalidParameter();
    if (target->getLength() < index + 16) target->setLength(index + 16);
    const auto values = self->matrix().values();
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) {
            // The target is filled in order and only the source slot changes. With transpose,
            // entry 3 (row 0, column 3) comes from storage 12, the x translation; without it, from
            // storage 3.
            const uint32_t from = transpose ? 4 * column + row : 4 * row + column;
            target->setNumericEntry(index + 4 * row + column, values[from]);
        }
    }
}

void Matrix3D_copyRawDataFrom(MethodEnv* env, Matrix3DObject* self, Atom vector, uint32_t index, bool transpose) {
    const GeomScriptObjects objects(env);
    DoubleVectorObject* source = objects.requiredNumbers(vector, "source");
    const uint32_t length = source->getLength();
    // The first test has to come first, as length - index would wrap round for an index past the
    // end. With 20 entries, index 4 leaves 16 and passes; index 5 leaves 15 and throws.
    if (index >= length || length - index < 16) objects.throwInvalidParameter();
    std::array<double, 16> raw;
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) {
            // Here the destination slot is swapped instead of the source. With transpose, entry 3
            // goes to storage 12, so data written by a transposed copyRawDataTo reads back
            // unchanged.
            const uint32_t to = transpose ? 4 * column + row : 4 * row + column;
            raw[to] = source->entryAt(index + 4 * row + column);
        }
    }
    lumio::matrix3DFromDoubles(self->matrix().values(), raw);
    self->matrix().changed();
}

void Matrix3D_copyRowTo(MethodEnv* env, Matrix3DObject* self, uint32_t row, Atom vector3D) {
    // The indices may be computed for a row above 3, but they are not used: rowOrColumnVector
    // throws before copyToVector is entered.
    copyToVector(self, rowIndices(row), rowOrColumnVector(env, row, vector3D));
}

void Matrix3D_copyColumnTo(MethodEnv* env, Matrix3DObject* self, uint32_t column, Atom vector3D) {
    // Column 3 yields the translation in x, y and z, with storage 15 in w.
    copyToVector(self, columnIndices(column), rowOrColumnVector(env, column, vector3D));
}

void Matrix3D_copyRowFrom(MethodEnv* env, Matrix3DObject* self, uint32_t row, Atom vector3D) {
    // All four components are taken, so the vector's w lands in the translation row: for row 0 it
    // becomes the x translation.
    copyFromVector(self, rowIndices(row), rowOrColumnVector(env, row, vector3D));
}

void Matrix3D_copyColumnFrom(MethodEnv* env, Matrix3DObject* self, uint32_t column, Atom vector3D) {
    // For column 3 this also sets storage 15 from the vector's w, which the position setter leaves
    // alone.
    copyFromVector(self, columnIndices(column), rowOrColumnVector(env, column, vector3D));
}

}  // namespace vexcore
