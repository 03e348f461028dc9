/*
 * Collects a source's methods and code lines; lines must be added before breakpoints can be set on
 * them.
 */
#include "vm/debugger/SourceFileInfo.h"

#include <algorithm>

namespace vexcore {

void SourceFileInfo::addLine(int32_t line, MethodInfo* method) {
    // Many lines of one method still leave a single entry here.
    if (std::find(functions_.begin(), functions_.end(), method) == functions_.end()) functions_.push_back(method);
    lines_.set(line);
}

bool SourceFileInfo::addBreakpoint(int32_t line) {
    if (!lines_.contains(line)) return false;
    breakpoints_.set(line);
    return true;
}

bool SourceFileInfo::removeBreakpoint(int32_t line) {
    if (!breakpoints_.contains(line)) return false;
    breakpoints_.clear(line);
    return true;
}

}  // namespace vexcore
