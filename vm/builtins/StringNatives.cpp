// The natives of String: the receiver is the string value itself.
#include "builtin_glue.h"
#include "vm/builtins/StringClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

int32_t String_get_length(MethodEnv* /*env*/, String* self) { return self->length(); }

int32_t String_LS3_indexOf(MethodEnv* /*env*/, String* self, String* sub, double position) {
    return StringClass::indexOf(self, sub, position);
}

// NaN starts from the end here, where indexOf starts from 0, and a position of -1 or below gives
// -1 without a search.
int32_t String_LS3_lastIndexOf(MethodEnv* /*env*/, String* self, String* sub, double position) {
    return StringClass::lastIndexOf(self, sub, position);
}

String* String_LS3_charAt(MethodEnv* env, String* self, double position) {
    return StringClass::charAt(env->core(), self, position);
}

double String_LS3_charCodeAt(MethodEnv* /*env*/, String* self, double position) {
    return StringClass::charCodeAt(self, position);
}

int32_t String_LS3_localeCompare(MethodEnv* env, String* self, Atom other) {
    return StringClass::localeCompare(*env->core(), self, other);
}

// Negative bounds count from the end and crossed bounds give an empty string: on "hello", (-3, -1)
// becomes 2 to 4, "ll", while (4, 2) gives "".
String* String_LS3_slice(MethodEnv* /*env*/, String* self, double start, double end) {
    return StringClass::slice(self, start, end);
}

// Negative bounds become 0 and crossed ones are swapped, so (4, 1) on "hello" gives "ell", where
// slice would give the empty string.
String* String_LS3_substring(MethodEnv* /*env*/, String* self, double start, double end) {
    return StringClass::substring(self, start, end);
}

// With a negative count the computed end can itself be negative: on "hello", (1, -3) forms 1 - 3 =
// -2, which counts back from 5 to 3 and leaves "el".
String* String_LS3_substr(MethodEnv* /*env*/, String* self, double start, double count) {
    return StringClass::substr(self, start, count);
}

String* String_LS3_toLowerCase(MethodEnv* /*env*/, String* self) { return self->toLowerCase(); }

String* String_LS3_toUpperCase(MethodEnv* /*env*/, String* self) { return self->toUpperCase(); }

int32_t String__indexOf(MethodEnv* /*env*/, String* self, String* sub, int32_t start) {
    return self->indexOf(sub, start);
}

int32_t String__lastIndexOf(MethodEnv* /*env*/, String* self, String* sub, int32_t start) {
    return self->lastIndexOf(sub, start);
}

String* String__slice(MethodEnv* /*env*/, String* self, int32_t start, int32_t end) { return self->slice(start, end); }

String* String__substring(MethodEnv* /*env*/, String* self, int32_t start, int32_t end) {
    return StringClass::substringInt(self, start, end);
}

// Start plus count is formed in 64 bits, so it cannot overflow: on "hello", (-2, 10) starts at 3,
// forms 13 and is cut to 5, giving "lo".
String* String__substr(MethodEnv* /*env*/, String* self, int32_t start, int32_t count) {
    return StringClass::substrInt(self, start, count);
}

// Values wrap at 16 bits rather than fail: 65601 keeps 65 and gives "A".
String* String_static_LS3_fromCharCode(MethodEnv* env, ClassClosure* /*cls*/, Atom* rest, int32_t restCount) {
    return StringClass::fromCharCode(*env->core(), rest, restCount);
}

Atom String_static__match(MethodEnv* env, ClassClosure* /*cls*/, String* subject, Atom pattern) {
    return StringClass::match(*env->toplevel(), subject, pattern);
}

String* String_static__replace(MethodEnv* env, ClassClosure* /*cls*/, String* subject, Atom pattern,
                               Atom replacement) {
    return StringClass::replace(*env->toplevel(), subject, pattern, replacement);
}

int32_t String_static__search(MethodEnv* env, ClassClosure* /*cls*/, String* subject, Atom pattern) {
    return StringClass::search(*env->toplevel(), subject, pattern);
}

// A limit of 0xFFFFFFFF means none; with 2, "a,b,c" split at "," gives "a" and "b".
Atom String_static__split(MethodEnv* env, ClassClosure* /*cls*/, String* subject, Atom separator, uint32_t limit) {
    return StringClass::split(*env->toplevel(), subject, separator, limit);
}

}  // namespace vexcore
