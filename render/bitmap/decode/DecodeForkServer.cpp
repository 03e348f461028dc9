#include "render/bitmap/decode/DecodeForkServer.h"

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace lumio {

namespace {

// One request to the server: the child's function and its argument; the child's channel end and
// shared memory ride on it.
struct ForkRequest {
    DecodeChildMain main;
    uintptr_t argument;
};

// The server's answer: the child's process id, or -1.
struct ForkAnswer {
    int32_t pid;
};

// Forks a process as a sibling of the calling one: a child of the caller's parent, which waits for
// it. The server is single-threaded, so no other thread can hold a lock of the C library or of a
// sanitizer's runtime that the child would find held; fork()'s own preparation for a threaded process
// is not needed.
pid_t forkAsSibling() {
    return static_cast<pid_t>(syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

// The server's loop: a request in, a child forked, its process id out, until the process's end of the
// socket closes. It dies with the thread that forked it, holds no descriptor but its socket and writes
// nowhere.
[[noreturn]] void serveForks(pid_t owner, int socket) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != owner) _exit(1);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    quietDecodeProcess(socket, socket);
    for (;;) {
        ForkRequest request{};
        int ends[2] = {-1, -1};
        size_t count = 0;
        if (!receiveWithDescriptorsOn(socket, &request, sizeof request, ends, count)) _exit(0);
        ForkAnswer answer{-1};
        if (count == 2 && request.main != nullptr) {
            const pid_t pid = forkAsSibling();
            if (pid == 0) {
                close(socket);
                const DecodeChildMain main = request.main;
                const uintptr_t argument = request.argument;
                runDecodeChild(owner, ends[0], ends[1], [main, argument](DecodeChildSide& parent) {
                    return main(parent, argument);
                });
            }
            answer.pid = pid;
        }
        for (size_t i = 0; i < count; ++i) close(ends[i]);
        if (!sendWithDescriptorsOn(socket, &answer, sizeof answer, {})) _exit(0);
    }
}

// Forks the server on the calling thread; its socket end here, or -1.
int forkServer(pid_t owner) {
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        serveForks(owner, ends[1]);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

// Forks the server from a thread that stays, blocked, for the rest of the process: the server and
// every child it forks count that thread as their parent, and would be killed when it ended. The
// server's socket end here, or -1.
int forkServerFromKeptThread(pid_t owner) {
    std::promise<int> forked;
    std::future<int> socket = forked.get_future();
    std::thread([owner, forked = std::move(forked)]() mutable {
        forked.set_value(forkServer(owner));
        for (;;) pause();
    }).detach();
    return socket.get();
}

}  // namespace

DecodeForkServer* DecodeForkServer::shared() {
    // Never destroyed: children may be started until the process ends.
    static DecodeForkServer* const server = [] {
        const pid_t owner = getpid();
        const int socket = forkServerFromKeptThread(owner);
        return socket >= 0 ? new DecodeForkServer(owner, socket) : nullptr;
    }();
    return server;
}

pid_t DecodeForkServer::startChild(DecodeChildMain main, uintptr_t argument, int channel, int sharedMemory) {
    if (getpid() != owner_) return -1;
    const std::lock_guard<std::mutex> hold(lock_);
    if (socket_ < 0) return -1;
    const ForkRequest request{main, argument};
    const int ends[2] = {channel, sharedMemory};
    ForkAnswer answer{-1};
    size_t count = 0;
    if (!sendWithDescriptorsOn(socket_, &request, sizeof request, ends) ||
        !receiveWithDescriptorsOn(socket_, &answer, sizeof answer, {}, count)) {
        // The server is gone: no child is asked of it again.
        close(socket_);
        socket_ = -1;
        return -1;
    }
    return answer.pid > 0 ? answer.pid : -1;
}

}  // namespace lumio
