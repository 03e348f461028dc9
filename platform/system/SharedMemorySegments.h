#pragma once

#include <sys/types.h>

#include <cstdint>

namespace platform {

// Segment-style shared memory (get a segment by key, attach, detach, query, remove) over POSIX shared
// memory objects, so that segments are shared between the processes of the same machine. Each process
// keeps a registry of the segments it uses, found by key, by id (ids are per process, from 1, never
// reused) and by area address. The attach count lives in the segment itself and counts the attachments
// of every process; a segment whose count is 0 is removed from the system when it is released.

// The status record of sharedMemoryControl's status command.
struct SharedMemoryStatus {
    int32_t words[19];
    [[nodiscard]] int32_t attachCount() const { return words[10]; }
};
static_assert(sizeof(SharedMemoryStatus) == 76);

enum class SharedMemoryCommand : int32_t {
    kRemove = 0,
    kSet = 1,  // not supported: answers -1
    kStatus = 2,
};

// The start of the system names of segments; the key follows as an unsigned decimal.
[[nodiscard]] const char* sharedMemoryObjectPrefix();

// The id of the segment with that key, opening or creating it with that size (bytes of area); -1 when
// the system refuses. A negative size is the heap's too-large-object abort.
[[nodiscard]] int32_t sharedMemoryGet(int32_t key, int32_t size, mode_t permissions = 0600);
// Attaches: the attach count grows by 1 and the answer is the area, or null for an unknown id.
[[nodiscard]] void* sharedMemoryAttach(int32_t id);
// Detaches the segment whose area this is: 0, or -1 when no segment has that area.
[[nodiscard]] int32_t sharedMemoryDetach(void* area);
// Remove: takes the segment out of the registry (its area stays mapped until this process detached it);
// the system object goes when nobody is attached. Status: clears the record and stores the attach count. -1 for an unknown id or kSet.
[[nodiscard]] int32_t sharedMemoryControl(int32_t id, SharedMemoryCommand command, SharedMemoryStatus* status);
// Gets the segment; when found, existed tells whether anybody is attached and the cell receives the id.
[[nodiscard]] bool sharedMemoryGetOrCreate(int32_t& idCell, int32_t key, int32_t size, bool& existed,
                                           mode_t permissions = 0600);
// Removes the segment of the cell when nobody is attached any more; the cell becomes 0.
void sharedMemoryRelease(int32_t& idCell);

}  // namespace platform
