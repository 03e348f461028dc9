#pragma once

#include <cstddef>

#include "platform/gc/IterableList.h"

namespace lumio {

class CorePlayer;

// The process's list of live players, under its own lock (made at load time, destroyed at exit). Players
// add themselves when they are built and leave when they shut down; any thread may ask. Walks tolerate
// players leaving meanwhile.
class PlayerInstanceList {
public:
    // False when the list could not grow.
    [[nodiscard]] static bool add(CorePlayer& player);
    static void remove(CorePlayer& player);
    [[nodiscard]] static bool contains(const CorePlayer& player);
    [[nodiscard]] static size_t size();

    // Whether some player that is not paused has a positive first (A) or second (B) timer counter: the
    // counters that choose the process timer mode.
    [[nodiscard]] static bool anyActiveWithCounterA();
    [[nodiscard]] static bool anyActiveWithCounterB();

    // Calls visit on every live player in list order until it answers true; answers that player or null.
    template <typename Visit>
    static CorePlayer* findIf(Visit&& visit);

private:
    using Walk = pelgc::IterableList<CorePlayer>::Iterator;
    [[nodiscard]] static Walk beginWalk();
    [[nodiscard]] static CorePlayer* nextInWalk(Walk& walk);
    static void endWalk(Walk& walk);
};

// The player that owns a collected object: the first live player whose heap the object's memory page
// belongs to; null when no live player has that heap.
[[nodiscard]] CorePlayer* corePlayerOf(const void* object);

template <typename Visit>
CorePlayer* PlayerInstanceList::findIf(Visit&& visit) {
    Walk walk = beginWalk();
    CorePlayer* found = nullptr;
    while (CorePlayer* player = nextInWalk(walk)) {
        if (visit(*player)) {
            found = player;
            break;
        }
    }
    endWalk(walk);
    return found;
}

}  // namespace lumio
