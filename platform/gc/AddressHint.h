#pragma once

namespace pelgc {

// A random page-aligned address in the 4 GB window starting at 64 GB, used as the placement hint
// of the heap's address-space reservations so that heap regions do not land next to other mappings.
[[nodiscard]] void* heapAddressHint();

}  // namespace pelgc
