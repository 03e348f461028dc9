// The natives of the builtin block's Array class: the class creation, the length accessors and
// instance methods over ArrayObject, and the private statics over any receiver.
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/DispatchTable.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

class MethodEnv;

namespace {

ArrayClass& arrays(ClassClosure* cls) { return *static_cast<ArrayClass*>(cls); }

ScriptObject* callbackObject(Atom callback) { return isObjectAtom(callback) ? atomObject(callback) : nullptr; }

Atom arrayOrNull(ArrayObject* array) { return array != nullptr ? array->toAtom() : kNullObjectAtom; }

}  // namespace

ClassClosure* Array_createClass(DispatchTable* classTable) {
    ArrayClass* arrayClass = ArrayClass::create(classTable);
    if (auto* toplevel = dynamic_cast<Toplevel*>(classTable->toplevel())) {
        toplevel->setCachedClass(Toplevel::CachedClass::kArray, arrayClass);
    }
    return arrayClass;
}

// ---- Instance natives ----------------------------------------------------------------------------------

uint32_t Array_get_length(MethodEnv* /*env*/, ArrayObject* self) { return self->arrayLength(); }

void Array_set_length(MethodEnv* /*env*/, ArrayObject* self, uint32_t newLength) { self->setArrayLength(newLength); }

uint32_t Array_LS3_push(MethodEnv* /*env*/, ArrayObject* self, Atom* rest, int32_t restCount) {
    return self->push(rest, static_cast<uint32_t>(restCount));
}

Atom Array_LS3_pop(MethodEnv* /*env*/, ArrayObject* self) { return self->pop(); }

uint32_t Array_LS3_unshift(MethodEnv* /*env*/, ArrayObject* self, Atom* rest, int32_t restCount) {
    return self->unshift(rest, static_cast<uint32_t>(restCount));
}

void Array_LS3_insertAt(MethodEnv* /*env*/, ArrayObject* self, int32_t index, Atom element) {
    self->insertAt(index, element);
}

Atom Array_LS3_removeAt(MethodEnv* /*env*/, ArrayObject* self, int32_t index) { return self->removeAt(index); }

// ---- Static natives --------------------------------------------------------------------------------------

Atom Array_static__pop(MethodEnv* /*env*/, ClassClosure* cls, Atom o) { return arrays(cls).pop(o); }

Atom Array_static__reverse(MethodEnv* /*env*/, ClassClosure* cls, Atom o) { return arrays(cls).reverse(o); }

Atom Array_static__concat(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom args) {
    return arrays(cls).concat(o, ArrayClass::toArrayObject(args))->toAtom();
}

Atom Array_static__shift(MethodEnv* /*env*/, ClassClosure* cls, Atom o) { return arrays(cls).shift(o); }

Atom Array_static__slice(MethodEnv* /*env*/, ClassClosure* cls, Atom o, double a, double b) {
    return arrayOrNull(arrays(cls).slice(o, a, b));
}

uint32_t Array_static__unshift(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom args) {
    return arrays(cls).unshift(o, ArrayClass::toArrayObject(args));
}

Atom Array_static__splice(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom args) {
    return arrayOrNull(arrays(cls).splice(o, ArrayClass::toArrayObject(args)));
}

Atom Array_static__sort(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom args) {
    return arrays(cls).sort(o, ArrayClass::toArrayObject(args));
}

Atom Array_static__sortOn(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom names, Atom options) {
    return arrays(cls).sortOn(o, names, options);
}

int32_t Array_static__indexOf(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom searchElement, int32_t fromIndex) {
    return arrays(cls).indexOf(o, searchElement, fromIndex);
}

int32_t Array_static__lastIndexOf(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom searchElement,
                                  int32_t fromIndex) {
    return arrays(cls).lastIndexOf(o, searchElement, fromIndex);
}

bool Array_static__every(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom callback, Atom thisObject) {
    return arrays(cls).every(o, callbackObject(callback), thisObject);
}

Atom Array_static__filter(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom callback, Atom thisObject) {
    return arrays(cls).filter(o, callbackObject(callback), thisObject)->toAtom();
}

void Array_static__forEach(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom callback, Atom thisObject) {
    arrays(cls).forEach(o, callbackObject(callback), thisObject);
}

Atom Array_static__map(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom callback, Atom thisObject) {
    return arrays(cls).map(o, callbackObject(callback), thisObject)->toAtom();
}

bool Array_static__some(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom callback, Atom thisObject) {
    return arrays(cls).some(o, callbackObject(callback), thisObject);
}

String* Array_static__join(MethodEnv* /*env*/, ClassClosure* cls, Atom o, Atom sep) { return arrays(cls).join(o, sep); }

}  // namespace vexcore
