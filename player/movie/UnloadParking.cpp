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
    ScriptThread* clip = timelineRootedAt(node);
    return clip != nullptr && !clip->isScriptMovie() ? clip : nullptr;
}

// Every clip of the subtree ends, children before their parents (the order their unloads queue in).
void endClipTimelines(SObject& node) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) endClipTimelines(*child);
    if (ScriptThread* clip = ownClipTimeline(node)) clip->teardown();
}

// Whether the entry is a clip's whose node is node or one of its subtree's.
bool drivesWithin(const ActionEntry& entry, const SObject& node) {
    const auto* clip = dynamic_cast<const ScriptThread*>(entry.timeline.get());
    for (const SObject* at = clip != nullptr ? clip->rootObject() : nullptr; at != nullptr; at = at->parent()) {
        if (at == &node) return true;
    }
    return false;
}

}  // namespace

bool UnloadParking::parks(SObject& node) {
    ScriptThread* clip = ownClipTimeline(node);
    if (clip == nullptr || clip->isTornDown()) return false;
    endClipTimelines(node);
    if (!hasQueuedWork(node)) return false;
    anyParked_ = true;
    return true;
}

bool UnloadParking::hasQueuedWork(const SObject& node) const {
    for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) {
        for (const ActionEntry* entry = registry_.actionList(list).head(); entry != nullptr; entry = entry->next.get()) {
            if (drivesWithin(*entry, node)) return true;
        }
    }
    return false;
}

void UnloadParking::collectUnloaded(SObject& node, std::vector<SObject*>& found) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!child->has(SObjectFlag::ParkedForUnload)) {
            collectUnloaded(*child, found);
        } else if (hasQueuedWork(*child)) {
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
    for (SObject* node : unloaded) {
        node->clear(SObjectFlag::ParkedForUnload);
        (void)Placement::removePlacedObject(*node);
    }
}

}  // namespace lumio
