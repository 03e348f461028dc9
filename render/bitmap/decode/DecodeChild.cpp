#include "render/bitmap/decode/DecodeChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>

#include "render/bitmap/decode/DecodeForkServer.h"
#include "render/bitmap/decode/DecodeSharedMemory.h"

namespace lumio {

namespace {

bool decodeChildSendAll(int fd, const void* data, size_t size) {
    const auto* at = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t sent = ::send(fd, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool decodeChildReceiveAll(int fd, void* out, size_t size) {
    auto* at = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ssize_t got = ::recv(fd, at, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Turns the child's standard output and error streams into streams opened for reading, so that what
// a decoding library prints (jxrlib prints a line for every unknown tag of an image, thousands for a
// hostile one) is refused by the C library at once, before it formats anything or makes a system call.
// Their descriptors are left to /dev/null opened for reading, where a write straight to them fails
// too. A stream whose descriptor number is a kept one's (the channel's or the shared memory's, the parent
// having closed it) is left alone: reopening it would close that descriptor.
void silenceDecodeChildStreams(int kept, int alsoKept) {
    for (FILE* stream : {stdout, stderr}) {
        const int fd = fileno(stream);
        if (fd != kept && fd != alsoKept) (void)freopen("/dev/null", "r", stream);
    }
}

// The child's channel, for its fault handler.
int faultingChildChannel = -1;

// A fault in the child shuts its channel before the fault kills it (the handler is reset on entry, so
// the fault raised again takes the default action): the parent sees its request fail at once, not
// once the kernel has torn the child's memory down and closed its descriptors, which took a sanitized
// child about 1.5 ms (zud_reader_fuzz, a loaded machine).
void shutChannelAndDie(int fault) {
    shutdown(faultingChildChannel, SHUT_RDWR);
    raise(fault);
}

// Prepares the freshly forked child: it dies with the parent, dumps no core, dies of a fault (not
// the parent's handlers) with its channel shut first, writes nothing to the parent's terminal or
// logs, and holds no descriptor but its channel and shared memory (so other children's channels see
// their end).
void isolateDecodeChild(pid_t parent, int channel, int sharedMemory) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    faultingChildChannel = channel;
    struct sigaction onFault {};
    onFault.sa_handler = shutChannelAndDie;
    onFault.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&onFault.sa_mask);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigaction(fault, &onFault, nullptr);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    quietDecodeProcess(channel, sharedMemory);
}

}  // namespace

void quietDecodeProcess(int kept, int alsoKept) {
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        for (int standard = 0; standard < 3; ++standard) {
            if (standard != kept && standard != alsoKept) dup2(quiet, standard);
        }
        if (quiet > 2) close(quiet);
    }
    silenceDecodeChildStreams(kept, alsoKept);
    std::array<int, 2> descriptors{std::min(kept, alsoKept), std::max(kept, alsoKept)};
    unsigned int from = 3;
    for (const int fd : descriptors) {
        if (fd > static_cast<int>(from)) syscall(SYS_close_range, from, static_cast<unsigned int>(fd - 1), 0u);
        from = static_cast<unsigned int>(fd) + 1;
    }
    syscall(SYS_close_range, from, ~0u, 0u);
}

bool sendWithDescriptorsOn(int fd, const void* data, size_t size, std::span<const int> descriptors) {
    if (size == 0 || descriptors.size() > kDecodeChildMaxDescriptors) return false;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kDecodeChildMaxDescriptors)] = {};
    iovec part{const_cast<void*>(data), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    if (!descriptors.empty()) {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptors.size());
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
        std::memcpy(CMSG_DATA(header), descriptors.data(), sizeof(int) * descriptors.size());
    }
    ssize_t sent = -1;
    do {
        sent = sendmsg(fd, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent <= 0) return false;
    return decodeChildSendAll(fd, static_cast<const uint8_t*>(data) + sent, size - static_cast<size_t>(sent));
}

bool receiveWithDescriptorsOn(int fd, void* out, size_t size, std::span<int> descriptors, size_t& count) {
    count = 0;
    if (size == 0) return false;
    // The descriptors ride on the first bytes of the message; the rest is read as plain bytes.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kDecodeChildMaxDescriptors)] = {};
    iovec part{out, size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = -1;
    do {
        got = recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const size_t passed = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < passed; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            if (count < descriptors.size()) {
                descriptors[count++] = fd;
            } else {
                close(fd);
            }
        }
    }
    if (got <= 0) return false;
    return decodeChildReceiveAll(fd, static_cast<uint8_t*>(out) + got, size - static_cast<size_t>(got));
}

bool DecodeChildSide::send(const void* data, size_t size) { return decodeChildSendAll(channel_, data, size); }

bool DecodeChildSide::receive(void* out, size_t size) { return decodeChildReceiveAll(channel_, out, size); }

bool DecodeChildSide::receiveWithDescriptors(void* out, size_t size, std::span<int> descriptors, size_t& count) {
    return receiveWithDescriptorsOn(channel_, out, size, descriptors, count);
}

uint8_t* DecodeChildSide::mapShared(size_t bytes) { return mapDecodeMemoryExactly(sharedMemory_, bytes, true); }

DecodeChild::~DecodeChild() { reset(); }

void DecodeChild::reset() {
    kill();
    reapKilled();
    closeAll();
    retiring_ = false;
    endedUnanswered_ = false;
}

bool DecodeChild::openEnds(int (&ends)[2]) {
    if (pid_ > 0 || channel_ >= 0) return false;
    sharedMemory_ = memfd_create("lumio-decode", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (sharedMemory_ < 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        closeAll();
        return false;
    }
    return true;
}

bool DecodeChild::adopt(pid_t pid, int childEnd) {
    close(childEnd);
    if (pid <= 0) {
        closeAll();
        return false;
    }
    pid_ = pid;
    // A descriptor that becomes readable when the child ends, so a dead child is seen at once.
    processFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

bool DecodeChild::start(const std::function<bool(DecodeChildSide&)>& body) {
    int ends[2] = {-1, -1};
    if (!openEnds(ends)) return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        runDecodeChild(parent, ends[1], sharedMemory_, body);
    }
    channel_ = ends[0];
    return adopt(pid, ends[1]);
}

bool DecodeChild::startThrough(DecodeForkServer& server, DecodeChildMain main, uintptr_t argument) {
    int ends[2] = {-1, -1};
    if (!openEnds(ends)) return false;
    channel_ = ends[0];
    return adopt(server.startChild(main, argument, ends[1], sharedMemory_), ends[1]);
}

bool DecodeChild::receive(void* out, size_t size, int32_t timeoutMs) {
    endedUnanswered_ = false;
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto* at = static_cast<uint8_t*>(out);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        pollfd waits[2] = {{channel_, POLLIN, 0}, {processFd_, POLLIN, 0}};
        const int ready = poll(waits, processFd_ >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::recv(channel_, at, size, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) {
                endedUnanswered_ = got == 0 || errno == ECONNRESET;
                break;
            }
            at += got;
            size -= static_cast<size_t>(got);
            continue;
        }
        // The child ended with nothing left to read.
        if (processFd_ >= 0 && (waits[1].revents & POLLIN) != 0) {
            endedUnanswered_ = true;
            break;
        }
    }
    if (size == 0) return true;
    kill();
    return false;
}

bool DecodeChild::send(const void* data, size_t size) {
    return pid_ > 0 && decodeChildSendAll(channel_, data, size);
}

bool DecodeChild::sendWithDescriptors(const void* data, size_t size, std::span<const int> descriptors) {
    return pid_ > 0 && sendWithDescriptorsOn(channel_, data, size, descriptors);
}

bool DecodeChild::alive() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

uint8_t* DecodeChild::mapShared(size_t bytes) {
    if (pid_ <= 0 || shared_ != nullptr || bytes == 0) return nullptr;
    // Sealed at its size: the child can neither shrink it under the parent's reads nor grow it.
    if (ftruncate(sharedMemory_, static_cast<off_t>(bytes)) != 0 ||
        fcntl(sharedMemory_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        return nullptr;
    }
    void* mapped = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, sharedMemory_, 0);
    if (mapped == MAP_FAILED) return nullptr;
    shared_ = static_cast<uint8_t*>(mapped);
    sharedBytes_ = bytes;
    return shared_;
}

bool DecodeChild::finish(int32_t timeoutMs) {
    if (pid_ <= 0) return false;
    shutdown(channel_, SHUT_RDWR);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t reaped = waitpid(pid_, &status, WNOHANG);
        if (reaped == pid_) {
            pid_ = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (reaped < 0 && errno != EINTR) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        if (processFd_ >= 0) {
            pollfd wait{processFd_, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left.count()) + 1);
        } else {
            usleep(1000);
        }
    }
    kill();
    return false;
}

void DecodeChild::kill() {
    if (pid_ <= 0) return;
    // Through the process descriptor when there is one: it cannot reach another process that got the
    // number of a child already reaped elsewhere.
    if (processFd_ >= 0) {
        syscall(SYS_pidfd_send_signal, processFd_, SIGKILL, nullptr, 0u);
    } else {
        ::kill(pid_, SIGKILL);
    }
    killed_ = pid_;
    pid_ = -1;
}

void DecodeChild::reapKilled() {
    if (killed_ <= 0) return;
    while (waitpid(killed_, nullptr, 0) < 0 && errno == EINTR) {
    }
    killed_ = -1;
}

void DecodeChild::closeAll() {
    if (shared_ != nullptr) munmap(shared_, sharedBytes_);
    shared_ = nullptr;
    sharedBytes_ = 0;
    for (int* fd : {&processFd_, &channel_, &sharedMemory_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void runDecodeChild(pid_t parent, int channel, int sharedMemory, const std::function<bool(DecodeChildSide&)>& body) {
    isolateDecodeChild(parent, channel, sharedMemory);
    bool succeeded = false;
    try {
        DecodeChildSide side(channel, sharedMemory);
        succeeded = body(side);
    } catch (...) {
        succeeded = false;
    }
    _exit(succeeded ? 0 : 1);
}

}  // namespace lumio
