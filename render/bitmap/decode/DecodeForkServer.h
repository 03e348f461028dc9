#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>

#include "render/bitmap/decode/DecodeChild.h"

namespace lumio {

// A small process that forks decode children on request. Forking a decode child from the player copies
// the player's page tables and makes every page it writes afterwards fault for its copy; a large player
// (a sanitized one above all, whose allocator keeps hundreds of megabytes of freed blocks) paid for that
// on every replaced child. The server is forked once, when first asked for, and keeps the process's
// memory as it was then; a child forked from it copies only that. The server forks each child as a
// child of this process (not of its own), so the process waits for it, kills it and sees it die as it
// does a child it forked itself, and the child dies with the process.
class DecodeForkServer {
public:
    // The process's server, started on the first call from a thread that lasts as long as the process
    // (a child dies when the thread that it counts as its parent ends). Null when it could not be
    // started.
    [[nodiscard]] static DecodeForkServer* shared();

    // Forks a decode child running main(parent, argument) over channel and sharedMemory (the child's
    // ends; the caller keeps and closes its own copies), isolated as DecodeChild isolates its children.
    // The child's process id, or -1 when the server could not fork it or is gone, or when it was asked
    // from another process than the one that started it (a fork of that one).
    [[nodiscard]] pid_t startChild(DecodeChildMain main, uintptr_t argument, int channel, int sharedMemory);

private:
    DecodeForkServer(pid_t owner, int socket) : owner_(owner), socket_(socket) {}

    const pid_t owner_;
    std::mutex lock_;
    int socket_;
};

}  // namespace lumio
