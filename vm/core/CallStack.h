#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/CompatibilityFlags.h"

namespace vexcore {

class CallFrame;
class CallFrameRecord;
class CodeContext;
class InterpreterToplevel;
class MethodFrameInfo;
class MethodInfo;
class Namespace;
class String;
class VmCore;

// The core's two frame lists and the questions that depend on the running code rather than on the
// callee: which code context, compatibility record and API version are in force, and which default
// XML namespace. The script frame list (CallFrame) is the core's innermost-frame field; the
// profiling call-stack records (CallFrameRecord) are kept here. Every query walks the frame list
// from the innermost frame and passes over frames without an environment.
class CallStack {
public:
    explicit CallStack(VmCore& core);
    CallStack(const CallStack&) = delete;
    CallStack& operator=(const CallStack&) = delete;

    // What method frames answer; queries that meet a method frame before it is set stop the process.
    void setMethodFrameInfo(MethodFrameInfo* info) { methodFrames_ = info; }
    [[nodiscard]] MethodFrameInfo* methodFrameInfo() const { return methodFrames_; }
    // The same, stopping the process when it is not set yet.
    [[nodiscard]] MethodFrameInfo& methodFrames() const;

    // The record used where no code context gives one (the host's, made at level 35).
    void setDefaultCompatibilityFlags(const CompatibilityFlags* flags) { defaultFlags_ = flags; }
    [[nodiscard]] const CompatibilityFlags* defaultCompatibilityFlags() const { return defaultFlags_; }

    [[nodiscard]] CallFrameRecord* recordTop() const { return recordTop_; }
    void setRecordTop(CallFrameRecord* record) { recordTop_ = record; }

    // The context of the innermost explicit context frame or non-builtin method frame; null when
    // only builtin code (or nothing) runs.
    [[nodiscard]] CodeContext* codeContext() const;
    // The innermost of those contexts that accept takes (every one when accept is null).
    [[nodiscard]] CodeContext* codeContextWhere(bool (*accept)(const CodeContext&)) const;
    // The API version index of the innermost context frame or non-builtin method frame, else the
    // host's default.
    [[nodiscard]] int32_t currentApiVersion() const;
    [[nodiscard]] const CompatibilityFlags* currentCompatibilityFlags() const;
    // The public namespace of the current API version.
    [[nodiscard]] Namespace* currentPublicNamespace() const;
    // An empty frame list: the core's public namespace. Otherwise the namespace a frame set with
    // dxns, or the first method frame's scope default; null when no frame answers.
    [[nodiscard]] Namespace* defaultXmlNamespace() const;
    [[nodiscard]] bool isNamespaceVisible(const Namespace* ns) const;
    // The toplevel of the innermost frame's method (a native method has no frame of its own: it
    // counts as its caller's); null when no method runs.
    [[nodiscard]] InterpreterToplevel* innermostToplevel() const;
    // No frame has a method environment with a method.
    [[nodiscard]] bool noScriptOnStack() const;
    // The methods of the method frames, innermost first, into out[0..capacity); the count, or
    // capacity + 1 when there were more.
    [[nodiscard]] int32_t collectFrameMethods(MethodInfo** out, int32_t capacity) const;

    // The dxns instruction: the frame's default XML namespace becomes a public namespace of the URI
    // at the current API version.
    void setDefaultXmlNamespace(CallFrame& frame, String* uri);
    // dxnslate: the same with the interned string form of a value.
    void setDefaultXmlNamespaceLate(CallFrame& frame, Atom value);

private:
    VmCore& core_;
    MethodFrameInfo* methodFrames_ = nullptr;
    const CompatibilityFlags* defaultFlags_ = &kAllBits;
    CallFrameRecord* recordTop_ = nullptr;

    static constexpr CompatibilityFlags kAllBits = CompatibilityFlags::forLevel(CompatibilityFlags::kDefaultLevel);
};

}  // namespace vexcore
