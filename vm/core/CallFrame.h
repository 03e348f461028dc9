#pragma once

#include <cassert>
#include <cstdint>

#include "vm/core/VmCore.h"

namespace vexcore {

class CodeContext;
class MethodEnv;
class Namespace;

// One entry of the core's script frame list: pushed on entry and popped on exit by every compiled
// method and by the interpreter, and by engine code that calls into script (an explicit context
// frame). The environment word is a MethodEnv pointer, or a CodeContext pointer with bit 1 set; bit 2
// is set once the frame has set a default XML namespace, which the third word then holds; bit 3, on a
// method frame only, marks a DebugCallFrame (below), which holds the frame's source position. A word
// below 4 carries no environment and every query passes the frame over.
//
// Frames live in the native frames of the code that pushes them. A frame pushed by code that a script
// exception unwinds is dropped from the list by the catcher, which puts back the list it saved.
class CallFrame {
public:
    static constexpr uintptr_t kContextBit = 1;
    static constexpr uintptr_t kDefaultXmlNamespaceBit = 2;
    static constexpr uintptr_t kFlagMask = 3;
    // Environments are aligned to 8 bytes, contexts to 4: only a method frame has room for this bit.
    static constexpr uintptr_t kSourcePositionBit = 4;
    static constexpr uintptr_t kMethodFlagMask = kFlagMask | kSourcePositionBit;

    CallFrame() : defaultXmlNamespace_(nullptr) {}
    // A frame linked as the core's innermost for env from the start: compiled method bodies declare
    // their frame so, which writes each word once (a default frame linked later writes them twice,
    // the compiler keeping the first stores as the frame's address escapes into the core).
    // (Environments come from the collector, aligned to 8 bytes: optimised code tests no flag bit;
    // test programs' generated code, built unoptimised, still asserts it.) The namespace word is left
    // unwritten: it is read only once the frame's own dxns has set it (and the flag bit with it).
    CallFrame(VmCore& core, MethodEnv* env)
        : previous_(core.innermostFrame()), environment_(reinterpret_cast<uintptr_t>(env)) {
#ifndef __OPTIMIZE__
        assert((environment_ & kMethodFlagMask) == 0 && "environments are aligned to 8 bytes");
#endif
        core.setInnermostFrame(this);
    }
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // Links the frame as the core's innermost, for a method environment or an explicit context. Every
    // call of script code links one, so the method form and the unlinking are inline.
    void enterMethod(VmCore& core, MethodEnv* env) {
        assert((reinterpret_cast<uintptr_t>(env) & kMethodFlagMask) == 0 && "environments are aligned to 8 bytes");
        enter(core, reinterpret_cast<uintptr_t>(env));
    }
    void enterContext(VmCore& core, CodeContext* context);
    // Unlinks it again; the frame must be the innermost.
    void exit(VmCore& core) {
        assert(core.innermostFrame() == this && "frames leave in the order they entered");
        core.setInnermostFrame(previous_);
    }

    [[nodiscard]] CallFrame* previous() const { return previous_; }
    [[nodiscard]] uintptr_t environmentWord() const { return environment_; }
    [[nodiscard]] bool hasEnvironment() const { return environment_ >= 4; }
    [[nodiscard]] bool isContextFrame() const { return (environment_ & kContextBit) != 0; }
    // The method environment of a method frame; null for context frames and frames without one.
    [[nodiscard]] MethodEnv* methodEnv() const {
        return hasEnvironment() && !isContextFrame() ? reinterpret_cast<MethodEnv*>(environment_ & ~kMethodFlagMask)
                                                     : nullptr;
    }
    // The context of an explicit context frame; null otherwise.
    [[nodiscard]] CodeContext* codeContext() const {
        return hasEnvironment() && isContextFrame() ? reinterpret_cast<CodeContext*>(environment_ & ~kFlagMask) : nullptr;
    }

    // Whether the frame is a DebugCallFrame that has recorded a source position.
    [[nodiscard]] bool hasSourcePosition() const {
        return (environment_ & (kSourcePositionBit | kContextBit)) == kSourcePositionBit;
    }

    [[nodiscard]] bool hasDefaultXmlNamespace() const { return (environment_ & kDefaultXmlNamespaceBit) != 0; }
    // Meaningful only when hasDefaultXmlNamespace.
    [[nodiscard]] Namespace* defaultXmlNamespace() const { return defaultXmlNamespace_; }
    // Records the namespace the frame's dxns instruction made.
    void setDefaultXmlNamespace(Namespace* ns) {
        defaultXmlNamespace_ = ns;
        environment_ |= kDefaultXmlNamespaceBit;
    }

protected:
    // Linked for env with flag bits of a method frame set in the word from the start.
    CallFrame(VmCore& core, MethodEnv* env, uintptr_t flags)
        : previous_(core.innermostFrame()), environment_(reinterpret_cast<uintptr_t>(env) | flags) {
        core.setInnermostFrame(this);
    }
    void markSourcePosition() { environment_ |= kSourcePositionBit; }

private:
    void enter(VmCore& core, uintptr_t word) {
        previous_ = core.innermostFrame();
        environment_ = word;
        defaultXmlNamespace_ = nullptr;
        core.setInnermostFrame(this);
    }

    CallFrame* previous_ = nullptr;
    uintptr_t environment_ = 0;
    // Written by setDefaultXmlNamespace before its flag bit is set; read only behind that bit.
    Namespace* defaultXmlNamespace_;
};

static_assert(sizeof(CallFrame) == 24, "compiled code lays the frame out as three words");

// The frame of a method with debug records (lsc -g): the source line of its last debugline and the
// pool string of its last debugfile, for the stack trace of an error made while it runs. Compiled
// code declares one only for such a method, marked from the start, and stores each line as it
// passes its debugline; the interpreter keeps one in every activation but marks it only at the
// method's first debug record, so that a method without any never writes it. Code of a method
// without debug records declares a plain CallFrame and pays nothing.
class DebugCallFrame final : public CallFrame {
public:
    // The interpreter's form: linked, marked by its first recordLine or recordFile.
    struct Unmarked {};

    // Unlinked, like CallFrame's default frame. (The position words are written only where the frame
    // is marked, so that an interpreted call of a method without debug records never stores them.)
    DebugCallFrame() = default;
    // Linked as the core's innermost for env, marked, at no line of no file yet.
    DebugCallFrame(VmCore& core, MethodEnv* env) : CallFrame(core, env, kSourcePositionBit), line_(0), fileIndex_(0) {}
    DebugCallFrame(VmCore& core, MethodEnv* env, Unmarked) : CallFrame(core, env) {}

    // Compiled code's debugline and debugfile: the frame is marked already.
    void setLine(int32_t line) { line_ = line; }
    void setFile(uint32_t fileIndex) { fileIndex_ = fileIndex; }
    // The interpreter's: the first record of the activation marks the frame, the other word cleared.
    void recordLine(int32_t line) {
        if (!hasSourcePosition()) [[unlikely]] {
            fileIndex_ = 0;
            markSourcePosition();
        }
        line_ = line;
    }
    void recordFile(uint32_t fileIndex) {
        if (!hasSourcePosition()) [[unlikely]] {
            line_ = 0;
            markSourcePosition();
        }
        fileIndex_ = fileIndex;
    }

    // Meaningful only when hasSourcePosition: the line (0 before the first debugline) and the pool
    // string index of the file (0 before the first debugfile).
    [[nodiscard]] int32_t line() const { return line_; }
    [[nodiscard]] uint32_t fileIndex() const { return fileIndex_; }

private:
    // Read only behind the mark (see hasSourcePosition).
    int32_t line_;
    uint32_t fileIndex_;
};

// The source position of a frame that has one (see DebugCallFrame).
[[nodiscard]] inline const DebugCallFrame* debugFrameOf(const CallFrame* frame) {
    return frame->hasSourcePosition() ? static_cast<const DebugCallFrame*>(frame) : nullptr;
}

}  // namespace vexcore
