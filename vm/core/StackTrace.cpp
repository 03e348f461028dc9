/*
 * Captures the method frames of the running call stack as a fixed array of elements and renders
 * them as text. The array shares one collector allocation with the trace, so create must be used
 * to size it before the elements are filled. Capture walks the frame chain twice, first to count
 * and then to fill. The text is made on the first format call and kept, and the collector reaches
 * methods, files and text through trace.
 */
#include "vm/core/StackTrace.h"

#include <new>
#include <string>

#include "platform/gc/GC.h"
#include "vm/core/CallFrame.h"
#include "vm/core/MethodFrameInfo.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// Constructs the elements in the extra memory behind the object, so count must not exceed what
// create allocated.
StackTrace::StackTrace(int32_t count) : count_(count) {
    for (int32_t i = 0; i < count; ++i) ::new (&elements()[i]) Element();
}

// Elements made with placement new need their destructors called by hand.
StackTrace::~StackTrace() {
    for (int32_t i = 0; i < count_; ++i) elements()[i].~Element();
}

StackTrace* StackTrace::create(VmCore& core, int32_t count) {
    // A negative count is treated as 0, which keeps the cast to size_t from turning -1 into a huge
    // size.
    const int32_t elementCount = count < 0 ? 0 : count;
    void* memory = core.gc()->allocExtra(sizeof(StackTrace), static_cast<std::size_t>(elementCount) * sizeof(Element),
                                         GCObject::kDefaultFlags);
    return ::new (memory) StackTrace(elementCount);
}

StackTrace* StackTrace::captureFromFrames(VmCore& core) {
    const CompatibilityFlags* flags = core.currentCompatibilityFlags();
    if (flags == nullptr || !flags->hasFlags2(CompatibilityFlags::kStackTraceFromFrames)) return nullptr;
    // Count the method frames, then fill one element each, innermost first.
    int32_t count = 0;
    for (const CallFrame* frame = core.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        // This test must match the one in the filling loop: the count sizes the array, and
        // setElement does not check its index.
        if (frame->methodEnv() != nullptr) ++count;
    }
    if (count == 0) return nullptr;
    StackTrace* trace = create(core, count);
    MethodFrameInfo& methods = core.callStack().methodFrames();
    int32_t index = 0;
    for (const CallFrame* frame = core.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        const MethodEnv* env = frame->methodEnv();
        if (env == nullptr) continue;
        MethodInfo* method = methods.method(env);
        // A frame of code with debug records names the line it is at and the file it last entered.
        int32_t line = 0;
        String* file = nullptr;
        // The method is tested too because fileOf reads its pool without a null check.
        if (const DebugCallFrame* positioned = debugFrameOf(frame); positioned != nullptr && method != nullptr) {
            line = positioned->line();
            file = fileOf(method, positioned->fileIndex());
        }
        trace->setElement(index++, method, line, file);
    }
    return trace;
}

String* StackTrace::fileOf(MethodInfo* method, uint32_t fileIndex) {
    PoolObject* pool = method->pool();
    // Index 0 stands for no file, and an index past the pool's strings also gives null, so the
    // element is left without a file.
    if (fileIndex == 0 || pool == nullptr || fileIndex >= pool->stringCount()) return nullptr;
    return pool->getString(fileIndex);
}

void StackTrace::setElement(int32_t index, MethodInfo* method, int32_t line, String* file) {
    Element& element = elements()[index];
    // Tag 0 marks a method element; setOtherRecord uses a null pointer with its own tag, which
    // makes format pass over it.
    element.method.set(method, 0);
    element.line = line;
    element.file = file;
}

void StackTrace::setOtherRecord(int32_t index, uintptr_t description) {
    Element& element = elements()[index];
    element.method.set(nullptr, kOtherRecordTag);
    element.extra = description;
}

String* StackTrace::format(VmCore& core) {
    // 1. Made once.
    if (cachedText_ != nullptr) return cachedText_;
    TextBuilder text(&core);
    bool wroteLine = false;
    // The limit counts elements and not lines, so skipped elements use it up as well.
    const int32_t limit = count_ < kFormattedElementLimit ? count_ : kFormattedElementLimit;
    for (int32_t i = 0; i < limit; ++i) {
        // 2. Elements without method information make no line and no separator.
        const Element& element = elements()[i];
        if (element.method.pointer() == nullptr) continue;
        // The separator goes before each line but the first, so the text has no trailing newline.
        if (wroteLine) text.writeChar('\n');
        wroteLine = true;
        text.write("\tat ");
        element.method.pointer()->writeTo(text);
        // The line number appears only with a file, as in "[Main.as:12]"; otherwise the line ends
        // after the method.
        if (element.file != nullptr) {
            text.writeChar('[');
            writeFileName(element.file, text);
            text.writeChar(':').writeInt(static_cast<int32_t>(element.line)).writeChar(']');
        }
    }
    // 3. Keep it.
    cachedText_ = text.toString();
    return cachedText_;
}

void StackTrace::writeFileName(const String* path, TextWriter& out) {
    if (path == nullptr) return;
    // The name follows the last separator: "/", "\\", or the ";" that joins a path's parts.
    const int32_t length = path->length();
    int32_t start = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = path->codeUnitAt(i);
        // Each separator moves the start on, so the last one wins: in "src;ui/Button.as" start
        // goes to 4, then 7, leaving "Button.as". A path that ends in a separator gives an empty
        // name.
        if (unit == u'/' || unit == u'\\' || unit == u';') start = i + 1;
    }
    std::u16string name;
    name.reserve(static_cast<std::size_t>(length - start));
    for (int32_t i = start; i < length; ++i) name.push_back(path->codeUnitAt(i));
    out.writeUtf16(name.data(), name.size());
}

// Reports the kept text and each element's method and file to the collector; the description word
// of other records is not traced. Everything is done in one pass, so the cursor is ignored and the
// result is false.
bool StackTrace::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    cachedText_.trace(gc);
    for (int32_t i = 0; i < count_; ++i) {
        const Element& element = elements()[i];
        element.method.trace(gc);
        element.file.trace(gc);
    }
    return false;
}

}  // namespace vexcore
