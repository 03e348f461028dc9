/*
 * Finds or adds a block's sources through a map from name pointer to position in the file list.
 */
#include "vm/debugger/BlockDebugInfo.h"

namespace vexcore {

SourceFileInfo* BlockDebugInfo::fileNamed(const String* name) const {
    auto found = fileIndex_.find(name);
    return found != fileIndex_.end() ? files_[static_cast<std::size_t>(found->second)].get() : nullptr;
}

SourceFileInfo& BlockDebugInfo::fileFor(String* name) {
    if (SourceFileInfo* known = fileNamed(name)) return *known;
    // The count before the push is the new file's position.
    fileIndex_.emplace(name, fileCount());
    files_.push_back(std::make_unique<SourceFileInfo>(name));
    return *files_.back();
}

}  // namespace vexcore
