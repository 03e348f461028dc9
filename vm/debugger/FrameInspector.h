#pragma once

#include <cstdint>
#include <span>

#include "vm/core/Atom.h"

namespace vexcore {

class CallFrameRecord;
class Debugger;
class SourceFileInfo;
class String;

// What a debugger reads and changes of one frame of the profiling call stack while the code is stopped:
// its place in the source, its receiver, parameters and locals, its method's name and the names of
// its registers. A script frame's record points at the method's registers (receiver, parameters,
// locals), which interpreted and compiled code alike keep there; a pseudo frame has none, and every
// operation but location answers false for it. Valid while the frame's record stays linked.
class FrameInspector {
public:
    FrameInspector(const Debugger& debugger, CallFrameRecord& record, int32_t frameNumber)
        : debugger_(debugger), record_(record), frameNumber_(frameNumber) {}

    // 0 for the top frame.
    [[nodiscard]] int32_t frameNumber() const { return frameNumber_; }
    [[nodiscard]] CallFrameRecord& record() const { return record_; }

    // The source the frame runs in and its line: true when the debugger knows the source of the
    // frame's file and the line is above 0.
    bool location(SourceFileInfo*& source, int32_t& line) const;
    // The declared parameters, in order (the receiver is not among them).
    bool arguments(std::span<const Atom>& values) const;
    // The registers after the parameters, up to the method's local count; the first one is the
    // arguments object or rest array of a method that has one.
    bool locals(std::span<const Atom>& values) const;
    // Parameter index (0 = the first) becomes value, converted to the parameter's declared type; false
    // out of range or when the value does not convert.
    bool setArgument(int32_t index, Atom value);
    // Local index (as locals() counts) becomes value; false out of range, and for the arguments object
    // or rest array.
    bool setLocal(int32_t index, Atom value);
    // The receiver; undefined and false without registers.
    bool thisValue(Atom& value) const;
    bool methodName(String*& name) const;
    // The name the block's debug information gives register (0 = the receiver); false without one.
    bool localName(int32_t reg, String*& name) const;

private:
    // Where the frame's parameters and locals lie among its registers.
    struct Layout {
        Atom* registers = nullptr;
        int32_t paramCount = 0;
        int32_t localCount = 0;
        bool firstLocalIsArgumentArray = false;
    };
    [[nodiscard]] bool layout(Layout& out) const;

    const Debugger& debugger_;
    CallFrameRecord& record_;
    int32_t frameNumber_;
};

}  // namespace vexcore
