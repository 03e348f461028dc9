#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/filesystem/FileTreeOperations.h"
#include "services/filesystem/PlatformFile.h"

namespace lumio {

// Bits of a file open request.
enum FileOpenFlags : uint32_t {
    kFileRead = 0x01,
    kFileWrite = 0x02,
    kFileCreate = 0x10,
    kFileTruncate = 0x20,
    kFileAppend = 0x40,
    kFileTempName = 0x80,
};

// One entry of a directory listing: its own name (normalization form C) and whether it is a directory
// (links followed).
struct DirectoryEntry {
    bool isDirectory = false;
    std::string name;
};

// A listing of one directory's top level, hidden entries included.
class DirectoryEnumerator {
public:
    explicit DirectoryEnumerator(std::filesystem::directory_iterator entries) : entries_(std::move(entries)) {}
    // The next entry; false at the end.
    bool next(DirectoryEntry& entry);

private:
    std::filesystem::directory_iterator entries_;
};

// The file services of the engine on this platform: where the well-known directories are, what is at a
// path, listings, temporary items, canonical paths, free space and opening files, beside the tree
// operations it inherits. The directories come from the environment: home is $HOME, documents
// $HOME/Documents, the temporary directory $TMPDIR (else /tmp) and the storage base $XDG_DATA_HOME (else
// $HOME/.local/share). Paths that come from listings and canonical paths are in normalization form C.
// Failures are false (or null) results, with lastError set where the operation has an error.
class PlatformFileManager : public FileTreeOperations {
public:
    [[nodiscard]] static std::string homeDirectory();
    [[nodiscard]] static std::string documentsDirectory();
    [[nodiscard]] static std::string temporaryDirectory();
    [[nodiscard]] static std::string storageBaseDirectory();
    // The current directory; the home directory when that is "/".
    [[nodiscard]] static std::string currentDirectory();
    // The application's storage directory: the storage base, then the application id (with "." and the
    // publisher id when there is one), then "Local Store".
    [[nodiscard]] static std::string applicationStorageDirectory(const std::string& applicationId,
                                                                 const std::string& publisherId);

    // Links followed.
    [[nodiscard]] static bool exists(const std::string& path);
    [[nodiscard]] static bool isDirectory(const std::string& path);
    // The item itself, links not followed.
    [[nodiscard]] static bool isSymbolicLink(const std::string& path);
    [[nodiscard]] static std::optional<int64_t> fileSize(const std::string& path);
    // 0 missing, 1 exists but not readable, 2 readable, 3 readable and writable.
    [[nodiscard]] static int32_t access(const std::string& path);
    // The last component begins with "."; a missing path fails with 3003.
    [[nodiscard]] bool isHidden(const std::string& path);

    // The listing with its first entry in entry; null when the directory is missing, unreadable or empty.
    [[nodiscard]] static std::unique_ptr<DirectoryEnumerator> findFirst(const std::string& directory,
                                                                         DirectoryEntry& entry);

    bool createSymbolicLink(const std::string& target, const std::string& link);
    bool readSymbolicLink(const std::string& link, std::string& target);

    // A unique empty file or directory named "LumioTmp.XXXXXX" in the temporary directory, or in the
    // given one (a file's directory is created first); 2038 when none can be made.
    bool createTempFile(std::string& path);
    bool createTempDirectory(std::string& path);
    bool createTempFileIn(const std::string& directory, std::string& path);
    bool createTempDirectoryIn(const std::string& directory, std::string& path);
    // A unique file from "/tmp/temp.XXXXXX", handed out closed.
    [[nodiscard]] static bool makeTempName(std::string& path);

    // A symbolic link becomes its target (relative to the link's directory); any other path is made
    // absolute and normal, and each component that does not exist as written takes the name of the
    // first entry of its directory that matches it in any letter case (false when none does).
    [[nodiscard]] static bool getCanonicalPath(std::string& path);
    // The root of a path's tree: parents are taken one after another until one equals the path it came
    // from, which then replaces path. False when a parent cannot be had (a relative path runs out of
    // components) or after 30 steps, path unchanged.
    [[nodiscard]] static bool findRoot(std::string& path);
    [[nodiscard]] static std::optional<double> spaceAvailable(const std::string& path) { return volumeFreeBytes(path); }

    // Whether backups leave the item out: a user extended attribute of the item. Setting fails (false) on
    // a missing item or a file system without user attributes; an item without the attribute is not
    // excluded. An item an open is still making reads as the mark it will get, and setting the flag
    // replaces that mark (true, even before the item exists).
    [[nodiscard]] static bool setExcludedFromBackup(const std::string& path, bool excluded);
    [[nodiscard]] static bool isExcludedFromBackup(const std::string& path);
    // An open that makes the file at path on another thread and then marks it: begin, on the thread
    // that asked for the open, before the other one starts; finish, on that one, once the open is done.
    // From begin to finish the path reads as marked unless a flag was set meanwhile; finish gives a
    // file that was made the mark that stands then. Opens of one path may overlap.
    static void beginMarkedCreation(const std::string& path);
    static void finishMarkedCreation(const std::string& path, bool made);

    // Keeps the objects stored before the application's content was renamed: when the folder a store
    // path lies in (D) is missing, its name is the last component of the initial-content setting, and
    // D's parent holds a folder named after the executable with ".lmv", D is made a symbolic link to that
    // folder. A link at D that names no folder (its folder deleted since) is removed first, so that D is
    // linked again or made a plain folder by the store. True when the link was made.
    static bool linkInitialContentPath(const std::string& path, const std::string& initialContentSetting,
                                       const std::string& executableName);

    // A path written with ':' between its components as a rooted path: each ':' becomes '/' and a '/'
    // goes in front ("Disk:Users:a" is "/Disk/Users/a"). A path without ':', a rooted path and a path
    // with an empty, "." or ".." component come back unchanged.
    [[nodiscard]] static std::string colonPathToPosix(const std::string& path);

    // Opens with the request's flags (read or write, and create, truncate, append and a temporary name
    // only with write); null for other flags (no error), a directory (3006), a missing path (3003) or a
    // file that cannot be opened as asked (3001 when access is denied). A read-only request for a path
    // that does not exist tries the path's colon form (colonPathToPosix) and uses it from then on.
    [[nodiscard]] std::unique_ptr<PlatformFile> openFile(const std::string& path, uint32_t flags);
    // The open of a FileStream, on whichever thread opens it: for writing modes the parent directories
    // first (their failures are left to the open), then openFile; on null, errorId is the failure's id,
    // never 0.
    [[nodiscard]] std::unique_ptr<PlatformFile> openStreamFile(const std::string& path, uint32_t flags, int32_t& errorId);
    // A new temporary file opened for reading and writing, removed when it is closed.
    [[nodiscard]] std::unique_ptr<PlatformFile> openTemporaryFile();

private:
    bool makeUniqueTemp(const std::string& directory, std::string& path, bool wantDirectory);
};

}  // namespace lumio
