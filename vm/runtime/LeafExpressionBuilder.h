#pragma once

namespace vexcore {

class LeafExpression;
class MethodInfo;

// The leaf expression of a verified method's body (see LeafExpression.h), made in the method's
// collector; null when the body is not one: a method that declares parameters of types other than int
// and Number (or optional ones, or takes a rest array or arguments object), returns another type, is
// an accessor, has handlers or an activation, or whose body, past an opening getlocal0 and pushscope,
// holds anything but reads of its parameters, pushes of numeric constants, arithmetic, shifts,
// bitwise operations and numeric conversions before its one returnvalue at the end.
[[nodiscard]] LeafExpression* makeLeafExpression(MethodInfo* method);
// Whether makeLeafExpression makes one of method's body (which need not be verified yet: a call of a
// method that fails its verification finds no leaf expression).
[[nodiscard]] bool hasLeafExpressionBody(MethodInfo* method);
// Whether method's body opens by pushing its receiver as its first scope (getlocal0, pushscope).
[[nodiscard]] bool bodyOpensWithReceiverScope(const MethodInfo* method);

}  // namespace vexcore
