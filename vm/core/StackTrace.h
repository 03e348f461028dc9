#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/String.h"

namespace vexcore {

class MethodInfo;
class TextWriter;
class VmCore;

// The call stack as it was when an Error was made: one element per frame, innermost first. Its text
// is made only when a script asks for it, and kept.
class StackTrace final : public pelgc::GCObject {
public:
    // Method words that name no method.
    static constexpr uintptr_t kNoMethod = 0;
    static constexpr uintptr_t kOtherRecord = 1;
    // Only this many elements are formatted.
    static constexpr int32_t kFormattedElementLimit = 64;

    struct Element {
        // A MethodInfo pointer, or kNoMethod / kOtherRecord.
        uintptr_t methodWord = kNoMethod;
        int64_t line = 0;
        // Set by the capture for records of another kind (their description); not formatted.
        uintptr_t extra = 0;
        pelgc::GCMember<String> file;
    };

    // A trace of count empty elements.
    [[nodiscard]] static StackTrace* create(VmCore& core, int32_t count);
    // The method frames of the core's frame list, innermost first, without lines or files; null when
    // the current compatibility flags do not ask for traces from frames, or no method frame runs.
    [[nodiscard]] static StackTrace* captureFromFrames(VmCore& core);

    ~StackTrace() override;

    [[nodiscard]] int32_t count() const { return count_; }
    [[nodiscard]] const Element& element(int32_t index) const { return elements()[index]; }
    // A frame of a method; file may be null.
    void setElement(int32_t index, MethodInfo* method, int32_t line, String* file);
    // A record of another kind, with its description word.
    void setOtherRecord(int32_t index, uintptr_t description);

    // The text: for each of the first 64 elements with a method, "\tat " and the method's display
    // text, then "[" file ":" line "]" when the element has a file; lines joined by "\n". Made once
    // and cached.
    [[nodiscard]] String* format(VmCore& core);
    [[nodiscard]] String* cachedText() const { return cachedText_; }

    // A debugger file name as a path: the separator is "\" when the name holds one, else "/"; each
    // ";" becomes the separator unless a separator or ";" was just written, when it is dropped.
    static void writeFileName(const String* path, TextWriter& out);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    explicit StackTrace(int32_t count);
    [[nodiscard]] Element* elements() { return reinterpret_cast<Element*>(this + 1); }
    [[nodiscard]] const Element* elements() const { return reinterpret_cast<const Element*>(this + 1); }

    int32_t count_;
    pelgc::GCMember<String> cachedText_;
};

}  // namespace vexcore
