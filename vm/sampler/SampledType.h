#pragma once

#include <cstdint>

namespace vexcore {

class ClassClosure;
class ScriptObject;
class Toplevel;

// The class a new-object sample names. The type word is what the creating constructor reported: a
// script object's dispatch table, or a toplevel tagged 1 (a String) or 2 (a Namespace) in its low
// bits (the caller's toplevel when the word holds no pointer). object is the sampled object while it
// is alive, else null. Null when the word names nothing.
[[nodiscard]] ClassClosure* sampledType(Toplevel& caller, uint64_t typeWord, ScriptObject* object);

}  // namespace vexcore
