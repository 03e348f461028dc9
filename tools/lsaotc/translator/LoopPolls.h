#pragma once

// Where a loop's interrupt poll runs. A back edge polls for interrupts; when the straight run of
// instructions that ends in the back edge starts at a label and reads a property or a slot, the poll
// runs at that label instead.
// The reads of a loop's test (a field, a vector's length) and the body's first reads of the same
// values then have no call between them (the poll's slow path is one), so the C++ compiler reads
// them once. It is the same poll a few instructions earlier: it also runs when the loop is entered
// through that label, and once more when the test then leaves the loop (which a test of locals alone
// does not pay for: it reads nothing the body could read again).

#include <map>

#include "tools/lsaotc/translator/StackLayout.h"

namespace lsaotc {

// By the layout index of the label where it runs: the layout index of the back edge whose poll runs
// there. A lookupswitch keeps its poll (it may branch back to several places).
[[nodiscard]] std::map<int, int> findEarlyLoopPolls(const StackLayout& layout);

}  // namespace lsaotc
