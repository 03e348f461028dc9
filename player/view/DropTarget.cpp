#include "player/view/DropTarget.h"

#include <cstddef>
#include <vector>

#include "display/list/SObject.h"
#include "player/view/PointerStage.h"

namespace lumio {

namespace {

// The deepest nesting a target path names.
constexpr std::size_t kMaxTargetPathNodes = 256;

// The root node of the timeline that drives node: the first node, from node up, whose timeline is not
// its parent's (children placed by a timeline share it). Null when the node has no timeline.
const SObject* timelineRootOf(const SObject& node) {
    if (node.timeline() == nullptr) return nullptr;
    const SObject* at = &node;
    while (at->parent() != nullptr && at->parent()->timeline() == at->timeline()) at = at->parent();
    return at;
}

}  // namespace

std::string slashTargetPath(const SObject& node, const SObject* stageRoot) {
    std::vector<const SObject*> named;
    const SObject* at = &node;
    while (at->parent() != nullptr && at->parent() != stageRoot && named.size() < kMaxTargetPathNodes) {
        named.push_back(at);
        at = at->parent();
    }
    std::string path;
    if (at->parent() == stageRoot && at->depth != 0) path = "_level" + std::to_string(at->depth);
    for (auto it = named.rbegin(); it != named.rend(); ++it) path += "/" + (*it)->name;
    return path.empty() ? "/" : path;
}

void updateDropTarget(PointerStage& stage, SObject& dragged, const SPOINT& pointer) {
    if (stage.paused()) return;
    // The dragged node is under the pointer itself: it takes no part in the test.
    const bool hitTestable = dragged.has(SObjectFlag::Visible);
    dragged.clear(SObjectFlag::Visible);
    SObject* under = stage.hitTest(pointer.x, pointer.y);
    if (hitTestable) dragged.set(SObjectFlag::Visible);

    std::string name;
    const SObject* timelineRoot = under != nullptr ? timelineRootOf(*under) : nullptr;
    if (timelineRoot != nullptr && !timelineRoot->name.empty()) name = slashTargetPath(*timelineRoot, stage.root());
    dragged.setDropTargetName(name);
    dragged.setDropTarget(under != nullptr ? under->scriptObject() : nullptr);
}

}  // namespace lumio
