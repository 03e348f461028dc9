// The natives of lumio.geom::Utils3D: projection of vectors through a Matrix3D and turning a matrix
// toward a target.
#include <algorithm>

#include "api_glue.h"
#include "base/geom/Matrix3DMath.h"
#include "api/geom/GeomScriptObjects.h"
#include "api/geom/Matrix3DObject.h"
#include "api/geom/TurnToward.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

using lumio::Float4;
using lumio::GeomScriptObjects;
using lumio::Matrix3DValues;

Atom Utils3D_static_projectVectorToOutput(MethodEnv* env, ClassClosure* /*cls*/, Atom m, Atom v, Atom output) {
    const GeomScriptObjects objects(env);
    Matrix3DObject* matrix = objects.requiredMatrix(m, "matrix");
    const Float4 vector = GeomScriptObjects::vector3D(objects.required(v, "vector"));
    const Float4 r = lumio::matrix3DTransformVector(matrix->matrix().values(), vector.x, vector.y, vector.z);
    const float k = 1.0f / r.w;
    return objects.vector3DResult(output, {r.x * k, r.y * k, r.z * k, r.w});
}

Atom Utils3D_static_projectVector(MethodEnv* env, ClassClosure* cls, Atom m, Atom v) {
    return Utils3D_static_projectVectorToOutput(env, cls, m, v, kNullObjectAtom);
}

void Utils3D_static_projectVectors(MethodEnv* env, ClassClosure* /*cls*/, Atom m, Atom vertices, Atom projectedVertices,
                                   Atom uvts) {
    const GeomScriptObjects objects(env);
    Matrix3DObject* matrix = objects.requiredMatrix(m, "matrix");
    DoubleVectorObject* input = objects.requiredNumbers(vertices, "vertices");
    DoubleVectorObject* projected = objects.requiredNumbers(projectedVertices, "projectedVertices");
    DoubleVectorObject* coordinates = objects.requiredNumbers(uvts, "uvts");
    // The outputs grow to fit every whole vertex.
    const uint32_t count = input->getLength() / 3;
    if (projected->getLength() < 2 * count) projected->setLength(2 * count);
    if (coordinates->getLength() < 3 * count) coordinates->setLength(3 * count);
    // A vertex list whose length is no multiple of 3 projects nothing.
    if (input->getLength() <= 2 || projected->getLength() / 2 < count ||
        coordinates->getLength() < input->getLength()) {
        return;
    }
    // The vertices go through the matrix in chunks: x / w and y / w are the projected point, 1 / w
    // the third texture coordinate.
    constexpr uint32_t kChunk = 128;
    Float4 points[kChunk];
    for (uint32_t first = 0; first < count; first += kChunk) {
        const uint32_t chunk = std::min(kChunk, count - first);
        for (uint32_t i = 0; i < chunk; ++i) {
            const uint32_t at = 3 * (first + i);
            points[i] = {static_cast<float>(input->entryAt(at)), static_cast<float>(input->entryAt(at + 1)),
                         static_cast<float>(input->entryAt(at + 2)), 1.0f};
        }
        lumio::matrix3DTransformVectors4(matrix->matrix().values(), std::span<Float4>(points, chunk),
                                         std::span<const Float4>(points, chunk));
        for (uint32_t i = 0; i < chunk; ++i) {
            const Float4& r = points[i];
            const uint32_t vertex = first + i;
            projected->setNumericEntry(2 * vertex, r.x / r.w);
            projected->setNumericEntry(2 * vertex + 1, r.y / r.w);
            coordinates->setNumericEntry(3 * vertex + 2, 1.0f / r.w);
        }
    }
}

Atom Utils3D_static_pointTowardsToOutput(MethodEnv* env, ClassClosure* /*cls*/, double percent, Atom mat, Atom pos,
                                         Atom at, Atom up, Atom output) {
    const GeomScriptObjects objects(env);
    Matrix3DObject* from = objects.requiredMatrix(mat, "fromMat");
    const Float4 target = GeomScriptObjects::targetPoint(objects.required(pos, "target"));
    Matrix3DObject* result = objects.matrixOutput(output);
    const auto values = result->matrix().values();
    lumio::matrix3DCopy(values, from->matrix().values());
    result->matrix().changed();
    // The fully turned matrix: a pure translation to the output's position, turned toward the
    // target, at that position again. When the turn fails the copy is the result.
    Matrix3DValues turned;
    lumio::matrix3DTranslation(turned, true, values[12], values[13], values[14]);
    if (!lumio::matrix3DTurnToward(turned, target, GeomScriptObjects::directionOr(at, lumio::kDefaultLocalForward),
                                   GeomScriptObjects::directionOr(up, lumio::kDefaultLocalUp))) {
        return result->toAtom();
    }
    turned[12] = values[12];
    turned[13] = values[13];
    turned[14] = values[14];
    // Part of the way there: by quaternion slerp, the translation linearly.
    lumio::matrix3DInterpolate(values, turned, GeomScriptObjects::interpolationPercent(percent));
    result->matrix().changed();
    return result->toAtom();
}

Atom Utils3D_static_pointTowards(MethodEnv* env, ClassClosure* cls, double percent, Atom mat, Atom pos, Atom at,
                                 Atom up) {
    return Utils3D_static_pointTowardsToOutput(env, cls, percent, mat, pos, at, up, kNullObjectAtom);
}

}  // namespace vexcore
