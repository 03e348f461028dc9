#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace vexcore {

class String;

// What a debugger knows of one bytecode method: its source file, the range of source lines its code
// was compiled from, its code length, its register and scope counts and the names of its registers.
// Made by the block parser (one per method body, or from a compiled block's debug table) only when a
// debugger is attached to the core, or later, when a debugger learns a block parsed before it came.
class MethodDebugInfo final : public pelgc::GCObject {
public:
    // Registers past this many keep the default name, so that a block cannot make the debugger
    // allocate without bound.
    static constexpr int32_t kMaxNamedRegisters = 65536;

    // codeLength is -1 when unknown. Every register starts named defaultName (the core's "undefined").
    [[nodiscard]] static MethodDebugInfo* create(pelgc::GC* gc, String* defaultName, int32_t localCount,
                                                 int32_t codeLength, int32_t scopeRange);

    // The debugger's source-file object, or null.
    [[nodiscard]] pelgc::GCObject* sourceFile() const { return sourceFile_; }
    void setSourceFile(pelgc::GCObject* file);
    // 0 and 0 until a line is registered.
    [[nodiscard]] int32_t firstLine() const { return firstLine_; }
    [[nodiscard]] int32_t lastLine() const { return lastLine_; }
    // Widens the line range to hold line.
    void addLine(int32_t line);

    [[nodiscard]] int32_t codeLength() const { return codeLength_; }
    [[nodiscard]] int32_t localCount() const { return localCount_; }
    // Registers with a name slot: the local count, at most kMaxNamedRegisters.
    [[nodiscard]] int32_t namedCount() const { return namedCount_; }
    [[nodiscard]] int32_t scopeRange() const { return scopeRange_; }
    // The name of register index; the default name when index is out of range.
    [[nodiscard]] String* localName(int32_t index) const;
    // Names register index, unless it is out of range or already named.
    void setLocalName(int32_t index, String* name);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~MethodDebugInfo() override;

private:
    MethodDebugInfo(String* defaultName, int32_t localCount, int32_t codeLength, int32_t scopeRange);

    // The register names follow the object: namedCount() counted member fields.
    using Name = pelgc::GCMember<String>;
    [[nodiscard]] Name* names() { return reinterpret_cast<Name*>(this + 1); }
    [[nodiscard]] const Name* names() const { return reinterpret_cast<const Name*>(this + 1); }

    pelgc::GCMember<pelgc::GCObject> sourceFile_;
    // The default name, counted like the register names. In a union so that its destructor runs only
    // when the object's destructor says (not when the whole heap goes).
    union {
        Name defaultName_;
    };
    int32_t firstLine_ = 0;
    int32_t lastLine_ = 0;
    int32_t codeLength_;
    int32_t localCount_;
    int32_t scopeRange_;
    int32_t namedCount_;
};

}  // namespace vexcore
