#pragma once

#include "platform/os/GCThreadLocal.h"

#include <semaphore.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class CTGlobals;

// The names that tie the local-connection users of a machine together: the named semaphore that guards
// the area and the key of the shared segment that holds it.
struct LocalConnectionNames {
    std::string semaphoreName;  // a POSIX name, starting with '/'
    int32_t segmentKey = 0;
    mode_t permissions = 0600;

    // Global mode: "/StellmarSemaphoreDig" and the key "SAND", open to every user. Per-user mode: the
    // user's hash in decimal for both, open to the user only.
    [[nodiscard]] static LocalConnectionNames standard(bool perUser);
    // The per-user hash of a user id (never 0).
    [[nodiscard]] static uint32_t perUserHash(uint32_t userId);
};

// The shared area through which the local connections of a player exchange messages, one object per
// mode (global and per user), and its lock: the named semaphore made recursive per thread.
class LocalConnectionArea {
public:
    static constexpr int32_t kAreaSize = 64528;
    static constexpr int32_t kGlobalSegmentKey = 0x53414E44;  // "SAND"
    static constexpr const char* kGlobalSemaphoreName = "/StellmarSemaphoreDig";
    // How long a user may hold the lock, in 1/60 s.
    static constexpr uint32_t kLockTimeout = 300;

    // Opens the area of the mode with the standard names. Null only when the object cannot be made; an
    // object whose area could not be attached has no area and its lock does nothing.
    [[nodiscard]] static std::unique_ptr<LocalConnectionArea> create(CTGlobals& globals, bool perUser);
    [[nodiscard]] static std::unique_ptr<LocalConnectionArea> create(CTGlobals& globals, bool perUser,
                                                                     const LocalConnectionNames& names);
    ~LocalConnectionArea();
    LocalConnectionArea(const LocalConnectionArea&) = delete;
    LocalConnectionArea& operator=(const LocalConnectionArea&) = delete;

    // The lock, recursive per thread: each answers the calling thread's new nesting count (0 when the
    // lock could not be taken). Only the last unlock gives the semaphore back; an unlock by a thread that
    // holds no lock changes nothing.
    int32_t lock();
    int32_t unlock();
    // When the lock was last taken, in 1/60 s since boot.
    [[nodiscard]] uint32_t lastLockTime() const { return lastLockTime_; }
    [[nodiscard]] uint32_t lockTimeout() const { return kLockTimeout; }

    // The attached area, null when none.
    [[nodiscard]] uint8_t* area() const { return area_; }
    // Whether this object initialised the area because nobody had it attached.
    [[nodiscard]] bool initialisedArea() const { return initialisedArea_; }
    [[nodiscard]] bool perUser() const { return perUser_; }

private:
    LocalConnectionArea(GCThreadLocal<int32_t>& nesting, bool perUser);
    void open(const LocalConnectionNames& names);
    // Takes the area over; a new area gets its header (the first two words 1, the next two 0). An area
    // whose first word is not 1 is not valid and is given up.
    void handOver(uint8_t* area, bool initialise);
    // Waits on the semaphore; false when the wait failed.
    [[nodiscard]] bool waitSemaphore();

    GCThreadLocal<int32_t>& nesting_;
    uint8_t* area_ = nullptr;
    uint32_t lastLockTime_ = 0;
    // The segment id while a segment is held, 0 after its release.
    int32_t segmentId_ = 0;
    bool hasSegment_ = false;
    bool perUser_;
    bool initialisedArea_ = false;
    sem_t* semaphore_ = SEM_FAILED;
};

}  // namespace platform
