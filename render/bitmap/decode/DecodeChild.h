#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace lumio {

// The most descriptors one message between a decode child and its parent carries.
inline constexpr size_t kDecodeChildMaxDescriptors = 4;

class DecodeChildSide;
class DecodeForkServer;
// What a decode child started through the fork server runs over its ends: main(parent, argument).
// The child exits with status 0 when it returns true. Both are read in the server's copy of this
// process, so main is a function and argument a plain value (or a pointer to memory that existed
// when the server started).
using DecodeChildMain = bool (*)(DecodeChildSide& parent, uintptr_t argument);

// Sends size bytes on the socket fd, the descriptors (at most kDecodeChildMaxDescriptors) riding on
// the first of them; false when the other end is gone.
bool sendWithDescriptorsOn(int fd, const void* data, size_t size, std::span<const int> descriptors);
// Waits for exactly size bytes on the socket fd and the descriptors sent with them: the first
// descriptors.size() are stored (the rest closed) and count says how many came; the caller owns them.
// False when the other end closed first.
[[nodiscard]] bool receiveWithDescriptorsOn(int fd, void* out, size_t size, std::span<int> descriptors, size_t& count);

// The child's end of a DecodeChild: messages to and from the parent and the shared pixel memory.
// Used only inside the child's body.
class DecodeChildSide {
public:
    DecodeChildSide(int channel, int sharedMemory) : channel_(channel), sharedMemory_(sharedMemory) {}

    // Sends one message; false when the parent is gone.
    bool send(const void* data, size_t size);
    // Waits for exactly size bytes from the parent; false when the parent closed its end first.
    [[nodiscard]] bool receive(void* out, size_t size);
    // Waits for exactly size bytes and the descriptors the parent sent with them; the first
    // descriptors.size() are stored (the rest closed) and count says how many came. The caller owns
    // them. False when the parent closed its end first.
    [[nodiscard]] bool receiveWithDescriptors(void* out, size_t size, std::span<int> descriptors, size_t& count);
    // The shared memory the parent sized with DecodeChild::mapShared, mapped here; null when its size is
    // not exactly `bytes`.
    [[nodiscard]] uint8_t* mapShared(size_t bytes);

private:
    int channel_;
    int sharedMemory_;
};

// Untrusted decoding work run in a forked child process, so that a decoder crashing, hanging or
// running wild on hostile input costs a failed decode instead of the player. The child sees a copy of
// the parent's memory as it was at start(); it talks with the parent over a socket pair and writes
// pixels into memory shared with the parent, which the parent sizes and seals against resizing. Every
// wait has a time limit, and a child that dies, overruns its limit or sends a message of the wrong size
// is killed and counted as a failure. A killed child is not waited for then: the failure is known at
// once, while the kernel takes a while to tear a dying child down. It is reaped when this object is
// reset or destroyed, which its owner may leave to a thread of its own.
class DecodeChild {
public:
    DecodeChild() = default;
    ~DecodeChild();
    DecodeChild(const DecodeChild&) = delete;
    DecodeChild& operator=(const DecodeChild&) = delete;

    // Forks the child, which runs body and exits (status 0 when body returns true). False when no child
    // could be started.
    [[nodiscard]] bool start(const std::function<bool(DecodeChildSide&)>& body);
    // Starts the same child through the fork server, which forks it from its small copy of this
    // process as it was when the server started: the child runs main(side, argument). False when no
    // child could be started that way.
    [[nodiscard]] bool startThrough(DecodeForkServer& server, DecodeChildMain main, uintptr_t argument);
    // Waits at most timeoutMs for exactly size bytes from the child. False (and the child is ended) when
    // the child dies, exits or falls silent first.
    [[nodiscard]] bool receive(void* out, size_t size, int32_t timeoutMs);
    // True when the last receive failed because the child ended (or shut its channel) before answering
    // in full: not when it fell silent past the limit.
    [[nodiscard]] bool endedUnanswered() const { return endedUnanswered_; }
    // Sends one message to the child; false when it is gone.
    bool send(const void* data, size_t size);
    // Sends one message with descriptors the child receives as its own copies; false when it is gone.
    bool sendWithDescriptors(const void* data, size_t size, std::span<const int> descriptors);
    // Sizes the shared memory to bytes and maps it here; null on failure. One mapping per child.
    [[nodiscard]] uint8_t* mapShared(size_t bytes);
    // Closes the child's input, waits at most timeoutMs for it to exit, and kills it after that. True
    // when it exited on its own with status 0 (it is then reaped).
    bool finish(int32_t timeoutMs);
    [[nodiscard]] bool running() const { return pid_ > 0; }
    // True while the child has not ended; a child found ended is reaped, and running() turns false.
    [[nodiscard]] bool alive();
    [[nodiscard]] pid_t processId() const { return pid_; }
    // Marks the child, whose answer said it serves no more, to be retired when the request ends.
    void retireAfterThisRequest() { retiring_ = true; }
    [[nodiscard]] bool retiring() const { return retiring_; }
    // Ends the child if it still runs, reaps it and closes everything it had open, leaving this as a
    // newly made DecodeChild that may start another: a process replacing its children reuses the same
    // objects instead of allocating one for every replacement.
    void reset();

private:
    // Makes the shared memory and the channel; ends[1] is the child's end. False (nothing left open)
    // on failure.
    [[nodiscard]] bool openEnds(int (&ends)[2]);
    // Takes the started child's process id (-1: none started), closing the child's end here.
    [[nodiscard]] bool adopt(pid_t pid, int childEnd);
    // Sends the child SIGKILL and leaves it to reapKilled().
    void kill();
    // Waits for the killed child to end and reaps it.
    void reapKilled();
    void closeAll();

    pid_t pid_ = -1;
    // The child killed but not yet reaped, or -1.
    pid_t killed_ = -1;
    int processFd_ = -1;
    int channel_ = -1;
    int sharedMemory_ = -1;
    uint8_t* shared_ = nullptr;
    size_t sharedBytes_ = 0;
    bool retiring_ = false;
    bool endedUnanswered_ = false;
};

// Leaves a decode process (a child, or the fork server) quiet: its standard streams on /dev/null (its
// output streams open for reading only, so what a library prints is refused at once) and no
// descriptor open but kept and alsoKept (which may be the same).
void quietDecodeProcess(int kept, int alsoKept);

// The body of a freshly forked decode child of the process parent: isolates it (see DecodeChild), runs
// body over its channel and shared memory and exits, with status 0 when body returned true.
[[noreturn]] void runDecodeChild(pid_t parent, int channel, int sharedMemory,
                                 const std::function<bool(DecodeChildSide&)>& body);

}  // namespace lumio
