#pragma once

#include <functional>

namespace lumio {

// The threads URL streams fetch and read on. A job goes to a thread waiting for work, or to a new one
// when every thread is busy, so loads never wait for each other; starting a thread costs far more than
// waking one, and it is the larger part of a load's time to its first byte. A thread that finishes a
// job waits for the next, unless enough threads already wait. At the process's end the waiting threads
// are joined; a thread still busy then ends after its job (each job watches its stream's cancel flag).
class URLStreamThreads {
public:
    // Threads kept waiting for work; more may run while loads are in flight.
    static constexpr int kKeptWaiting = 4;

    // Makes sure a thread is free for the next job, so that starting one overlaps the time until the
    // job comes.
    static void prepare();
    // Runs job on one of the process's threads.
    static void run(std::function<void()> job);
};

}  // namespace lumio
