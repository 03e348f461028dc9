// The natives of Math: static functions over the arguments, already converted to Number.
#include "builtin_glue.h"
#include "vm/builtins/MathClass.h"
#include "vm/builtins/MathFunctions.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

double Math_static__min(MethodEnv* env, ClassClosure* /*cls*/, double x, double y) {
    return MathClass::minPair(*env->core(), x, y);
}

double Math_static__max(MethodEnv* env, ClassClosure* /*cls*/, double x, double y) {
    return MathClass::maxPair(*env->core(), x, y);
}

double Math_static_abs(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::abs(x); }
double Math_static_acos(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::acos(x); }
double Math_static_asin(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::asin(x); }
double Math_static_atan(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::atan(x); }
double Math_static_ceil(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::ceil(x); }
double Math_static_cos(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::cos(x); }
double Math_static_exp(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::exp(x); }
double Math_static_floor(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::floor(x); }
double Math_static_log(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::log(x); }
double Math_static_round(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::round(x); }
double Math_static_sin(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::sin(x); }
double Math_static_sqrt(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::sqrt(x); }
double Math_static_tan(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::tan(x); }

double Math_static_atan2(MethodEnv* /*env*/, ClassClosure* /*cls*/, double y, double x) {
    return MathFunctions::atan2(y, x);
}

double Math_static_pow(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x, double y) {
    return MathFunctions::pow(x, y);
}

double Math_static_max(MethodEnv* env, ClassClosure* /*cls*/, double x, double y, Atom* rest, int32_t restCount) {
    return MathClass::max(*env->core(), x, y, rest, restCount);
}

double Math_static_min(MethodEnv* env, ClassClosure* /*cls*/, double x, double y, Atom* rest, int32_t restCount) {
    return MathClass::min(*env->core(), x, y, rest, restCount);
}

int32_t Math_static_float_bits_float32Bits(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) {
    return MathFunctions::float32Bits(x);
}

double Math_static_float_bits_float32FromBits(MethodEnv* /*env*/, ClassClosure* /*cls*/, int32_t bits) {
    return MathFunctions::float32FromBits(bits);
}

double Math_static_random(MethodEnv* /*env*/, ClassClosure* cls) { return static_cast<MathClass*>(cls)->random(); }

}  // namespace vexcore
