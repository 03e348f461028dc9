/*
 * Keeps weak lists of the dispatchers that hear broadcasts, plus the stages marked for a render
 * event. Plain lists hold a dispatcher at most once; render receivers are spread over three lists
 * that share an index, so a record must enter and leave all three together. Collected dispatchers
 * stay as null entries until a collect call sweeps them out. Both collect calls return a separate
 * vector, so a list may change while its receivers are being called.
 */
#include "api/events/BroadcastReceivers.h"

#include "api/events/EventDispatcherObject.h"
#include "vm/core/ListLimits.h"

namespace lumio {

namespace {

// Every weak list of a receiver set starts empty; the player grows them as listeners join.
template <std::size_t... I>
std::array<BroadcastReceivers::DispatcherList, sizeof...(I)> makeBroadcastLists(pelgc::GC* gc,
                                                                                std::index_sequence<I...>) {
    // The comma expression discards the index and yields one list per index, because each list has
    // to be built with the collector.
    return {((void)I, BroadcastReceivers::DispatcherList(gc))...};
}

}  // namespace

BroadcastReceivers::BroadcastReceivers(pelgc::GC* gc)
    : GCRoot(gc),
      lists_(makeBroadcastLists(gc, std::make_index_sequence<kListCount>())),
      render_(gc),
      invalidated_(gc) {}

void BroadcastReceivers::add(BroadcastList list, vexcore::EventDispatcherObject& dispatcher) {
    DispatcherList& receivers = listOf(list);
    if (receivers.indexOf(&dispatcher) == vexcore::ListLimits::kNotFound) receivers.add(&dispatcher);
}

void BroadcastReceivers::remove(BroadcastList list, vexcore::EventDispatcherObject& dispatcher) {
    DispatcherList& receivers = listOf(list);
    // Since add refuses duplicates, taking out the first match is enough; a dispatcher that is not
    // listed is ignored.
    if (const uint32_t at = receivers.indexOf(&dispatcher); at != vexcore::ListLimits::kNotFound) {
        (void)receivers.removeAt(at);
    }
}

std::vector<vexcore::EventDispatcherObject*> BroadcastReceivers::collect(BroadcastList list) {
    DispatcherList& receivers = listOf(list);
    (void)receivers.removeCollected();
    std::vector<vexcore::EventDispatcherObject*> live;
    live.reserve(receivers.length());
    for (uint32_t i = 0; i < receivers.length(); ++i) {
        // The null test stays although collected entries were just removed, so that callers never
        // get a null receiver.
        if (vexcore::EventDispatcherObject* receiver = receivers.get(i)) live.push_back(receiver);
    }
    return live;
}

void BroadcastReceivers::addRender(vexcore::EventDispatcherObject& dispatcher, SecurityContext* context,
                                   bool countsRegistrations) {
    // One record per dispatcher and context.
    for (uint32_t i = 0; i < render_.length(); ++i) {
        // A dispatcher registered under two contexts has two records; only the same pair is
        // merged.
        if (render_.get(i) != &dispatcher || renderContexts_[i] != context) continue;
        if (countsRegistrations) ++renderCounts_[i];
        return;
    }
    render_.add(&dispatcher);
    renderContexts_.push_back(context);
    renderCounts_.push_back(1);
}

void BroadcastReceivers::removeRender(vexcore::EventDispatcherObject& dispatcher, bool countsRegistrations) {
    // Counting down keeps the indexes still to be visited valid when a record is erased.
    for (uint32_t i = render_.length(); i-- > 0;) {
        if (render_.get(i) != &dispatcher) continue;
        // The context is not asked for, so every record of the dispatcher loses one registration:
        // counts of 2 and 1 under two contexts become 1 and no record.
        if (countsRegistrations && renderCounts_[i] > 1) {
            --renderCounts_[i];
            continue;
        }
        removeRenderRecord(i);
    }
}

int32_t BroadcastReceivers::renderCount(vexcore::EventDispatcherObject& dispatcher) {
    int32_t count = 0;
    for (uint32_t i = 0; i < render_.length(); ++i) {
        if (render_.get(i) == &dispatcher) count += renderCounts_[i];
    }
    return count;
}

void BroadcastReceivers::removeRenderRecord(uint32_t index) {
    (void)render_.removeAt(index);
    renderContexts_.erase(renderContexts_.begin() + index);
    renderCounts_.erase(renderCounts_.begin() + index);
}

std::vector<BroadcastReceivers::RenderReceiver> BroadcastReceivers::collectRender() {
    std::vector<RenderReceiver> live;
    // Collected entries go from the parallel lists together.
    for (uint32_t i = render_.length(); i-- > 0;) {
        // A plain sweep of the weak list would shift its entries away from their contexts and
        // counts.
        if (render_.get(i) == nullptr) removeRenderRecord(i);
    }
    live.reserve(render_.length());
    for (uint32_t i = 0; i < render_.length(); ++i) live.push_back({render_.get(i), renderContexts_[i]});
    return live;
}

void BroadcastReceivers::invalidate(vexcore::ScriptObject& stage) {
    if (invalidated_.indexOf(&stage) == vexcore::ListLimits::kNotFound) invalidated_.add(&stage);
}

std::vector<vexcore::ScriptObject*> BroadcastReceivers::takeInvalidatedStages() {
    std::vector<vexcore::ScriptObject*> stages;
    for (uint32_t i = 0; i < invalidated_.length(); ++i) {
        if (vexcore::ScriptObject* stage = invalidated_.get(i)) stages.push_back(stage);
    }
    // Marks of collected stages go as well, so hasInvalidatedStages is false afterwards.
    invalidated_.clear();
    return stages;
}

}  // namespace lumio
