#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class Toplevel;

// A value handed from one worker to another, held outside every worker's heap (a shared property, a
// queued message). Whoever holds the item owns it; the kinds of value derive from this base.
class SharedItem {
public:
    SharedItem() = default;
    SharedItem(const SharedItem&) = delete;
    SharedItem& operator=(const SharedItem&) = delete;
    virtual ~SharedItem() = default;

    // The value in the receiving worker's toplevel (on that worker's thread).
    [[nodiscard]] virtual Atom toAtom(Toplevel& toplevel) = 0;
};

}  // namespace vexcore
