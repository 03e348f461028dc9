#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "api/events/EventHost.h"
#include "vm/core/WeakRefList.h"

namespace vexcore {
class EventDispatcherObject;
class ScriptObject;
}  // namespace vexcore

namespace lumio {

class SecurityContext;

// The receivers of the player's broadcast events for one display list (or, for the player's own
// activation and throttle lists, for none): weak lists that do not keep a dispatcher alive. It is a
// root over its own allocation, so the lists' storage lives as long as it does.
class BroadcastReceivers final : public pelgc::GCRoot {
public:
    using DispatcherList = vexcore::WeakRefList<vexcore::EventDispatcherObject>;

    explicit BroadcastReceivers(pelgc::GC* gc);

    void add(BroadcastList list, vexcore::EventDispatcherObject& dispatcher);
    void remove(BroadcastList list, vexcore::EventDispatcherObject& dispatcher);
    // The live receivers of a list, in registration order; collected ones are dropped from it first.
    [[nodiscard]] std::vector<vexcore::EventDispatcherObject*> collect(BroadcastList list);

    // Render receivers, each with the security context it registered under. A second registration of a
    // dispatcher and context counts when countsRegistrations (content of version 10 on); then a removal
    // takes one count and the record goes with its last. Without counting, a removal drops the record.
    void addRender(vexcore::EventDispatcherObject& dispatcher, SecurityContext* context, bool countsRegistrations);
    void removeRender(vexcore::EventDispatcherObject& dispatcher, bool countsRegistrations);
    // The registrations a dispatcher's render record holds (0 without one).
    [[nodiscard]] int32_t renderCount(vexcore::EventDispatcherObject& dispatcher);
    struct RenderReceiver {
        vexcore::EventDispatcherObject* dispatcher;
        SecurityContext* context;
    };
    [[nodiscard]] std::vector<RenderReceiver> collectRender();

    // The stages marked for a render event (by Stage.invalidate); taken empties the mark list.
    void invalidate(vexcore::ScriptObject& stage);
    [[nodiscard]] bool hasInvalidatedStages() const { return invalidated_.length() > 0; }
    [[nodiscard]] std::vector<vexcore::ScriptObject*> takeInvalidatedStages();

private:
    static constexpr std::size_t kListCount = static_cast<std::size_t>(BroadcastList::kThrottle) + 1;

    [[nodiscard]] DispatcherList& listOf(BroadcastList list) { return lists_[static_cast<std::size_t>(list)]; }
    void removeRenderRecord(uint32_t index);

    std::array<DispatcherList, kListCount> lists_;
    DispatcherList render_;
    // Parallel to render_: the context of each registration, and how many registrations it holds.
    std::vector<SecurityContext*> renderContexts_;
    std::vector<int32_t> renderCounts_;
    vexcore::WeakRefList<vexcore::ScriptObject> invalidated_;
};

}  // namespace lumio
