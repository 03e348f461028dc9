#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCTaggedMember.h"
#include "vm/core/String.h"

namespace vexcore {

class MethodInfo;
class TextWriter;
class VmCore;

// The call stack as it was when an Error was made: one element per frame, innermost first. Its text
// is made only when a script asks for it, and kept.
class StackTrace final : public pelgc::GCObject {
public:
    // The tag of an element's method field that marks a record of another kind (its pointer is null).
    static constexpr uintptr_t kOtherRecordTag = 1;
    // Only this many elements are formatted.
    static constexpr int32_t kFormattedElementLimit = 64;

    struct Element {
        // The frame's method; null with kOtherRecordTag for a record of another kind, null alone for
        // an element not set.
        pelgc::GCTaggedMember<MethodInfo, kOtherRecordTag> method;
        int64_t line = 0;
        // Set by the capture for records of another kind (their description); not formatted.
        uintptr_t extra = 0;
        pelgc::GCMember<String> file;
    };

    // A trace of count empty elements.
    [[nodiscard]] static StackTrace* create(VmCore& core, int32_t count);
    // The method frames of the core's frame list, innermost first; null when the current compatibility
    // flags do not ask for traces from frames, or no method frame runs. A frame of code with debug
    // records (a DebugCallFrame that has passed one) gives its current line and file, others neither.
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

    // A source file's name as a trace shows it: its last part, after any folders ("/" or "\\") and the
    // ";" that joins a recorded path's parts. Where the sources lay on the machine that compiled them
    // differs between builds and says nothing to a trace's reader.
    static void writeFileName(const String* path, TextWriter& out);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    explicit StackTrace(int32_t count);
    // The pool string fileIndex of method's pool, as a debugfile names it; null for 0 or past the pool.
    [[nodiscard]] static String* fileOf(MethodInfo* method, uint32_t fileIndex);
    [[nodiscard]] Element* elements() { return reinterpret_cast<Element*>(this + 1); }
    [[nodiscard]] const Element* elements() const { return reinterpret_cast<const Element*>(this + 1); }

    int32_t count_;
    pelgc::GCMember<String> cachedText_;
};

}  // namespace vexcore
