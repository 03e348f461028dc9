/*
 * Keeps the process-wide list of players behind one lock and answers questions about it. Single
 * operations lock for their own duration, while a walk takes the lock in beginWalk and gives it
 * back in endWalk. The timer counter queries and the search for an object's owner both go through
 * findIf, which pairs the two.
 */
#include "player/core/PlayerInstanceList.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCPageHeader.h"
#include "platform/system/CriticalSectionLock.h"
#include "platform/system/PlatformCriticalSection.h"
#include "player/core/CorePlayer.h"

namespace lumio {

namespace {

// Made at load time and kept to the process's exit, so that players made and ended on any thread, at
// any time, find them.
platform::PlatformCriticalSection listLock;
pelgc::IterableList<CorePlayer> players;

// The counter is passed as a pointer to a member function, so A and B share one search. A paused
// player is skipped even when its counter is positive.
bool anyActiveWith(int32_t (CorePlayer::*counter)() const) {
    return PlayerInstanceList::findIf([&](CorePlayer& player) {
               return !player.paused() && (player.*counter)() > 0;
           }) != nullptr;
}

}  // namespace

bool PlayerInstanceList::add(CorePlayer& player) {
    platform::CriticalSectionLock lock(listLock);
    return players.add(&player);
}

void PlayerInstanceList::remove(CorePlayer& player) {
    platform::CriticalSectionLock lock(listLock);
    players.remove(&player);
}

bool PlayerInstanceList::contains(const CorePlayer& player) {
    platform::CriticalSectionLock lock(listLock);
    return players.contains(&player);
}

size_t PlayerInstanceList::size() {
    platform::CriticalSectionLock lock(listLock);
    return players.size();
}

bool PlayerInstanceList::anyActiveWithCounterA() { return anyActiveWith(&CorePlayer::timerCounterA); }

bool PlayerInstanceList::anyActiveWithCounterB() { return anyActiveWith(&CorePlayer::timerCounterB); }

// Returns with the lock still held, so each beginWalk needs its endWalk on the same thread. The
// visit given to findIf runs under this lock and should be short.
PlayerInstanceList::Walk PlayerInstanceList::beginWalk() {
    listLock.enter();
    return players.beginIteration();
}

CorePlayer* PlayerInstanceList::nextInWalk(Walk& walk) { return players.next(walk); }

void PlayerInstanceList::endWalk(Walk& walk) {
    // The iteration is closed while the list is still locked.
    players.endIteration(walk);
    listLock.leave();
}

CorePlayer* corePlayerOf(const void* object) {
    if (object == nullptr) return nullptr;
    // The owner is found from the object's page header, so the pointer must be null or point into
    // a collected heap.
    const pelgc::GC* heap = pelgc::GC::headerOf(object)->gc;
    return PlayerInstanceList::findIf([heap](CorePlayer& player) { return &player.heap() == heap; });
}

}  // namespace lumio
