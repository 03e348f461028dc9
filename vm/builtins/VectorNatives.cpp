/*
 * Makes the class objects of the object, int, uint and Number vectors and connects their script
 * methods to C++. createVectorClass comes first: it names a class, sets its element type and
 * registers it under the id by which VectorClass looks it up. Calls then go one of two ways:
 * storage work such as push, slice or join goes straight to the receiver, while every, some,
 * forEach and sort go to the shared ArrayClass, which gets the vector as an atom. The underscore
 * natives pass the this argument on unchanged, where their LS3 namesakes first turn undefined into
 * null.
 */
#include "builtin_glue.h"

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/NativeClassTable.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/GlobalFunctions.h"
#include "vm/runtime/Toplevel.h"

// The natives of the vector classes: the generic Vector and the four element kinds. Every handler
// forwards to the one body the kinds share (TypedVectorObject, the helpers below), so the four
// classes differ only in the receiver type and the element type of their signatures.
namespace vexcore {

namespace {

// The compatibility switch under which LS3::map answers the new vector (else undefined).
constexpr int32_t kMapReturnsVector = 574600;

[[nodiscard]] ArrayClass& arrays(MethodEnv* env) {
    Toplevel* top = env->toplevel();
    // The toplevel's own array class is preferred; the lookup by builtin id only serves while that
    // one is still null.
    ClassClosure* arrayClass = top->arrayClass();
    if (arrayClass == nullptr) arrayClass = top->builtinClass(BuiltinClassId::Array);
    return *static_cast<ArrayClass*>(arrayClass);
}

// A callback argument as the function object it must be (null stays null).
[[nodiscard]] ScriptObject* callbackOf(MethodEnv* env, Atom callback) {
    // Undefined is treated like null here, so a missing callback raises no error at this point;
    // what a null function means is left to the method that receives it.
    if (isNullOrUndefinedAtom(callback)) return nullptr;
    Toplevel* top = env->toplevel();
    // The object test comes first, so that isInstance is asked about object atoms only. A number
    // or a string fails at once and gets the same TypeError as an object that is no function.
    if (!isObjectAtom(callback) || !top->functionClass()->isInstance(callback)) {
        top->throwTypeError(ErrorId::TypeCoercionFailed, top->describeValue(callback),
                            top->typeName(top->functionClass()->instanceTraits()));
    }
    return atomObject(callback);
}

// The this argument of the iteration methods: objects are passed on, null and undefined as null.
[[nodiscard]] Atom thisArgument(Atom thisObject) { return isNullOrUndefinedAtom(thisObject) ? kNullObjectAtom : thisObject; }

// Sorting is left to ArrayClass, which takes its arguments as an array object, the form
// static__sort hands over as well. The comparison is not checked by callbackOf, since the
// parameter is passed on as it came.
template <typename Vector>
[[nodiscard]] Atom sortVector(MethodEnv* env, Vector* self, Atom compare) {
    // The array has one element whatever compare holds, so an undefined or null compare reaches
    // the sort as an explicit argument and not as an empty list.
    ScriptObject* args = env->toplevel()->newArray(&compare, 1);
    (void)arrays(env).sort(self->toAtom(), args->asArray());
    // The receiver is the answer, whatever the sort itself returned, so a chained call goes on
    // with the same vector.
    return self->toAtom();
}

// Shared by the LS3_map natives of the four kinds. The underscore map natives do not come through
// here, so they answer the new vector whatever the compatibility switch says.
template <typename Vector>
[[nodiscard]] Atom mapVector(MethodEnv* env, Vector* self, Atom callback, Atom thisObject) {
    // The mapping is done before the switch is read: the callback's side effects and errors are
    // the same either way, and only the value handed to the script differs.
    Atom result = self->mapped(callbackOf(env, callback), thisArgument(thisObject))->toAtom();
    return GlobalFunctions::compatIssue(*env->core(), kMapReturnsVector) ? result : kUndefinedAtom;
}

// VectorClassType, elementType and id must describe the same kind, as nothing here compares them.
// VectorClass casts what it finds under the id without a check: makeObjectSpecialisation, for one,
// takes the class registered as VectorObject for an ObjectVectorClass. The instance table must
// already be set on classTable, because the instance traits are read through it.
template <typename VectorClassType>
[[nodiscard]] ClassClosure* createVectorClass(DispatchTable* classTable, BuiltinType elementType, BuiltinClassId id,
                                              const char* displayName) {
    // The object is allocated by the table's collector with the static side's traits, like the
    // specialisations that VectorClass makes itself.
    auto* vectorClass = new (classTable->gc(), classTable->traits()) VectorClassType(classTable);
    // The block names the instance type Vector$int and so on; scripts see it as Vector.<int>. Name
    // tables keep the block's names, so lookups are unaffected.
    Traits* instances = classTable->instanceTable()->traits();
    VmCore* core = instances->core();
    // Only the name is replaced; the namespace is passed back as it was.
    instances->setName(instances->ns(), core->internConstantStringLatin1(displayName));
    Traits* statics = classTable->traits();
    // The static side's name is built from the instance name, so this must follow the renaming
    // above: "Vector.<int>" gives "Vector.<int>$". VectorClass::classTraitsFor names
    // specialisations by the same pattern.
    statics->setName(statics->ns(),
                     core->internString(core->concatStrings(instances->name(), core->newStringLatin1("$"))));
    // The builtin traits and the class table belong to the runtime Toplevel. Under another kind of
    // toplevel the cast gives null, and the class is returned renamed but without an element type
    // set here and without being registered.
    if (auto* toplevel = dynamic_cast<Toplevel*>(classTable->toplevel())) {
        vectorClass->setElementType(toplevel->builtinTraits(elementType));
        // The first class object made for a builtin id stays registered.
        toplevel->builtinClassTable()->setClass(builtinClassIndex(id), vectorClass);
    }
    return vectorClass;
}

}  // namespace

// ---- Vector --------------------------------------------------------------------------------------------

// ---- Vector$object -----------------------------------------------------------------------------

ClassClosure* Vector_object_createClass(DispatchTable* classTable) {
    // Besides serving Vector.<*>, this class is the template for the vectors of other classes:
    // makeObjectSpecialisation takes its dispatch tables, scopes, class initialiser and prototype.
    // It must therefore be registered before the first such vector is asked for.
    return createVectorClass<ObjectVectorClass>(classTable, BuiltinType::kObject, BuiltinClassId::VectorObject,
                                         "Vector.<*>");
}

uint32_t Vector_object_get_length(MethodEnv*, ObjectVectorObject* self) { return self->getLength(); }
// The length arrives already converted to uint32 by the signature, so a negative value cannot be
// told apart from a large one here.
void Vector_object_set_length(MethodEnv*, ObjectVectorObject* self, uint32_t length) { self->setLength(length); }
bool Vector_object_get_fixed(MethodEnv*, ObjectVectorObject* self) { return self->isFixed(); }
// Only the flag changes, in either direction, and the elements stay as they are. A script can fix
// a vector, release it and then resize it.
void Vector_object_set_fixed(MethodEnv*, ObjectVectorObject* self, bool fixed) { self->setFixed(fixed); }
uint32_t Vector_object_LS3_push(MethodEnv*, ObjectVectorObject* self, Atom* rest, int32_t restCount) {
    // The count is signed in the native signature and unsigned in the vector, so it must not be
    // negative: -1 would turn into 4294967295.
    return self->push(rest, static_cast<uint32_t>(restCount));
}
uint32_t Vector_object_LS3_unshift(MethodEnv*, ObjectVectorObject* self, Atom* rest, int32_t restCount) {
    return self->unshift(rest, static_cast<uint32_t>(restCount));
}
Atom Vector_object_LS3_pop(MethodEnv*, ObjectVectorObject* self) { return self->pop(); }
Atom Vector_object_LS3_shift(MethodEnv*, ObjectVectorObject* self) { return self->shift(); }
void Vector_object_LS3_insertAt(MethodEnv*, ObjectVectorObject* self, int32_t index, Atom element) {
    // This kind gets its element as an untyped atom, because one native serves vectors of
    // different element classes. The conversion is given the receiver too and is finished before
    // insertAt is entered. The numeric kinds need no such step, as their signatures already carry
    // the element type.
    self->insertAt(index, ObjectVectorElements::convert(*self, element));
}
// The index stays signed, so a negative position reaches removeAt as a negative number and not as
// a huge unsigned one.
Atom Vector_object_LS3_removeAt(MethodEnv*, ObjectVectorObject* self, int32_t index) { return self->removeAt(index); }
void Vector_object__reverse(MethodEnv*, ObjectVectorObject* self) { self->reverseInPlace(); }
void Vector_object__spliceHelper(MethodEnv*, ObjectVectorObject* self, uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount,
                                 Atom args, uint32_t offset) {
    // Unlike LS3_splice, the positions are already unsigned integers, and the new values come as
    // one atom plus an offset into it instead of a pointer and a count.
    self->spliceHelper(insertPoint, insertCount, deleteCount, args, offset);
}
Atom Vector_object__map(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    // The this argument goes on untouched: undefined stays undefined here, while LS3_map turns it
    // into null.
    return self->mapped(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_object__filter(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_object_newThisType(MethodEnv*, ObjectVectorObject* self) { return self->newThisType()->toAtom(); }
// The text is the same as that of join with a comma; toLocaleString has a body of its own and
// doesn't use this separator.
String* Vector_object_LS3_toString(MethodEnv*, ObjectVectorObject* self) { return self->join(self->core()->newConstantStringLatin1(",")); }
String* Vector_object_LS3_toLocaleString(MethodEnv*, ObjectVectorObject* self) { return self->toLocaleText(); }
String* Vector_object_LS3_join(MethodEnv*, ObjectVectorObject* self, String* separator) { return self->join(separator); }
Atom Vector_object_LS3_concat(MethodEnv*, ObjectVectorObject* self, Atom* rest, int32_t restCount) {
    return self->concat(rest, static_cast<uint32_t>(restCount))->toAtom();
}
bool Vector_object_LS3_every(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    // The callback is checked while the arguments are evaluated, before the walk begins. A number
    // given as the callback is thus a TypeError even for an empty vector.
    return arrays(env).every(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
void Vector_object_LS3_forEach(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    arrays(env).forEach(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
bool Vector_object_LS3_some(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    return arrays(env).some(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
Atom Vector_object_LS3_map(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    return mapVector(env, self, callback, thisObject);
}
Atom Vector_object_LS3_filter(MethodEnv* env, ObjectVectorObject* self, Atom callback, Atom thisObject) {
    // Filtering has no compatibility switch, so the new vector is answered in every case, unlike
    // LS3_map.
    return self->filtered(callbackOf(env, callback), thisArgument(thisObject))->toAtom();
}
Atom Vector_object_LS3_reverse(MethodEnv*, ObjectVectorObject* self) {
    // The elements are reversed in the receiver itself and no copy is made; every other reference
    // to this vector sees the new order. The _reverse native does the same work without an answer.
    self->reverseInPlace();
    return self->toAtom();
}
// Both positions stay doubles up to the vector, so negative, fractional and NaN values are not
// lost in an integer conversion on the way.
Atom Vector_object_LS3_slice(MethodEnv*, ObjectVectorObject* self, double start, double end) { return self->slice(start, end)->toAtom(); }
Atom Vector_object_LS3_splice(MethodEnv*, ObjectVectorObject* self, double start, double deleteCount, Atom* rest, int32_t restCount) {
    return self->splice(start, deleteCount, rest, static_cast<uint32_t>(restCount))->toAtom();
}
Atom Vector_object_LS3_sort(MethodEnv* env, ObjectVectorObject* self, Atom compare) { return sortVector(env, self, compare); }
double Vector_object_LS3_indexOf(MethodEnv*, ObjectVectorObject* self, Atom value, double from) {
    // A search for undefined is made a search for null before the vector compares anything, so
    // both give the same answer. The result type is double, which holds every uint32 index
    // exactly.
    return self->indexOf(isUndefinedAtom(value) ? kNullObjectAtom : value, from);
}
double Vector_object_LS3_lastIndexOf(MethodEnv*, ObjectVectorObject* self, Atom value, double from) {
    return self->lastIndexOf(isUndefinedAtom(value) ? kNullObjectAtom : value, from);
}
// The static forms take the object as a plain atom instead of a typed receiver, so the signature
// doesn't limit them to vectors of this kind. The callback is still checked, but the this argument
// goes on as it came.
bool Vector_object_static__every(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).every(o, callbackOf(env, callback), thisObject);
}
void Vector_object_static__forEach(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    arrays(env).forEach(o, callbackOf(env, callback), thisObject);
}
bool Vector_object_static__some(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).some(o, callbackOf(env, callback), thisObject);
}
Atom Vector_object_static__sort(MethodEnv* env, ClassClosure*, Atom o, Atom args) {
    // The arguments come from the script as an array already and are only converted to an array
    // object, not wrapped again as in sortVector. The answer is the sort's own result, not
    // necessarily the object passed in.
    return arrays(env).sort(o, ArrayClass::toArrayObject(args));
}

// ---- Vector$int --------------------------------------------------------------------------------

ClassClosure* Vector_int_createClass(DispatchTable* classTable) {
    // VectorClass::getTypedVectorClass answers this class when the element class is int, so no
    // specialisation is made for it and the Domain's cache is not asked.
    return createVectorClass<IntVectorClass>(classTable, BuiltinType::kInt, BuiltinClassId::VectorInt,
                                         "Vector.<int>");
}

uint32_t Vector_int_get_length(MethodEnv*, IntVectorObject* self) { return self->getLength(); }
void Vector_int_set_length(MethodEnv*, IntVectorObject* self, uint32_t length) { self->setLength(length); }
bool Vector_int_get_fixed(MethodEnv*, IntVectorObject* self) { return self->isFixed(); }
void Vector_int_set_fixed(MethodEnv*, IntVectorObject* self, bool fixed) { self->setFixed(fixed); }
uint32_t Vector_int_LS3_push(MethodEnv*, IntVectorObject* self, Atom* rest, int32_t restCount) {
    // The values are still atoms although the elements are int32: a rest list bypasses the typed
    // signature, so making them elements is left to push itself.
    return self->push(rest, static_cast<uint32_t>(restCount));
}
uint32_t Vector_int_LS3_unshift(MethodEnv*, IntVectorObject* self, Atom* rest, int32_t restCount) {
    return self->unshift(rest, static_cast<uint32_t>(restCount));
}
// The element is returned as a bare int32 and not as an atom, so the handler has no value such as
// undefined to offer for an empty vector; that case is left to pop.
int32_t Vector_int_LS3_pop(MethodEnv*, IntVectorObject* self) { return self->pop(); }
int32_t Vector_int_LS3_shift(MethodEnv*, IntVectorObject* self) { return self->shift(); }
void Vector_int_LS3_insertAt(MethodEnv*, IntVectorObject* self, int32_t index, int32_t element) {
    // Index and element have the same type in this kind, so swapping them would compile without a
    // word. The index goes first.
    self->insertAt(index, element);
}
int32_t Vector_int_LS3_removeAt(MethodEnv*, IntVectorObject* self, int32_t index) { return self->removeAt(index); }
void Vector_int__reverse(MethodEnv*, IntVectorObject* self) { self->reverseInPlace(); }
void Vector_int__spliceHelper(MethodEnv*, IntVectorObject* self, uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount,
                              Atom args, uint32_t offset) {
    self->spliceHelper(insertPoint, insertCount, deleteCount, args, offset);
}
Atom Vector_int__map(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    // mapped is called on the typed receiver, not through ArrayClass as every and some are. The
    // answer is the vector it returns, with the switch in mapVector not consulted.
    return self->mapped(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_int__filter(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_int_newThisType(MethodEnv*, IntVectorObject* self) { return self->newThisType()->toAtom(); }
String* Vector_int_LS3_toString(MethodEnv*, IntVectorObject* self) { return self->join(self->core()->newConstantStringLatin1(",")); }
String* Vector_int_LS3_toLocaleString(MethodEnv*, IntVectorObject* self) { return self->toLocaleText(); }
String* Vector_int_LS3_join(MethodEnv*, IntVectorObject* self, String* separator) { return self->join(separator); }
Atom Vector_int_LS3_concat(MethodEnv*, IntVectorObject* self, Atom* rest, int32_t restCount) {
    return self->concat(rest, static_cast<uint32_t>(restCount))->toAtom();
}
bool Vector_int_LS3_every(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    // ArrayClass sees only an atom, so the element type plays no part in this signature; the same
    // call serves all four kinds.
    return arrays(env).every(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
void Vector_int_LS3_forEach(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    arrays(env).forEach(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
bool Vector_int_LS3_some(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    return arrays(env).some(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
Atom Vector_int_LS3_map(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    // Under the older behaviour the script gets undefined here, even though the mapping was
    // carried out in full.
    return mapVector(env, self, callback, thisObject);
}
Atom Vector_int_LS3_filter(MethodEnv* env, IntVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisArgument(thisObject))->toAtom();
}
Atom Vector_int_LS3_reverse(MethodEnv*, IntVectorObject* self) {
    self->reverseInPlace();
    return self->toAtom();
}
Atom Vector_int_LS3_slice(MethodEnv*, IntVectorObject* self, double start, double end) { return self->slice(start, end)->toAtom(); }
Atom Vector_int_LS3_splice(MethodEnv*, IntVectorObject* self, double start, double deleteCount, Atom* rest, int32_t restCount) {
    // Start and delete count stay doubles and are left for the vector to bring into range, while
    // the values to insert come as atoms, as in push.
    return self->splice(start, deleteCount, rest, static_cast<uint32_t>(restCount))->toAtom();
}
Atom Vector_int_LS3_sort(MethodEnv* env, IntVectorObject* self, Atom compare) { return sortVector(env, self, compare); }
double Vector_int_LS3_indexOf(MethodEnv*, IntVectorObject* self, int32_t value, double from) {
    // The value is an int32 by signature, so undefined cannot arrive and the replacement by null
    // done in the object kind is not needed.
    return self->indexOf(value, from);
}
double Vector_int_LS3_lastIndexOf(MethodEnv*, IntVectorObject* self, int32_t value, double from) {
    return self->lastIndexOf(value, from);
}
bool Vector_int_static__every(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    // Undefined as the this argument stays undefined on this path, whereas Vector_int_LS3_every
    // passes null in its place.
    return arrays(env).every(o, callbackOf(env, callback), thisObject);
}
void Vector_int_static__forEach(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    arrays(env).forEach(o, callbackOf(env, callback), thisObject);
}
bool Vector_int_static__some(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).some(o, callbackOf(env, callback), thisObject);
}
Atom Vector_int_static__sort(MethodEnv* env, ClassClosure*, Atom o, Atom args) {
    // Whatever compare function the script gave must already be inside args; nothing is added to
    // the list here.
    return arrays(env).sort(o, ArrayClass::toArrayObject(args));
}

// ---- Vector$uint -------------------------------------------------------------------------------

ClassClosure* Vector_uint_createClass(DispatchTable* classTable) {
    // The type, the id and the shown name all say uint here. This matters because the int and uint
    // kinds have handlers of the same shape, and a mixed-up id would make VectorClass answer the
    // wrong class for an element type.
    return createVectorClass<UIntVectorClass>(classTable, BuiltinType::kUint, BuiltinClassId::VectorUint,
                                         "Vector.<uint>");
}

uint32_t Vector_uint_get_length(MethodEnv*, UIntVectorObject* self) { return self->getLength(); }
void Vector_uint_set_length(MethodEnv*, UIntVectorObject* self, uint32_t length) { self->setLength(length); }
bool Vector_uint_get_fixed(MethodEnv*, UIntVectorObject* self) { return self->isFixed(); }
void Vector_uint_set_fixed(MethodEnv*, UIntVectorObject* self, bool fixed) { self->setFixed(fixed); }
uint32_t Vector_uint_LS3_push(MethodEnv*, UIntVectorObject* self, Atom* rest, int32_t restCount) {
    return self->push(rest, static_cast<uint32_t>(restCount));
}
uint32_t Vector_uint_LS3_unshift(MethodEnv*, UIntVectorObject* self, Atom* rest, int32_t restCount) {
    return self->unshift(rest, static_cast<uint32_t>(restCount));
}
// The unsigned return type keeps values above 2147483647 intact: 3000000000 would come out as a
// negative number through the int32 type of the int kind.
uint32_t Vector_uint_LS3_pop(MethodEnv*, UIntVectorObject* self) { return self->pop(); }
uint32_t Vector_uint_LS3_shift(MethodEnv*, UIntVectorObject* self) { return self->shift(); }
void Vector_uint_LS3_insertAt(MethodEnv*, UIntVectorObject* self, int32_t index, uint32_t element) {
    // The index is signed and the element unsigned, and C++ converts silently between the two, so
    // the order of these arguments is not guarded by their types.
    self->insertAt(index, element);
}
uint32_t Vector_uint_LS3_removeAt(MethodEnv*, UIntVectorObject* self, int32_t index) { return self->removeAt(index); }
void Vector_uint__reverse(MethodEnv*, UIntVectorObject* self) { self->reverseInPlace(); }
void Vector_uint__spliceHelper(MethodEnv*, UIntVectorObject* self, uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount,
                               Atom args, uint32_t offset) {
    self->spliceHelper(insertPoint, insertCount, deleteCount, args, offset);
}
Atom Vector_uint__map(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    // A null callback is let through by callbackOf, so mapped must be ready to receive a null
    // function pointer.
    return self->mapped(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_uint__filter(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_uint_newThisType(MethodEnv*, UIntVectorObject* self) { return self->newThisType()->toAtom(); }
String* Vector_uint_LS3_toString(MethodEnv*, UIntVectorObject* self) { return self->join(self->core()->newConstantStringLatin1(",")); }
String* Vector_uint_LS3_toLocaleString(MethodEnv*, UIntVectorObject* self) { return self->toLocaleText(); }
String* Vector_uint_LS3_join(MethodEnv*, UIntVectorObject* self, String* separator) { return self->join(separator); }
Atom Vector_uint_LS3_concat(MethodEnv*, UIntVectorObject* self, Atom* rest, int32_t restCount) {
    return self->concat(rest, static_cast<uint32_t>(restCount))->toAtom();
}
bool Vector_uint_LS3_every(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    return arrays(env).every(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
void Vector_uint_LS3_forEach(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    arrays(env).forEach(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
bool Vector_uint_LS3_some(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    return arrays(env).some(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
Atom Vector_uint_LS3_map(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    // The new vector is built by the receiver's own mapped, so only the choice between it and
    // undefined is shared between the kinds.
    return mapVector(env, self, callback, thisObject);
}
Atom Vector_uint_LS3_filter(MethodEnv* env, UIntVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisArgument(thisObject))->toAtom();
}
Atom Vector_uint_LS3_reverse(MethodEnv*, UIntVectorObject* self) {
    self->reverseInPlace();
    // The answer is the receiver, so in a chain such as reverse and then push the push changes the
    // original vector.
    return self->toAtom();
}
Atom Vector_uint_LS3_slice(MethodEnv*, UIntVectorObject* self, double start, double end) { return self->slice(start, end)->toAtom(); }
Atom Vector_uint_LS3_splice(MethodEnv*, UIntVectorObject* self, double start, double deleteCount, Atom* rest, int32_t restCount) {
    return self->splice(start, deleteCount, rest, static_cast<uint32_t>(restCount))->toAtom();
}
Atom Vector_uint_LS3_sort(MethodEnv* env, UIntVectorObject* self, Atom compare) { return sortVector(env, self, compare); }
double Vector_uint_LS3_indexOf(MethodEnv*, UIntVectorObject* self, uint32_t value, double from) {
    // The value is unsigned, so -1 has already become 4294967295 when it comes in under the usual
    // uint conversion. The start position stays a double and may be negative.
    return self->indexOf(value, from);
}
double Vector_uint_LS3_lastIndexOf(MethodEnv*, UIntVectorObject* self, uint32_t value, double from) {
    return self->lastIndexOf(value, from);
}
bool Vector_uint_static__every(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).every(o, callbackOf(env, callback), thisObject);
}
void Vector_uint_static__forEach(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    // The class object in the second parameter is unnamed because it isn't used; the work depends
    // on the passed atom alone.
    arrays(env).forEach(o, callbackOf(env, callback), thisObject);
}
bool Vector_uint_static__some(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).some(o, callbackOf(env, callback), thisObject);
}
Atom Vector_uint_static__sort(MethodEnv* env, ClassClosure*, Atom o, Atom args) {
    return arrays(env).sort(o, ArrayClass::toArrayObject(args));
}

// ---- Vector$double -----------------------------------------------------------------------------

ClassClosure* Vector_double_createClass(DispatchTable* classTable) {
    // The kind is called double in the natives and Number in scripts, so the shown name doesn't
    // follow from the block's name as it does for int and uint. It must be spelled here as scripts
    // are to see it.
    return createVectorClass<DoubleVectorClass>(classTable, BuiltinType::kNumber, BuiltinClassId::VectorDouble,
                                         "Vector.<Number>");
}

uint32_t Vector_double_get_length(MethodEnv*, DoubleVectorObject* self) { return self->getLength(); }
void Vector_double_set_length(MethodEnv*, DoubleVectorObject* self, uint32_t length) { self->setLength(length); }
bool Vector_double_get_fixed(MethodEnv*, DoubleVectorObject* self) { return self->isFixed(); }
void Vector_double_set_fixed(MethodEnv*, DoubleVectorObject* self, bool fixed) { self->setFixed(fixed); }
uint32_t Vector_double_LS3_push(MethodEnv*, DoubleVectorObject* self, Atom* rest, int32_t restCount) {
    return self->push(rest, static_cast<uint32_t>(restCount));
}
uint32_t Vector_double_LS3_unshift(MethodEnv*, DoubleVectorObject* self, Atom* rest, int32_t restCount) {
    return self->unshift(rest, static_cast<uint32_t>(restCount));
}
// A double return keeps fractions, NaN and the infinities, which the integer kinds cannot hold.
double Vector_double_LS3_pop(MethodEnv*, DoubleVectorObject* self) { return self->pop(); }
double Vector_double_LS3_shift(MethodEnv*, DoubleVectorObject* self) { return self->shift(); }
void Vector_double_LS3_insertAt(MethodEnv*, DoubleVectorObject* self, int32_t index, double element) {
    // Here a swap of the two arguments would also compile, with the element cut down to an int32
    // index.
    self->insertAt(index, element);
}
double Vector_double_LS3_removeAt(MethodEnv*, DoubleVectorObject* self, int32_t index) { return self->removeAt(index); }
void Vector_double__reverse(MethodEnv*, DoubleVectorObject* self) { self->reverseInPlace(); }
void Vector_double__spliceHelper(MethodEnv*, DoubleVectorObject* self, uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount,
                                 Atom args, uint32_t offset) {
    self->spliceHelper(insertPoint, insertCount, deleteCount, args, offset);
}
Atom Vector_double__map(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    // This path and LS3_map share callbackOf and mapped; they differ in the this argument and in
    // whether the switch can hide the result.
    return self->mapped(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_double__filter(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisObject)->toAtom();
}
Atom Vector_double_newThisType(MethodEnv*, DoubleVectorObject* self) { return self->newThisType()->toAtom(); }
String* Vector_double_LS3_toString(MethodEnv*, DoubleVectorObject* self) { return self->join(self->core()->newConstantStringLatin1(",")); }
String* Vector_double_LS3_toLocaleString(MethodEnv*, DoubleVectorObject* self) { return self->toLocaleText(); }
String* Vector_double_LS3_join(MethodEnv*, DoubleVectorObject* self, String* separator) { return self->join(separator); }
Atom Vector_double_LS3_concat(MethodEnv*, DoubleVectorObject* self, Atom* rest, int32_t restCount) {
    return self->concat(rest, static_cast<uint32_t>(restCount))->toAtom();
}
bool Vector_double_LS3_every(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    // Null and undefined both become the null object atom for the this argument; other values,
    // primitives included, are passed on unchanged.
    return arrays(env).every(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
void Vector_double_LS3_forEach(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    arrays(env).forEach(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
bool Vector_double_LS3_some(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    return arrays(env).some(self->toAtom(), callbackOf(env, callback), thisArgument(thisObject));
}
Atom Vector_double_LS3_map(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    return mapVector(env, self, callback, thisObject);
}
Atom Vector_double_LS3_filter(MethodEnv* env, DoubleVectorObject* self, Atom callback, Atom thisObject) {
    return self->filtered(callbackOf(env, callback), thisArgument(thisObject))->toAtom();
}
Atom Vector_double_LS3_reverse(MethodEnv*, DoubleVectorObject* self) {
    self->reverseInPlace();
    return self->toAtom();
}
Atom Vector_double_LS3_slice(MethodEnv*, DoubleVectorObject* self, double start, double end) { return self->slice(start, end)->toAtom(); }
Atom Vector_double_LS3_splice(MethodEnv*, DoubleVectorObject* self, double start, double deleteCount, Atom* rest, int32_t restCount) {
    // The rest pointer and its count belong together and are passed on unchanged, so a call
    // without values to insert arrives with the count 0.
    return self->splice(start, deleteCount, rest, static_cast<uint32_t>(restCount))->toAtom();
}
Atom Vector_double_LS3_sort(MethodEnv* env, DoubleVectorObject* self, Atom compare) { return sortVector(env, self, compare); }
double Vector_double_LS3_indexOf(MethodEnv*, DoubleVectorObject* self, double value, double from) {
    // Value and start position are both doubles, so the compiler would not notice if they changed
    // places. The value comes first, as in the other kinds.
    return self->indexOf(value, from);
}
double Vector_double_LS3_lastIndexOf(MethodEnv*, DoubleVectorObject* self, double value, double from) {
    return self->lastIndexOf(value, from);
}
bool Vector_double_static__every(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).every(o, callbackOf(env, callback), thisObject);
}
void Vector_double_static__forEach(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    arrays(env).forEach(o, callbackOf(env, callback), thisObject);
}
bool Vector_double_static__some(MethodEnv* env, ClassClosure*, Atom o, Atom callback, Atom thisObject) {
    return arrays(env).some(o, callbackOf(env, callback), thisObject);
}
Atom Vector_double_static__sort(MethodEnv* env, ClassClosure*, Atom o, Atom args) {
    // The result goes back as the sort gives it, while Vector_double_LS3_sort drops that result
    // and answers its receiver.
    return arrays(env).sort(o, ArrayClass::toArrayObject(args));
}

}  // namespace vexcore
