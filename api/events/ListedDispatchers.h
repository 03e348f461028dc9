#pragma once

#include <cstddef>
#include <vector>

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

class PlayerVmCore;

// A script object on one of a player's lists of receivers.
class ListedDispatcher {
public:
    [[nodiscard]] virtual vexcore::EventDispatcherObject& listedDispatcher() = 0;
    // The list goes (its core is torn down) while the object is still on it.
    virtual void listGone() = 0;

protected:
    ~ListedDispatcher() = default;
};

// The script objects of a player that hear of one kind of news, in the order they came. The list holds
// plain references: an object takes itself out as it goes, and hears when the list goes first.
class ListedDispatchers {
public:
    ListedDispatchers() = default;
    // Tells the objects still listed that it goes.
    ~ListedDispatchers();
    ListedDispatchers(const ListedDispatchers&) = delete;
    ListedDispatchers& operator=(const ListedDispatchers&) = delete;

    void add(ListedDispatcher& member) { members_.push_back(&member); }
    // Takes out the member's first entry.
    void remove(ListedDispatcher& member);
    [[nodiscard]] std::size_t size() const { return members_.size(); }

    // Hands each object listed now, in list order, to dispatch, each in engine work of its own under the
    // telemetry key (a listener's error is reported and the walk goes on). The objects are held for the
    // walk: a listener may let another go or change the list. The caller is inside a player entry.
    template <typename Dispatch>
    void deliver(PlayerVmCore& core, const char* telemetryKey, const Dispatch& dispatch) const {
        deliverEach(core, telemetryKey, &dispatch,
                    [](const void* callable, vexcore::EventDispatcherObject& dispatcher) {
                        (*static_cast<const Dispatch*>(callable))(dispatcher);
                    });
    }

private:
    // Calls the dispatch deliver was given, which callable points to, for one object.
    using DispatchOne = void (*)(const void* callable, vexcore::EventDispatcherObject& dispatcher);
    void deliverEach(PlayerVmCore& core, const char* telemetryKey, const void* callable, DispatchOne dispatchOne) const;

    std::vector<ListedDispatcher*> members_;
};

}  // namespace lumio
