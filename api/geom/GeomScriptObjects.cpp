/*
 * Gives the geometry natives access to script objects by reading and writing Number slots directly
 * in the object's memory, without a property lookup by name. Field access runs from a slot number
 * through the object's traits to a byte offset. Objects are made by looking up the class,
 * constructing an empty instance and then filling its slots. Helpers that take an optional output
 * write into the caller's object if there is one and make a new one otherwise. The env given to
 * the constructor supplies the classes and errors, while the field helpers are static and need
 * none.
 */
#include "api/geom/GeomScriptObjects.h"

#include <cassert>
#include <cstring>

#include "api/geom/Matrix3DObject.h"
#include "player/core/EngineHost.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

using vexcore::Atom;

// The address of a Number field: Vector3D's and Point's fields are their classes' first slots, in
// declaration order, and a subclass keeps the inherited slots where they are.
double* numberField(vexcore::ScriptObject* object, uint32_t field) {
    // The offset comes from the object's own traits, so an instance of a subclass is addressed by
    // its own layout.
    const vexcore::TraitsBindings* bindings = object->traits()->getTraitsBindings();
    // The assert is compiled out under NDEBUG, so callers must pass an object whose slot at this
    // index really is a Number.
    assert(bindings->slotStorage(field) == vexcore::SlotStorage::kNumber);
    return reinterpret_cast<double*>(reinterpret_cast<char*>(object) + bindings->slotOffset(field));
}

double readNumber(vexcore::ScriptObject* object, uint32_t field) {
    double value;
    // Copying the bytes avoids reading the slot through a double lvalue.
    std::memcpy(&value, numberField(object, field), sizeof value);
    return value;
}

void writeNumber(vexcore::ScriptObject* object, uint32_t field, double value) {
    std::memcpy(numberField(object, field), &value, sizeof value);
}

vexcore::ClassClosure* apiClass(vexcore::MethodEnv* env, ApiClass name) {
    return EngineHost::of(*env->core()).apiClasses().get(name);
}

}  // namespace

GeomScriptObjects::GeomScriptObjects(vexcore::MethodEnv* env) : env_(env), toplevel_(env->toplevel()) {}

vexcore::ScriptObject* GeomScriptObjects::required(Atom argument, const char* parameterName) const {
    // Anything that isn't an object atom is reported as null; atomObject below needs an object
    // atom.
    if (!vexcore::isObjectAtom(argument)) toplevel_->throwArgumentError(vexcore::ErrorId::ParameterNull, parameterName);
    return vexcore::atomObject(argument);
}

vexcore::Matrix3DObject* GeomScriptObjects::requiredMatrix(Atom argument, const char* parameterName) const {
    // The cast is unchecked: required() rules out null, not an object of another class, so the
    // argument's class must be settled before the call.
    return static_cast<vexcore::Matrix3DObject*>(required(argument, parameterName));
}

vexcore::DoubleVectorObject* GeomScriptObjects::requiredNumbers(Atom argument, const char* parameterName) const {
    return static_cast<vexcore::DoubleVectorObject*>(required(argument, parameterName));
}

void GeomScriptObjects::throwInvalidParameter() const {
    toplevel_->throwArgumentError(vexcore::ErrorId::InvalidParameter);
}

Float4 GeomScriptObjects::vector3D(vexcore::ScriptObject* vector) {
    // Script Numbers are doubles and are narrowed to float here, so 0.1 read this way and written
    // back becomes about 0.10000000149. vector3DField keeps the full precision.
    return {static_cast<float>(readNumber(vector, kFieldX)), static_cast<float>(readNumber(vector, kFieldY)),
            static_cast<float>(readNumber(vector, kFieldZ)), static_cast<float>(readNumber(vector, kFieldW))};
}

double GeomScriptObjects::vector3DField(vexcore::ScriptObject* vector, uint32_t field) { return readNumber(vector, field); }

void GeomScriptObjects::setVector3D(vexcore::ScriptObject* vector, const Float4& value) {
    writeNumber(vector, kFieldX, value.x);
    writeNumber(vector, kFieldY, value.y);
    writeNumber(vector, kFieldZ, value.z);
    writeNumber(vector, kFieldW, value.w);
}

double GeomScriptObjects::pointField(vexcore::ScriptObject* point, uint32_t field) { return readNumber(point, field); }

Float4 GeomScriptObjects::targetPoint(vexcore::ScriptObject* vector) {
    const Float4 given = vector3D(vector);
    return {given.x, given.y, given.z, 1.0f};
}

// Keeping the fallback's w means that the w of the script's vector has no effect.
Float4 GeomScriptObjects::directionOr(Atom vector, const Float4& fallback) {
    if (!vexcore::isObjectAtom(vector)) return fallback;
    const Float4 given = vector3D(vexcore::atomObject(vector));
    return {given.x, given.y, given.z, fallback.w};
}

float GeomScriptObjects::interpolationPercent(double percent) {
    // NaN fails both comparisons and comes out as NaN. 0.25 passes unchanged, and 1.5 gives 1.
    if (percent <= 0) return 0.0f;
    if (percent > 1) return 1.0f;
    return static_cast<float>(percent);
}

vexcore::ScriptObject* GeomScriptObjects::newVector3D(const Float4& value) const {
    vexcore::ScriptObject* vector = apiClass(env_, ApiClass::Vector3D)->constructEmpty();
    setVector3D(vector, value);
    return vector;
}

Atom GeomScriptObjects::vector3DResult(Atom output, const Float4& value) const {
    if (!vexcore::isObjectAtom(output)) return newVector3D(value)->toAtom();
    setVector3D(vexcore::atomObject(output), value);
    // The same atom goes back, so script receives the object it passed in, with all four fields
    // overwritten.
    return output;
}

vexcore::ScriptObject* GeomScriptObjects::newPoint(double x, double y) const {
    vexcore::ScriptObject* point = apiClass(env_, ApiClass::Point)->constructEmpty();
    writeNumber(point, kFieldX, x);
    writeNumber(point, kFieldY, y);
    return point;
}

vexcore::Matrix3DObject* GeomScriptObjects::newMatrix3D() const {
    return static_cast<vexcore::Matrix3DObject*>(apiClass(env_, ApiClass::Matrix3D)->constructEmpty());
}

vexcore::Matrix3DObject* GeomScriptObjects::matrixOutput(Atom output) const {
    // An object passed in keeps its old contents here; the caller has to write the result into it.
    if (vexcore::isObjectAtom(output)) return static_cast<vexcore::Matrix3DObject*>(vexcore::atomObject(output));
    return newMatrix3D();
}

vexcore::DoubleVectorObject* GeomScriptObjects::newNumbers(uint32_t length) const {
    auto* numbers =
        static_cast<vexcore::TypedVectorClass*>(toplevel_->builtinClass(vexcore::BuiltinClassId::VectorDouble));
    return static_cast<vexcore::DoubleVectorObject*>(numbers->newVector(length, false));
}

vexcore::ScriptObject* GeomScriptObjects::newVector3DVector(uint32_t length) const {
    auto* vectors = static_cast<vexcore::VectorClass*>(toplevel_->builtinClass(vexcore::BuiltinClassId::Vector));
    return vectors->newVectorOf(apiClass(env_, ApiClass::Vector3D), length);
}

bool GeomScriptObjects::isVector3D(Atom value) const {
    if (!vexcore::isObjectAtom(value)) return false;
    // The subtype test also accepts instances of classes derived from Vector3D.
    return vexcore::atomObject(value)->traits()->isSubtypeOf(apiClass(env_, ApiClass::Vector3D)->instanceTraits());
}

}  // namespace lumio
