#pragma once

namespace vexcore {

// A value handed from one worker to another, held outside every worker's heap (a shared property, a
// queued message). Whoever holds the item owns it; the kinds of value derive from this base.
class SharedItem {
public:
    SharedItem() = default;
    SharedItem(const SharedItem&) = delete;
    SharedItem& operator=(const SharedItem&) = delete;
    virtual ~SharedItem() = default;
};

}  // namespace vexcore
