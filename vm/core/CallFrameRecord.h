#pragma once

#include <cassert>
#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;
class MethodInfo;
class String;
class VmCore;

// One entry of a core's profiling call stack, read by the sampler, the debugger and stack-trace capture.
// Records live in the frames of the native functions that push them and link themselves on the core's
// call stack (CallStack::recordTop) for their lifetime: a pseudo frame (engine work such as "[render]")
// carries a fake name; a script method's frame its environment and arguments. Linking and unlinking are
// the sampler's safe points: the core's execution observer is told of them (the sampler takes its due
// samples there).
class CallFrameRecord {
public:
    // A record that is not linked (the interpreter's entry record and compiled code's, until a call is
    // observed; a nested interpreted call's, made only when observed, just before enter): only the link
    // is set, so that an unobserved call pays one store; enter fills in the rest.
    CallFrameRecord() : core_(nullptr) {}
    // A pseudo frame named fakeName, linked on core's call stack. A null name gives an empty record that
    // is not linked (core null, depth 0).
    CallFrameRecord(VmCore* core, String* fakeName);
    ~CallFrameRecord() {
        if (isLinked()) unlink();
    }
    CallFrameRecord(const CallFrameRecord&) = delete;
    CallFrameRecord& operator=(const CallFrameRecord&) = delete;

    // Links the record as the frame of a script method called with argv[0 .. argc] (the receiver first);
    // every field is set.
    static void enter(CallFrameRecord& record, MethodEnv* env, Atom* argv, int32_t argc);
    // Unlinks a linked record (due samples are taken first); nothing for an unlinked one.
    void exit() {
        if (isLinked()) unlink();
    }

    [[nodiscard]] bool isLinked() const { return core_ != nullptr; }
    [[nodiscard]] VmCore* core() const { return core_; }
    [[nodiscard]] uintptr_t nativeId() const { return nativeId_; }
    void setNativeId(uintptr_t id) { nativeId_ = id; }
    [[nodiscard]] MethodEnv* env() const { return env_; }
    [[nodiscard]] MethodInfo* method() const { return method_; }
    [[nodiscard]] CallFrameRecord* previous() const { return previous_; }
    [[nodiscard]] String* fakeName() const { return fakeName_; }
    [[nodiscard]] Atom* arguments() const { return argv_; }
    [[nodiscard]] int32_t argumentCount() const { return argc_; }
    // The source file and line the debugger's tracking last set (null and 0 until then).
    [[nodiscard]] String* file() const { return file_; }
    void setFile(String* file) { file_ = file; }
    [[nodiscard]] int32_t line() const { return line_; }
    void setLine(int32_t line) { line_ = line; }
    // 1 at the bottom of the stack.
    [[nodiscard]] int32_t depth() const { return depth_; }

private:
    // Sets every field of an unlinked record to zero (what a pseudo frame starts from, its name set
    // after), so that none holds a stale word.
    void clearUnlinked() {
        assert(!isLinked());
        nativeId_ = 0;
        env_ = nullptr;
        method_ = nullptr;
        previous_ = nullptr;
        fakeName_ = nullptr;
        argv_ = nullptr;
        argc_ = 0;
        file_ = nullptr;
        line_ = 0;
        depth_ = 0;
    }
    void link(VmCore* core);
    void unlink();

    // Set by every constructor but the default one, which sets core_ alone.
    uintptr_t nativeId_;
    VmCore* core_;
    MethodEnv* env_;
    MethodInfo* method_;
    CallFrameRecord* previous_;
    String* fakeName_;
    Atom* argv_;
    int32_t argc_;
    String* file_;
    int32_t line_;
    int32_t depth_;
};

}  // namespace vexcore
