#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/bitmap/decode/DecodeChild.h"

namespace lumio {

// What the child of a DecodeProcess does with one request.
enum class DecodeRequestOutcome : uint8_t {
    Served,        // answered; wait for the next request
    ParentClosed,  // no more requests: exit cleanly
    Failed,        // the request failed; the process must not serve another
    ServedLast,    // answered, but what the request went through may have left the process unsound:
                   // exit cleanly (the parent, told in the answer, retires it)
};

// A decode child kept for many requests: started on the first one, it serves requests one after
// another (one at a time; callers on other threads wait their turn), so a decode no longer pays for a
// process start. It is replaced after any failed request (a crash, a hang, a refusal or a malformed
// answer: nothing it holds is trusted after that), after a request its exchange marks with
// DecodeChild::retireAfterThisRequest (the decoding library leaks on some error paths), and after
// requestsPerProcess requests. Children are started through the process's fork server
// (DecodeForkServer), so a child is a fork of the server's small copy of the process, not of the
// player as it has grown. The child dies with the parent (see DecodeChild). The kernel ties that to
// the thread that forked it; where no fork server could be had, children are forked by a launcher
// thread of this object, which lives as long as it does, never by the calling thread (a worker may end
// while the child serves others). The launcher asks for every child. From the first replacement on, it
// keeps a spare child started ahead, which has served nothing: the next replacement takes it instead
// of waiting for a new one, and the launcher starts the following spare while requests go on. A child
// taken out of service is ended on the launcher too, off the request's path: a failed one is killed at
// once and reaped there (the request waits for no dying child's exit), a retiring one is given its
// time to exit there. The launcher reaps every child it was given before this object is gone. An
// ended child's object is reset and kept for a later child, so replacing children allocates nothing
// once as many objects exist as were ever in use at once: a fuzzer whose inputs crash decoders
// replaces children all the time, and an allocation on the launcher thread left inputs with more
// allocations than frees, which made the fuzzer look for leaks after them.
class DecodeProcess {
public:
    using ServeOne = DecodeRequestOutcome (*)(DecodeChildSide& parent);
    // The parent's half of one request: send it, wait for the answer. False fails the request.
    using Exchange = std::function<bool(DecodeChild& child)>;

    DecodeProcess(ServeOne serveOne, int32_t requestsPerProcess);
    ~DecodeProcess();
    DecodeProcess(const DecodeProcess&) = delete;
    DecodeProcess& operator=(const DecodeProcess&) = delete;

    // Runs one request on the kept child, starting one when there is none. False when no child could be
    // started or the exchange failed; the child is then ended (also when the exchange throws).
    [[nodiscard]] bool run(const Exchange& exchange);

    // The running child's process id, or -1 when none runs.
    [[nodiscard]] pid_t processId() const;
    // The spare child's process id, or -1 while there is none.
    [[nodiscard]] pid_t spareProcessId() const;
    // How many children this has put into service so far (a spare counts once it serves).
    [[nodiscard]] int32_t processesStarted() const;

private:
    [[nodiscard]] bool ensureChild();
    // Starts child on the launcher thread (started on first use) and waits for the outcome.
    [[nodiscard]] bool startOnLauncher(DecodeChild& child);
    // The spare child when one is ready and alive; null when none is.
    [[nodiscard]] std::unique_ptr<DecodeChild> takeSpare();
    // Asks the launcher to fork a spare child when it has none.
    void askForSpare();
    // Takes child_ out of service: the launcher ends it, letting it exit on its own first when
    // retiring (see kDecodeProcessRetireMs), else killing it.
    void endChild(bool retiring);
    // Ends (and reaps) the last child given to the launcher; called on it, with launchLock_ held by hold.
    void endGivenChild(std::unique_lock<std::mutex>& hold);
    void runLauncher();
    // A DecodeChild with no process: a kept one, else a new one; called with launchLock_ held.
    [[nodiscard]] std::unique_ptr<DecodeChild> unusedChild();
    // Resets child and keeps it for a later child; called without launchLock_.
    void keepUnused(std::unique_ptr<DecodeChild> child);

    const ServeOne serveOne_;
    const int32_t requestsPerProcess_;
    mutable std::mutex lock_;
    std::unique_ptr<DecodeChild> child_;
    int32_t servedByChild_ = 0;
    int32_t processesStarted_ = 0;

    // The launcher: a start request is the child to start; the launcher answers in launchStarted_.
    // Between requests it forks spare_ while spareWanted_.
    mutable std::mutex launchLock_;
    std::condition_variable launchWake_;
    std::thread launcher_;
    DecodeChild* launchRequest_ = nullptr;
    bool launchAnswered_ = false;
    bool launchStarted_ = false;
    bool launcherStopping_ = false;
    std::unique_ptr<DecodeChild> spare_;
    bool spareWanted_ = false;
    // Children out of service, for the launcher to end; retiring ones are let exit on their own.
    struct EndingChild {
        std::unique_ptr<DecodeChild> child;
        bool retiring;
    };
    std::vector<EndingChild> ending_;
    // Reset objects of ended children, for the next children to start in.
    std::vector<std::unique_ptr<DecodeChild>> unused_;
};

}  // namespace lumio
