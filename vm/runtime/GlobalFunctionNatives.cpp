// The builtin block's package-level native functions. Each handler takes its arguments already
// coerced (Number, int, String with null for null and undefined) and forwards to GlobalFunctions;
// the URI functions throw URIError #1052 through the running code's toplevel.

#include "builtin_glue.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/GlobalFunctions.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

ErrorClass& uriErrorClass(MethodEnv* env) { return env->toplevel()->errorClassById(BuiltinClassId::URIError); }

}  // namespace

bool Global_compatIssue(MethodEnv* env, ScriptObject* /*global*/, int32_t number) {
    return GlobalFunctions::compatIssue(*env->core(), number);
}

String* Global_decodeURI(MethodEnv* env, ScriptObject* /*global*/, String* uri) {
    return GlobalFunctions::decodeURI(*env->core(), uriErrorClass(env), uri);
}

String* Global_decodeURIComponent(MethodEnv* env, ScriptObject* /*global*/, String* component) {
    return GlobalFunctions::decodeURIComponent(*env->core(), uriErrorClass(env), component);
}

String* Global_encodeURI(MethodEnv* env, ScriptObject* /*global*/, String* uri) {
    return GlobalFunctions::encodeURI(*env->core(), uriErrorClass(env), uri);
}

String* Global_encodeURIComponent(MethodEnv* env, ScriptObject* /*global*/, String* component) {
    return GlobalFunctions::encodeURIComponent(*env->core(), uriErrorClass(env), component);
}

bool Global_isNaN(MethodEnv* /*env*/, ScriptObject* /*global*/, double value) { return GlobalFunctions::isNaN(value); }

bool Global_isFinite(MethodEnv* /*env*/, ScriptObject* /*global*/, double value) {
    return GlobalFunctions::isFinite(value);
}

double Global_parseInt(MethodEnv* env, ScriptObject* /*global*/, String* text, int32_t radix) {
    return GlobalFunctions::parseInt(*env->core(), text, radix);
}

double Global_parseFloat(MethodEnv* env, ScriptObject* /*global*/, String* text) {
    return GlobalFunctions::parseFloat(*env->core(), text);
}

String* Global_escape(MethodEnv* env, ScriptObject* /*global*/, String* text) {
    return GlobalFunctions::escape(*env->core(), text);
}

String* Global_unescape(MethodEnv* env, ScriptObject* /*global*/, String* text) {
    return GlobalFunctions::unescape(*env->core(), text);
}

bool Global_isXMLName(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    return GlobalFunctions::isXMLName(*env->core(), value);
}

}  // namespace vexcore
