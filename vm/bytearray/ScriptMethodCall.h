#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class Toplevel;

// Calls the public method name of receiver with argc arguments (at most 4) (args[0] .. args[argc - 1]), as the
// serialisers call writeExternal, readExternal and writeDynamicProperties: TypeError 1006 when the
// property is not a function.
Atom callPublicMethod(Toplevel& toplevel, Atom receiver, const char* name, int32_t argc, const Atom* args);

}  // namespace vexcore
