#pragma once

#include <cstdint>
#include <string>

#include "base/errors/PlayerErrorTable.h"

namespace lumio {

// The tree operations of the file services on POSIX paths (UTF-8): create, delete, remove, copy, move
// and rename. Each answers whether it succeeded; a failure that has an error records it as lastError,
// which later successes leave as it is. One instance serves one thread.
class FileTreeOperations {
public:
    [[nodiscard]] int32_t lastError() const { return lastError_; }
    void setLastError(PlayerError error) { lastError_ = static_cast<int32_t>(error); }

    // Every missing directory of the path; true when the whole path is a directory. A component that
    // exists as something else fails with 3007.
    bool createDirectory(const std::string& path);
    // The directory part of the path, through createDirectory.
    bool createParentDirectory(const std::string& path);
    // unlink: one file or symbolic link.
    bool deleteFile(const std::string& path);
    // One empty directory, or a symbolic link itself; never the contents (a full one fails with 3010).
    bool deleteDirectory(const std::string& path);
    // The whole tree under the path; symbolic links inside it are removed, never followed.
    bool removeItem(const std::string& path);
    // Copies or moves source to destination (replacing an existing one when overwrite is set, else
    // 3012) after creating the destination's parent. A directory copied or moved into itself or its own
    // subtree fails with 3014 and changes nothing.
    bool copy(const std::string& source, const std::string& destination, bool overwrite);
    bool move(const std::string& source, const std::string& destination, bool overwrite);
    // Renames oldPath; a newPath without '/' is a name in oldPath's directory. An existing destination is
    // not removed first.
    bool rename(const std::string& newPath, const std::string& oldPath);

protected:
    // Records the file error of a failed system call's errno; answers false.
    bool failWithErrno(int error);

private:
    enum class Transfer { kCopy, kMove };
    bool transfer(const std::string& source, const std::string& destination, bool overwrite, Transfer kind);
    // With overwrite, removes what is at destination; true when nothing is there any more.
    bool prepareDestination(const std::string& destination, bool overwrite);

    int32_t lastError_ = 0;
};

}  // namespace lumio
