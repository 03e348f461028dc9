#pragma once

#include "vm/bytearray/SafepointTask.h"
#include "vm/bytearray/StreamErrorKind.h"
#include "vm/core/ErrorId.h"

namespace vexcore {

class ByteArrayObserver;
class ErrorClass;
class String;
class VmCore;

// What byte streams and byte arrays need of the toplevel that owns them: the core (strings, the
// collector), the error classes to raise their numbered errors with, the worker safepoints that
// guard storage shared between workers, and the heap owner's byte-array observer.
//
// The script toplevel implements it; the defaults describe a thread that takes no part in
// worker safepoints and a heap without an observer.
class StreamHost {
public:
    virtual ~StreamHost() = default;

    [[nodiscard]] virtual VmCore& core() = 0;
    [[nodiscard]] virtual ErrorClass& errorClass(StreamErrorKind kind) = 0;

    // Raises the numbered error of the kind's class; %1 is a1.
    [[noreturn]] void throwError(StreamErrorKind kind, ErrorId id, const String* a1 = nullptr);

    // Whether the calling thread takes part in worker safepoints.
    [[nodiscard]] virtual bool takesPartInSafepoints() { return false; }
    // Runs the task while every other worker of the group is paused.
    virtual void runSafepointTask(SafepointTask& task) { task.run(); }
    // Joins a pending safepoint, if any.
    virtual void pollSafepoint() {}

    [[nodiscard]] virtual ByteArrayObserver* byteArrayObserver() { return nullptr; }
};

}  // namespace vexcore
