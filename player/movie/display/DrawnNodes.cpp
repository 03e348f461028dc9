#include "player/movie/display/DrawnNodes.h"

#include <algorithm>
#include <vector>

#include "display/list/SObject.h"

namespace lumio {

namespace {

// A node still to be asked about, and whether it is one of the drawn subtree (whose masks are asked
// about too) or of a mask's subtree.
struct PendingDrawnNode {
    SObject* node;
    bool drawn;
};

}  // namespace

SObject* firstRefusedDrawnNode(SObject& root, const std::function<bool(SObject&)>& refused) {
    std::vector<PendingDrawnNode> pending{{&root, true}};
    while (!pending.empty()) {
        const PendingDrawnNode next = pending.back();
        pending.pop_back();
        SObject* node = next.node;
        if (refused(*node)) return node;
        // Children go on in reverse so that the first child is looked at first, after the mask.
        const size_t end = pending.size();
        for (SObject* child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
            pending.push_back({child, next.drawn});
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(end), pending.end());
        SObject* mask = node->maskPartner();
        if (next.drawn && node != &root && mask != nullptr && !node->has(SObjectFlag::IsMask)) {
            pending.push_back({mask, false});
        }
    }
    return nullptr;
}

}  // namespace lumio
