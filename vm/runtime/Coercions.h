#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class Toplevel;
class Traits;
class VmCore;

// The value converted to a declared type: Boolean, int, uint, Number, String and Object convert;
// null and undefined become null (undefined for void); any other value passes when its type is the
// target or one of its subtypes, else TypeError #1034. A null type is the any type.
Atom coerceToType(Toplevel* toplevel, Atom value, Traits* type);

// The fast form for argument coercion: values whose kind already fits pass unchanged; everything
// else goes through coerceToType.
Atom coerceArgument(Toplevel* toplevel, Atom value, Traits* type);

// The + operator: integer sums (overflowing into doubles), string concatenation when either side is
// a String or a Date, a new XMLList of two XML values, else the primitives' concatenation or sum.
Atom addAtoms(Toplevel* toplevel, Atom a, Atom b);

}  // namespace vexcore
