#pragma once

#include <ostream>

namespace lumio {

// Exercises the collected heap end to end the way the engine will use it: starts the page heap,
// builds a collector, allocates objects of every size class and a few large ones, keeps them alive
// through a root across a full collection, finds them again from interior addresses, lets them go
// and collects again, then tears everything down. Prints one line per step; answers whether every
// step held.
[[nodiscard]] bool runHeapSelfCheck(std::ostream& out);

}  // namespace lumio
