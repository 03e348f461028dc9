#pragma once

#include <cstdint>

#include "base/geom/Matrix3DMath.h"
#include "vm/core/Atom.h"

namespace vexcore {
class DoubleVectorObject;
class Matrix3DObject;
class MethodEnv;
class ScriptObject;
class Toplevel;
}  // namespace vexcore

namespace lumio {

// The script objects the geometry natives read and make: Vector3D and Point fields read and written
// in place, new Vector3D, Point and Matrix3D objects, Number vectors, and the argument checks the
// natives share.
class GeomScriptObjects {
public:
    explicit GeomScriptObjects(vexcore::MethodEnv* env);

    // ---- Argument checks ---------------------------------------------------------------------------

    // The object of a non-null argument; ArgumentError 2007 naming the parameter for null.
    [[nodiscard]] vexcore::ScriptObject* required(vexcore::Atom argument, const char* parameterName) const;
    [[nodiscard]] vexcore::Matrix3DObject* requiredMatrix(vexcore::Atom argument, const char* parameterName) const;
    [[nodiscard]] vexcore::DoubleVectorObject* requiredNumbers(vexcore::Atom argument, const char* parameterName) const;
    // ArgumentError 2004.
    [[noreturn]] void throwInvalidParameter() const;

    // ---- Vector3D and Point fields -------------------------------------------------------------------

    [[nodiscard]] static Float4 vector3D(vexcore::ScriptObject* vector);
    [[nodiscard]] static double vector3DField(vexcore::ScriptObject* vector, uint32_t field);
    static void setVector3D(vexcore::ScriptObject* vector, const Float4& value);
    [[nodiscard]] static double pointField(vexcore::ScriptObject* point, uint32_t field);
    // The point (x, y, z, 1) of a Vector3D.
    [[nodiscard]] static Float4 targetPoint(vexcore::ScriptObject* vector);
    // x, y and z of an optional Vector3D, else the fallback's; w is the fallback's.
    [[nodiscard]] static Float4 directionOr(vexcore::Atom vector, const Float4& fallback);
    // The percent of the interpolations: at most 0 gives 0, above 1 gives 1.
    [[nodiscard]] static float interpolationPercent(double percent);

    // ---- New objects -----------------------------------------------------------------------------------

    [[nodiscard]] vexcore::ScriptObject* newVector3D(const Float4& value) const;
    // The output when it is an object, else a new Vector3D; value written into it.
    [[nodiscard]] vexcore::Atom vector3DResult(vexcore::Atom output, const Float4& value) const;
    [[nodiscard]] vexcore::ScriptObject* newPoint(double x, double y) const;
    [[nodiscard]] vexcore::Matrix3DObject* newMatrix3D() const;
    // The output when it is an object, else a new Matrix3D.
    [[nodiscard]] vexcore::Matrix3DObject* matrixOutput(vexcore::Atom output) const;
    [[nodiscard]] vexcore::DoubleVectorObject* newNumbers(uint32_t length) const;
    // A new Vector.<Vector3D> of length nulls.
    [[nodiscard]] vexcore::ScriptObject* newVector3DVector(uint32_t length) const;

    // The Vector3D class object, for type tests.
    [[nodiscard]] bool isVector3D(vexcore::Atom value) const;

private:
    vexcore::MethodEnv* env_;
    vexcore::Toplevel* toplevel_;
};

// Vector3D's fields in slot order, and Point's.
inline constexpr uint32_t kFieldX = 0;
inline constexpr uint32_t kFieldY = 1;
inline constexpr uint32_t kFieldZ = 2;
inline constexpr uint32_t kFieldW = 3;

}  // namespace lumio
