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
// is set once the frame has set a default XML namespace, which the third word then holds. A word
// below 4 carries no environment and every query passes the frame over.
//
// Frames live in the native frames of the code that pushes them. A frame pushed by code that a script
// exception unwinds is dropped from the list by the catcher, which puts back the list it saved.
class CallFrame {
public:
    static constexpr uintptr_t kContextBit = 1;
    static constexpr uintptr_t kDefaultXmlNamespaceBit = 2;
    static constexpr uintptr_t kFlagMask = 3;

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
        assert((environment_ & kFlagMask) == 0 && "environments are aligned to 4 bytes");
#endif
        core.setInnermostFrame(this);
    }
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // Links the frame as the core's innermost, for a method environment or an explicit context. Every
    // call of script code links one, so the method form and the unlinking are inline.
    void enterMethod(VmCore& core, MethodEnv* env) {
        assert((reinterpret_cast<uintptr_t>(env) & kFlagMask) == 0 && "environments are aligned to 4 bytes");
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
        return hasEnvironment() && !isContextFrame() ? reinterpret_cast<MethodEnv*>(environment_ & ~kFlagMask) : nullptr;
    }
    // The context of an explicit context frame; null otherwise.
    [[nodiscard]] CodeContext* codeContext() const {
        return hasEnvironment() && isContextFrame() ? reinterpret_cast<CodeContext*>(environment_ & ~kFlagMask) : nullptr;
    }

    [[nodiscard]] bool hasDefaultXmlNamespace() const { return (environment_ & kDefaultXmlNamespaceBit) != 0; }
    // Meaningful only when hasDefaultXmlNamespace.
    [[nodiscard]] Namespace* defaultXmlNamespace() const { return defaultXmlNamespace_; }
    // Records the namespace the frame's dxns instruction made.
    void setDefaultXmlNamespace(Namespace* ns) {
        defaultXmlNamespace_ = ns;
        environment_ |= kDefaultXmlNamespaceBit;
    }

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

}  // namespace vexcore
