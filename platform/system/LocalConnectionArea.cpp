/*
 * Opens a shared memory segment guarded by a named semaphore and lends it out under a lock that
 * one thread may take repeatedly. The semaphore excludes other processes and threads, while a
 * thread-local count per mode records how deep the current thread is nested. Opening runs under
 * the semaphore, so two processes starting together cannot both see a half-written header. If any
 * step of opening fails, everything acquired is given back and the object stays usable as an empty
 * one.
 */
#include "platform/system/LocalConnectionArea.h"

#include "platform/os/Clocks.h"
#include "platform/system/CTGlobals.h"
#include "platform/system/SharedMemorySegments.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

int32_t readWord(const uint8_t* area, size_t index) {
    int32_t word = 0;
    std::memcpy(&word, area + index * sizeof word, sizeof word);
    return word;
}

void writeWord(uint8_t* area, size_t index, int32_t word) { std::memcpy(area + index * sizeof word, &word, sizeof word); }

}  // namespace

// Mixes the id with unsigned arithmetic that wraps modulo 2^32, so the same user gets the same
// value in every process. Changing any constant would separate this program from others that
// compute the old names.
uint32_t LocalConnectionNames::perUserHash(uint32_t userId) {
    uint32_t h = ~(userId * 0x7FFFu);
    h ^= h >> 10;
    h *= 9;
    h ^= h >> 6;
    h *= 16389;
    h ^= h >> 16;
    return h == 0 ? 1 : h;
}

LocalConnectionNames LocalConnectionNames::standard(bool perUser) {
    if (!perUser) return {LocalConnectionArea::kGlobalSemaphoreName, LocalConnectionArea::kGlobalSegmentKey, 0666};
    const uint32_t hash = perUserHash(static_cast<uint32_t>(getuid()));
    // Both names come from one hash, but the key is signed: a hash of 4294967295 gives the name
    // "/4294967295" and the key -1.
    return {"/" + std::to_string(hash), static_cast<int32_t>(hash), 0600};
}

std::unique_ptr<LocalConnectionArea> LocalConnectionArea::create(CTGlobals& globals, bool perUser) {
    return create(globals, perUser, LocalConnectionNames::standard(perUser));
}

std::unique_ptr<LocalConnectionArea> LocalConnectionArea::create(CTGlobals& globals, bool perUser,
                                                                 const LocalConnectionNames& names) {
    // Each mode has its own counter, so holding the global lock does not count as holding the
    // per-user one.
    GCThreadLocal<int32_t>& nesting = perUser ? globals.userModeLockNesting() : globals.globalModeLockNesting();
    std::unique_ptr<LocalConnectionArea> area(new LocalConnectionArea(nesting, perUser));
    area->open(names);
    return area;
}

LocalConnectionArea::LocalConnectionArea(GCThreadLocal<int32_t>& nesting, bool perUser)
    : nesting_(nesting), perUser_(perUser) {
    // Clears the count of the constructing thread, which therefore must not hold this mode's lock
    // at that moment.
    nesting_.set(0);
}

bool LocalConnectionArea::waitSemaphore() {
    while (sem_wait(semaphore_) != 0) {
        // A signal handler can interrupt the wait without the semaphore having been taken, so that
        // case waits again.
        if (errno != EINTR) return false;
    }
    return true;
}

void LocalConnectionArea::open(const LocalConnectionNames& names) {
    // The initial value 1 means free and makes the semaphore a mutex. It applies only on creation;
    // a semaphore that exists already keeps its count and permissions.
    semaphore_ = sem_open(names.semaphoreName.c_str(), O_CREAT, names.permissions, 1);
    if (semaphore_ != SEM_FAILED) {
        // Under the semaphore: get or create the segment, attach it and take the area over.
        (void)waitSemaphore();
        bool existed = false;
        // existed decides whether the header is written: initialising a segment already in use
        // would wipe the pending message's tick and length.
        hasSegment_ = sharedMemoryGetOrCreate(segmentId_, names.segmentKey, kAreaSize, existed, names.permissions);
        if (hasSegment_) {
            if (auto* attached = static_cast<uint8_t*>(sharedMemoryAttach(segmentId_))) handOver(attached, !existed);
        }
        sem_post(semaphore_);
    }
    if (area_) return;
    // Without an area the object keeps nothing.
    if (hasSegment_) sharedMemoryRelease(segmentId_);
    // With this false, lock, unlock and the destructor return early and do not touch the closed
    // semaphore.
    hasSegment_ = false;
    if (semaphore_ != SEM_FAILED) sem_close(semaphore_);
    semaphore_ = SEM_FAILED;
}

void LocalConnectionArea::handOver(uint8_t* area, bool initialise) {
    if (initialise) {
        writeWord(area, 0, 1);
        writeWord(area, 1, 1);
        writeWord(area, 2, 0);
        writeWord(area, 3, 0);
        initialisedArea_ = true;
    }
    // A header written just above passes this test too, so it filters only segments that existed
    // before.
    if (readWord(area, 0) == 1) {
        area_ = area;
        return;
    }
    (void)sharedMemoryDetach(area);
}

int32_t LocalConnectionArea::lock() {
    if (!area_ || !hasSegment_) return nesting_.get();
    int32_t count = nesting_.get();
    // A thread that already holds the lock must not wait again, since it would block on itself.
    // Two locks and two unlocks answer 1, 2, 1, 0.
    if (count >= 1) {
        ++count;
    } else if (semaphore_ != SEM_FAILED && waitSemaphore()) {
        // Written only by the outermost lock, so nested locks do not extend the recorded holding
        // time.
        lastLockTime_ = sixtiethsSinceBoot();
        count = 1;
    } else {
        count = 0;
    }
    nesting_.set(count);
    return count;
}

int32_t LocalConnectionArea::unlock() {
    if (!area_ || !hasSegment_) return nesting_.get();
    int32_t count = nesting_.get();
    if (count < 2) {
        // Posting at count 0 would raise the semaphore above 1 and let two users in at once.
        if (semaphore_ != SEM_FAILED && count == 1) sem_post(semaphore_);
        count = 0;
    } else {
        --count;
    }
    nesting_.set(count);
    return count;
}

LocalConnectionArea::~LocalConnectionArea() {
    if (!hasSegment_) return;
    // Detach and release under the semaphore, so that no other user attaches the segment while it goes.
    // A lock the destroying thread still holds is given back here.
    if (nesting_.get() == 0) (void)waitSemaphore();
    // Nested locks took the semaphore once, so whatever the depth was, the single post below gives
    // it back.
    nesting_.set(0);
    if (area_) (void)sharedMemoryDetach(area_);
    sharedMemoryRelease(segmentId_);
    sem_post(semaphore_);
    sem_close(semaphore_);
}

}  // namespace platform
