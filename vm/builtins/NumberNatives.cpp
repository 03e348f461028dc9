// The natives of Number: its text conversions, the smallest value, and the copies of the Math
// functions (Number.random steps the Math class's generator, so both draw from one sequence).
#include "builtin_glue.h"
#include "vm/builtins/MathClass.h"
#include "vm/builtins/MathFunctions.h"
#include "vm/builtins/NumberClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

String* Number_static__numberToString(MethodEnv* env, ClassClosure* /*cls*/, double value, int32_t radix) {
    VmCore& core = *env->core();
    if (std::optional<String*> text = NumberClass::numberToString(core, value, radix)) return *text;
    env->toplevel()->throwRangeError(ErrorId::InvalidRadix, core.internInt(radix));
}

String* Number_static__convert(MethodEnv* env, ClassClosure* /*cls*/, double value, int32_t count, int32_t mode) {
    VmCore& core = *env->core();
    if (!NumberClass::isValidDigitCount(count, mode)) {
        const bool precision = mode == NumberClass::kPrecisionMode;
        env->toplevel()->throwRangeError(ErrorId::InvalidPrecision, core.internInt(count),
                                         core.internInt(precision ? 1 : 0), core.internInt(precision ? 21 : 20));
    }
    return NumberClass::convert(core, value, count, mode);
}

double Number_static__minValue(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return NumberClass::minValue(); }

double Number_static_abs(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::abs(x); }
double Number_static_acos(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::acos(x); }
double Number_static_asin(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::asin(x); }
double Number_static_atan(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::atan(x); }
double Number_static_ceil(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::ceil(x); }
double Number_static_cos(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::cos(x); }
double Number_static_exp(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::exp(x); }
double Number_static_floor(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::floor(x); }
double Number_static_log(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::log(x); }
double Number_static_round(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::round(x); }
double Number_static_sin(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::sin(x); }
double Number_static_sqrt(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::sqrt(x); }
double Number_static_tan(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x) { return MathFunctions::tan(x); }

double Number_static_atan2(MethodEnv* /*env*/, ClassClosure* /*cls*/, double y, double x) {
    return MathFunctions::atan2(y, x);
}

double Number_static_pow(MethodEnv* /*env*/, ClassClosure* /*cls*/, double x, double y) {
    return MathFunctions::pow(x, y);
}

double Number_static_max(MethodEnv* env, ClassClosure* /*cls*/, double x, double y, Atom* rest, int32_t restCount) {
    return MathClass::max(*env->core(), x, y, rest, restCount);
}

double Number_static_min(MethodEnv* env, ClassClosure* /*cls*/, double x, double y, Atom* rest, int32_t restCount) {
    return MathClass::min(*env->core(), x, y, rest, restCount);
}

double Number_static_random(MethodEnv* env, ClassClosure* /*cls*/) {
    return static_cast<MathClass*>(env->toplevel()->builtinClass(BuiltinClassId::Math))->random();
}

}  // namespace vexcore
