// The native methods of lumio.net::ObjectEncoding and the class-alias functions of lumio.net.
#include "builtin_glue.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The alias argument: TypeError 2007 for null, ArgumentError 2085 for the empty string.
String* aliasArgument(Toplevel& toplevel, String* aliasName) {
    if (aliasName == nullptr) toplevel.throwTypeErrorNullParameter("aliasName");
    if (aliasName->isEmpty()) toplevel.throwArgumentError(ErrorId::EmptyStringParameter, "aliasName");
    return toplevel.core()->internString(aliasName);
}

}  // namespace

Atom ObjectEncoding_static_get_dynamicPropertyWriter(MethodEnv* env, ClassClosure*) {
    ScriptObject* writer = ObjectEncodingClass::of(*env->toplevel()).dynamicPropertyWriter();
    return writer != nullptr ? writer->toAtom() : kNullObjectAtom;
}

void ObjectEncoding_static_set_dynamicPropertyWriter(MethodEnv* env, ClassClosure*, Atom writer) {
    ObjectEncodingClass::of(*env->toplevel()).setDynamicPropertyWriter(isObjectAtom(writer) ? atomObject(writer) : nullptr);
}

void Global_lumio_net_registerClassAlias(MethodEnv* env, ScriptObject*, String* aliasName, Atom classObject) {
    Toplevel& toplevel = *env->toplevel();
    // 1. Both arguments are required (the class first), 2. the alias is not empty.
    if (!isObjectAtom(classObject)) toplevel.throwTypeErrorNullParameter("classObject");
    String* alias = aliasArgument(toplevel, aliasName);
    ClassClosure* cls = atomObject(classObject)->asClassClosure();
    if (cls == nullptr) toplevel.throwTypeErrorNullParameter("classObject");
    // 3, 4. Registered for the calling code and for the toplevel.
    ObjectEncodingClass::of(toplevel).aliases().registerAlias(toplevel.core()->codeContext(), alias, cls);
}

Atom Global_lumio_net_getClassByAlias(MethodEnv* env, ScriptObject*, String* aliasName) {
    Toplevel& toplevel = *env->toplevel();
    String* alias = aliasArgument(toplevel, aliasName);
    ClassClosure* cls = ObjectEncodingClass::of(toplevel).aliases().classForAlias(toplevel.core()->codeContext(), alias);
    if (cls == nullptr) toplevel.throwReferenceError(ErrorId::ClassNotFound, alias);
    return cls->toAtom();
}

}  // namespace vexcore
