// The natives of JSON: the parser and the serializer; the script half checks the arguments, runs the
// reviver walk and prepares the replacer and the indentation.
#include "builtin_glue.h"
#include "vm/builtins/JSONClass.h"
#include "vm/builtins/JsonParser.h"
#include "vm/builtins/JsonSerializer.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

Atom JSON_static_parseCore(MethodEnv* env, ClassClosure*, String* text) {
    return JsonParser::parse(*env->toplevel(), text);
}

String* JSON_static_stringifySpecializedToString(MethodEnv* env, ClassClosure* cls, Atom value, Atom propertyList,
                                                 Atom replacer, String* gap) {
    JsonSerializer serializer(*env->toplevel(), static_cast<JSONClass*>(cls)->builtinNamespace(),
                              isObjectAtom(propertyList) ? atomObject(propertyList) : nullptr,
                              isObjectAtom(replacer) ? atomObject(replacer) : nullptr, gap);
    return serializer.stringify(value);
}

}  // namespace vexcore
