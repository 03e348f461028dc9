#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class Multiname;
class String;
class VmCore;

// The argument strings of error messages: the printable form of what an error names.
class ErrorArguments {
public:
    // A C string; null gives the empty string.
    [[nodiscard]] static String* fromCString(VmCore& core, const char* text);
    // A value's printable form.
    [[nodiscard]] static String* fromAtom(VmCore& core, Atom value);
    // A name's printable form; null gives the empty string.
    [[nodiscard]] static String* fromMultiname(VmCore& core, const Multiname* name);
};

}  // namespace vexcore
