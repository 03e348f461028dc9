#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vm/debugger/SourceFileInfo.h"

namespace vexcore {

class String;

// What the debugger knows of one loaded block: its name (given by the host, may be null), its size and
// its source files in the order the block's debug instructions named them.
class BlockDebugInfo {
public:
    BlockDebugInfo(String* name, int32_t size) : name_(name), size_(size) {}

    [[nodiscard]] String* name() const { return name_; }
    [[nodiscard]] int32_t size() const { return size_; }
    [[nodiscard]] int32_t fileCount() const { return static_cast<int32_t>(files_.size()); }
    [[nodiscard]] SourceFileInfo* fileAt(int32_t index) const { return files_[static_cast<std::size_t>(index)].get(); }
    // The source named name (an interned string), or null.
    [[nodiscard]] SourceFileInfo* fileNamed(const String* name) const;
    // The source named name, added on first sight.
    SourceFileInfo& fileFor(String* name);

private:
    String* name_;
    int32_t size_;
    std::vector<std::unique_ptr<SourceFileInfo>> files_;
    std::unordered_map<const String*, int32_t> fileIndex_;
};

}  // namespace vexcore
