#pragma once

#include <cstdint>
#include <vector>

#include "vm/debugger/LineBitset.h"

namespace vexcore {

class MethodInfo;
class String;

// One source file of a loaded block as the debugger knows it: its methods, the lines that have code and
// the breakpoints set on them.
class SourceFileInfo {
public:
    explicit SourceFileInfo(String* name) : name_(name) {}

    [[nodiscard]] String* name() const { return name_; }
    [[nodiscard]] int32_t methodCount() const { return static_cast<int32_t>(functions_.size()); }
    [[nodiscard]] MethodInfo* methodAt(int32_t index) const { return functions_[static_cast<std::size_t>(index)]; }

    // The method has code on the line (once per method).
    void addLine(int32_t line, MethodInfo* method);
    [[nodiscard]] bool hasCode(int32_t line) const { return lines_.contains(line); }
    // Only a line with code can carry a breakpoint; true when it was set.
    bool addBreakpoint(int32_t line);
    // True when a breakpoint was cleared.
    bool removeBreakpoint(int32_t line);
    [[nodiscard]] bool isBreakpoint(int32_t line) const { return breakpoints_.contains(line); }

    // The id the host's debugging tool knows this source by; -1 until the host gives one.
    [[nodiscard]] int32_t hostId() const { return hostId_; }
    void setHostId(int32_t id) { hostId_ = id; }

private:
    String* name_;
    int32_t hostId_ = -1;
    std::vector<MethodInfo*> functions_;
    LineBitset lines_;
    LineBitset breakpoints_;
};

}  // namespace vexcore
