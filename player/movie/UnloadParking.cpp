#include "player/movie/UnloadParking.h"

#include "display/list/ActionList.h"
#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The legacy clip timeline the node is the root of, or null.
ScriptThread* ownClipTimeline(const SObject& node) {
    auto* clip = dynamic_cast<ScriptThread*>(node.timeline());
    return clip != nullptr && clip->rootObject() == &node && !clip->isScriptMovie() ? clip : nullptr;
}

// Every clip of the subtree ends, children before their parents (the order their unloads queue in).
void endClipTimelines(SObject& node) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) endClipTimelines(*child);
    if (ScriptThread* clip = ownClipTimeline(node)) clip->teardown();
}

// A parked node: at a negative depth other than a script insertion's, its clip's timeline ended.
bool isParked(const SObject& node) {
    const ScriptThread* clip = ownClipTimeline(node);
    return node.depth < 0 && node.depth != kScriptDepth && clip != nullptr && clip->isTornDown();
}

}  // namespace

bool UnloadParking::parks(SObject& node) {
    ScriptThread* clip = ownClipTimeline(node);
    if (clip == nullptr || clip->isTornDown()) return false;
    endClipTimelines(node);
    if (!hasQueuedWork(*clip)) return false;
    anyParked_ = true;
    return true;
}

bool UnloadParking::hasQueuedWork(const ScriptThread& clip) const {
    for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) {
        for (const ActionEntry* entry = registry_.actionList(list).head(); entry != nullptr; entry = entry->next.get()) {
            if (entry->timeline.get() == &clip) return true;
        }
    }
    return false;
}

void UnloadParking::collectUnloaded(SObject& node, std::vector<SObject*>& found) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!isParked(*child)) {
            collectUnloaded(*child, found);
        } else if (hasQueuedWork(*ownClipTimeline(*child))) {
            anyParked_ = true;
        } else {
            found.push_back(child);
        }
    }
}

void UnloadParking::releaseUnloaded(SObject& root) {
    if (!anyParked_) return;
    anyParked_ = false;
    std::vector<SObject*> unloaded;
    collectUnloaded(root, unloaded);
    // Their clips ended already: the removal tears them down at once.
    for (SObject* node : unloaded) (void)Placement::removePlacedObject(*node);
}

}  // namespace lumio
