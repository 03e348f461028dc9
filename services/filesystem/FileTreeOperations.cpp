/*
 * Carries out the directory and file operations with POSIX calls where a single call is enough and
 * with std::filesystem for whole trees. Failed system calls pass through failWithErrno, which
 * turns errno into the file error kept as lastError. Copy and move share transfer, which must
 * finish its checks on the source before prepareDestination deletes anything, then makes the
 * parent directory and only then moves data. Empty paths answer false without recording an error.
 */
#include "services/filesystem/FileTreeOperations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "services/filesystem/FileErrorMapping.h"

namespace lumio {

namespace {

namespace fs = std::filesystem;

// What is at the path itself (a symbolic link is not followed).
fs::file_status statusOfItemForTree(const std::string& path) {
    std::error_code ignored;
    // A status that can't be read counts as not existing in fs::exists, so callers treat such a
    // path like an absent one.
    return fs::symlink_status(path, ignored);
}

// Whether candidate is base or lies inside it, comparing the real paths of both.
bool isSameOrInsideForTree(const std::string& candidate, const std::string& base) {
    std::error_code error;
    // weakly_canonical resolves the part that exists and keeps the rest, so a destination that
    // isn't there yet can be compared too.
    const fs::path realBase = fs::weakly_canonical(base, error);
    if (error) return false;
    const fs::path realCandidate = fs::weakly_canonical(candidate, error);
    if (error) return false;
    auto baseIt = realBase.begin();
    auto candidateIt = realCandidate.begin();
    // Comparing whole components keeps /a/bc from counting as inside /a/b. For base /a/b and
    // candidate /a/b/c the base runs out first, giving true; for candidate /a the candidate ends
    // first, giving false.
    for (; baseIt != realBase.end(); ++baseIt, ++candidateIt) {
        if (baseIt->empty()) break;  // a trailing separator
        if (candidateIt == realCandidate.end() || *baseIt != *candidateIt) return false;
    }
    return true;
}

}  // namespace

bool FileTreeOperations::failWithErrno(int error) {
    setLastError(fileErrorOfErrno(error));
    return false;
}

bool FileTreeOperations::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    fs::path built;
    for (const fs::path& component : fs::path(path)) {
        // A trailing slash yields an empty last component: "a/b/" is walked as a, b and an empty
        // one.
        if (component.empty()) continue;
        built /= component;
        struct stat info {};
        // stat follows symbolic links, so a link to a directory is accepted as a directory on the
        // way.
        if (::stat(built.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            setLastError(PlayerError::NotDirectory);
            return false;
        }
        // EEXIST is tolerated because another process may create the directory between the stat
        // and the mkdir. The mode is reduced by the process's umask.
        if (::mkdir(built.c_str(), 0777) != 0 && errno != EEXIST) return failWithErrno(errno);
    }
    return fs::is_directory(path);
}

bool FileTreeOperations::createParentDirectory(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "notes.txt" has no directory part, so there is nothing to create and the
    // answer is true.
    return parent.empty() || createDirectory(parent.string());
}

bool FileTreeOperations::deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || failWithErrno(errno);
}

bool FileTreeOperations::deleteDirectory(const std::string& path) {
    // rmdir refuses a symbolic link, even one to a directory, so the link itself is unlinked.
    if (fs::is_symlink(statusOfItemForTree(path))) return deleteFile(path);
    return ::rmdir(path.c_str()) == 0 || failWithErrno(errno);
}

bool FileTreeOperations::removeItem(const std::string& path) {
    // remove_all reports no error for an absent path, so absence has to be detected here. A
    // dangling link counts as present and is removed.
    if (!fs::exists(statusOfItemForTree(path))) {
        setLastError(PlayerError::FileDirectoryDoesNot);
        return false;
    }
    // remove_all deletes symbolic links themselves and never descends through them.
    std::error_code error;
    fs::remove_all(path, error);
    return !error || failWithErrno(error.value());
}

bool FileTreeOperations::prepareDestination(const std::string& destination, bool overwrite) {
    const fs::file_status status = statusOfItemForTree(destination);
    if (overwrite && fs::exists(status)) {
        if (fs::is_directory(status)) {
            (void)removeItem(destination);
        } else {
            (void)deleteFile(destination);
        }
    }
    // This second look decides, not the results of the removals above. Without overwrite, an
    // existing destination ends in the same error.
    if (!fs::exists(statusOfItemForTree(destination))) return true;
    setLastError(PlayerError::CannotDeleteFileDirectory);
    return false;
}

bool FileTreeOperations::transfer(const std::string& source, const std::string& destination, bool overwrite,
                                  Transfer kind) {
    if (source.empty() || destination.empty()) return false;
    // The link itself is examined, so a link to a directory isn't treated as a directory and is
    // transferred as a link.
    const fs::file_status sourceStatus = statusOfItemForTree(source);
    if (!fs::exists(sourceStatus)) {
        setLastError(PlayerError::FileDirectoryDoesNot);
        return false;
    }
    // A directory into itself or its own subtree would lose the source when the destination is prepared
    // (or copy without end): refused before anything is touched. The same holds for a destination that
    // contains the source, which overwriting would remove with it.
    if ((fs::is_directory(sourceStatus) && isSameOrInsideForTree(destination, source)) ||
        (fs::exists(statusOfItemForTree(destination)) && isSameOrInsideForTree(source, destination))) {
        // Copying /a to /a/b meets the first test; moving /a/b/c onto an existing /a/b meets the
        // second, as does a file onto itself.
        setLastError(PlayerError::CannotCopyMoveFile);
        return false;
    }
    if (!prepareDestination(destination, overwrite)) return false;
    (void)createParentDirectory(destination);
    std::error_code error;
    if (kind == Transfer::kMove) {
        fs::rename(source, destination, error);
        if (error.value() == EXDEV) {
            // Another device: copy, then remove the source.
            error.clear();
            fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
            // The source is removed only after a complete copy. If that removal fails, the move
            // reports failure although the destination is in place.
            if (!error) fs::remove_all(source, error);
        }
    } else {
        fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    }
    return !error || failWithErrno(error.value());
}

bool FileTreeOperations::copy(const std::string& source, const std::string& destination, bool overwrite) {
    return transfer(source, destination, overwrite, Transfer::kCopy);
}

bool FileTreeOperations::move(const std::string& source, const std::string& destination, bool overwrite) {
    return transfer(source, destination, overwrite, Transfer::kMove);
}

bool FileTreeOperations::rename(const std::string& newPath, const std::string& oldPath) {
    if (newPath.empty() || oldPath.empty()) return false;
    std::string destination = newPath;
    if (newPath.find('/') == std::string::npos) {
        if (const std::size_t slash = oldPath.rfind('/'); slash != std::string::npos) {
            // For oldPath "/docs/old.txt" and newPath "new.txt" the slash is at 5, so the first 6
            // characters give "/docs/new.txt". Without a slash in oldPath both names stay
            // relative.
            destination = oldPath.substr(0, slash + 1) + newPath;
        }
    }
    // The system's rename would replace an existing file silently.
    if (fs::exists(statusOfItemForTree(destination))) return failWithErrno(EEXIST);
    // There is no copying fallback as in transfer, so a rename to another device fails.
    return ::rename(oldPath.c_str(), destination.c_str()) == 0 || failWithErrno(errno);
}

}  // namespace lumio
