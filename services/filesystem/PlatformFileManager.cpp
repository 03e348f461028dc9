/*
 * Answers path questions and opens files on top of std::filesystem, POSIX calls and ICU. Names
 * read from a directory and canonical paths are brought to normalization form C where they are
 * valid UTF-8. openFile checks the flags, settles which path is meant, prepares the file and hands
 * a descriptor to PlatformFile; openStreamFile and openTemporaryFile wrap it. The backup marks of
 * files still being made sit in one process-wide table under a lock, and each beginMarkedCreation
 * needs a matching finishMarkedCreation.
 */
#include "services/filesystem/PlatformFileManager.h"

#include "platform/os/UserDirectories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

#include "base/text/LumioFileString.h"

namespace lumio {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kKnownOpenFlags = 0xF3;
// Flags that make or change a file, so openFile refuses them without kFileWrite.
constexpr uint32_t kWriteOnlyFlags = kFileCreate | kFileTruncate | kFileAppend | kFileTempName;

// The text in normalization form C; text that is not well-formed UTF-8 stays as it is, so that the name
// still names its file.
std::string inNormalizationFormC(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return utf8;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::string roundTrip;
    text.toUTF8String(roundTrip);
    // fromUTF8 puts U+FFFD in place of ill-formed bytes, so a round trip that differs shows that
    // the input was not valid UTF-8. As an example of composing, "e" followed by U+0301, three
    // bytes, becomes U+00E9, two bytes.
    if (roundTrip != utf8 || composer->isNormalized(text, status)) return utf8;
    const icu::UnicodeString composed = composer->normalize(text, status);
    if (U_FAILURE(status)) return utf8;
    std::string result;
    composed.toUTF8String(result);
    return result;
}

// Whether lstat finds the item.
bool itemExistsForCanonicalPath(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// The name of the first entry of directory equal to component in any letter case.
std::optional<std::string> entryInAnyCase(const fs::path& directory, const std::string& component) {
    std::error_code error;
    const icu::UnicodeString wanted = icu::UnicodeString::fromUTF8(component);
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Case folding compares whole names, so "ReadMe" matches "README". Directory order is
        // unspecified: with several matches, which one is returned depends on the file system.
        if (icu::UnicodeString::fromUTF8(name).caseCompare(wanted, U_FOLD_CASE_DEFAULT) == 0) return name;
    }
    return std::nullopt;
}

}  // namespace

bool DirectoryEnumerator::next(DirectoryEntry& entry) {
    std::error_code error;
    if (entries_ == fs::directory_iterator()) return false;
    entry.name = inNormalizationFormC(entries_->path().filename().string());
    entry.isDirectory = entries_->is_directory(error);
    // The iterator stands on the entry to hand out next, so it moves on only after the copy is
    // taken. An error while moving ends the listing, but the entry just filled in is still
    // delivered.
    entries_.increment(error);
    if (error) entries_ = fs::directory_iterator();
    return true;
}

std::string PlatformFileManager::homeDirectory() { return platform::homeDirectory().string(); }

std::string PlatformFileManager::documentsDirectory() { return platform::documentsDirectory().string(); }

std::string PlatformFileManager::temporaryDirectory() { return platform::directoryFromEnvironment("TMPDIR", "/tmp").string(); }

std::string PlatformFileManager::storageBaseDirectory() { return platform::storageBaseDirectory().string(); }

std::string PlatformFileManager::currentDirectory() {
    std::error_code error;
    const std::string current = fs::current_path(error).string();
    return error || current == "/" ? homeDirectory() : current;
}

std::string PlatformFileManager::applicationStorageDirectory(const std::string& applicationId,
                                                             const std::string& publisherId) {
    return platform::applicationStorageDirectory(applicationId, publisherId).string();
}

bool PlatformFileManager::exists(const std::string& path) {
    std::error_code ignored;
    // Links are followed here, so a link to a missing target does not exist by this test, although
    // isSymbolicLink still finds it.
    return !path.empty() && fs::exists(path, ignored);
}

bool PlatformFileManager::isDirectory(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && fs::is_directory(path, ignored);
}

bool PlatformFileManager::isSymbolicLink(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && fs::is_symlink(fs::symlink_status(path, ignored));
}

std::optional<int64_t> PlatformFileManager::fileSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<int64_t>(info.st_size);
}

int32_t PlatformFileManager::access(const std::string& path) {
    // The result is 0 for a missing item, 1 when it cannot be read, 2 for reading only and 3 for
    // reading and writing. An item that can be written but not read therefore gives 1.
    if (!exists(path)) return 0;
    if (::access(path.c_str(), R_OK) != 0) return 1;
    return ::access(path.c_str(), W_OK) == 0 ? 3 : 2;
}

bool PlatformFileManager::isHidden(const std::string& path) {
    if (!exists(path)) {
        setLastError(PlayerError::FileDirectoryDoesNot);
        return false;
    }
    const std::size_t slash = path.rfind('/');
    // Only the last component counts: in "/a/.b" the slash is at 2 and the character at 3 is a
    // dot. A path that ends in a slash gives false.
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0;
}

std::unique_ptr<DirectoryEnumerator> PlatformFileManager::findFirst(const std::string& directory,
                                                                    DirectoryEntry& entry) {
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) return nullptr;
    auto enumerator = std::make_unique<DirectoryEnumerator>(std::move(entries));
    // An empty folder gives null as well, so a caller that gets an enumerator also has a filled
    // entry.
    if (!enumerator->next(entry)) return nullptr;
    return enumerator;
}

bool PlatformFileManager::createSymbolicLink(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0 || failWithErrno(errno);
}

bool PlatformFileManager::readSymbolicLink(const std::string& link, std::string& target) {
    char buffer[1025];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (length < 0) return failWithErrno(errno);
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

bool PlatformFileManager::makeUniqueTemp(const std::string& directory, std::string& path, bool wantDirectory) {
    LumioFileString pattern(directory.c_str());
    pattern.appendComponent("LumioTmp.XXXXXX");
    // mkstemp and mkdtemp replace the X characters in place, so they need a writable copy; on
    // success it holds the name that was made.
    std::string name = pattern.getUTF8();
    // Both calls create the item with access for the user alone; the chmod afterwards lets others
    // read it.
    if (wantDirectory) {
        if (::mkdtemp(name.data()) == nullptr) {
            setLastError(PlayerError::FileIOError);
            return false;
        }
        (void)::chmod(name.c_str(), 0755);
    } else {
        const int descriptor = ::mkstemp(name.data());
        if (descriptor < 0) {
            setLastError(PlayerError::FileIOError);
            return false;
        }
        ::close(descriptor);
        (void)::chmod(name.c_str(), 0644);
    }
    path = name;
    return true;
}

bool PlatformFileManager::createTempFile(std::string& path) { return makeUniqueTemp(temporaryDirectory(), path, false); }

bool PlatformFileManager::createTempDirectory(std::string& path) {
    return makeUniqueTemp(temporaryDirectory(), path, true);
}

bool PlatformFileManager::createTempFileIn(const std::string& directory, std::string& path) {
    (void)createDirectory(directory);
    return makeUniqueTemp(directory, path, false);
}

bool PlatformFileManager::createTempDirectoryIn(const std::string& directory, std::string& path) {
    return makeUniqueTemp(directory, path, true);
}

bool PlatformFileManager::makeTempName(std::string& path) {
    std::string name = "/tmp/temp.XXXXXX";
    // The empty file stays on disk and holds the name, so openFile finds it as existing.
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) return false;
    ::close(descriptor);
    path = name;
    return true;
}

bool PlatformFileManager::findRoot(std::string& path) {
    constexpr int kMostRootSteps = 30;
    std::filesystem::path current(path);
    for (int step = 0; step < kMostRootSteps; ++step) {
        std::filesystem::path parent = current.parent_path();
        if (parent.empty()) return false;
        // Only a root is its own parent. "/a/b" goes to "/a", then "/", and ends there on the
        // third step; a relative "a/b" runs out at an empty parent and fails.
        if (parent == current) {
            path = parent.string();
            return true;
        }
        current = std::move(parent);
    }
    return false;
}

bool PlatformFileManager::getCanonicalPath(std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    if (isSymbolicLink(path)) {
        fs::path target = fs::read_symlink(path, error);
        if (error) return false;
        // A relative target counts from the link's own folder: "../c" in the link "/a/b/l" gives
        // "/a/c". Only this one link is read, and the target need not exist.
        if (target.is_relative()) target = fs::path(path).parent_path() / target;
        path = inNormalizationFormC(target.lexically_normal().string());
        return true;
    }
    const fs::path standard = fs::absolute(path, error).lexically_normal();
    if (error) return false;
    fs::path built;
    for (const fs::path& component : standard) {
        if (component.empty()) continue;
        fs::path candidate = built / component;
        // An exact name wins; only when it is missing is the folder searched in any letter case.
        // So "/Data/FILE.txt" becomes "/Data/file.txt" when that is the name on disk. A component
        // found neither way fails the call and leaves path as it was.
        if (!itemExistsForCanonicalPath(candidate)) {
            const std::optional<std::string> found = entryInAnyCase(built, component.string());
            if (!found) return false;
            candidate = built / *found;
        }
        built = std::move(candidate);
    }
    std::string result = built.string();
    // A trailing separator of the standard form names no component.
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    path = inNormalizationFormC(result);
    return true;
}

std::unique_ptr<PlatformFile> PlatformFileManager::openStreamFile(const std::string& path, uint32_t flags,
                                                                 int32_t& errorId) {
    if ((flags & kFileWrite) != 0) (void)createParentDirectory(path);
    std::unique_ptr<PlatformFile> file = openFile(path, flags);
    // errorId is touched only on failure, and it is never 0 then.
    if (!file) errorId = lastError() != 0 ? lastError() : static_cast<int32_t>(PlayerError::FileIOError);
    return file;
}

namespace {

// The extended attribute that marks an item backups leave out.
constexpr const char* kExcludedFromBackupAttribute = "user.lumio.excludedFromBackup";

bool writeBackupAttribute(const std::string& path, bool excluded) {
    // The flags value 0 creates the attribute or replaces it. isExcludedFromBackup looks only for
    // its presence, so the stored text does not matter.
    if (excluded) return ::setxattr(path.c_str(), kExcludedFromBackupAttribute, "1", 1, 0) == 0;
    return ::removexattr(path.c_str(), kExcludedFromBackupAttribute) == 0 || errno == ENODATA;
}

// The paths asynchronous opens are making, each with the number of opens making it and the mark the
// made file takes (a flag set meanwhile replaces it), and the lock under which marks are read and
// written.
struct PendingBackupMark {
    int32_t opens = 0;
    bool excluded = true;
};

struct PendingBackupMarks {
    std::mutex lock;
    std::map<std::string, PendingBackupMark, std::less<>> paths;
};

PendingBackupMarks& pendingBackupMarks() {
    static PendingBackupMarks marks;
    return marks;
}

}  // namespace

bool PlatformFileManager::setExcludedFromBackup(const std::string& path, bool excluded) {
    PendingBackupMarks& pending = pendingBackupMarks();
    const std::lock_guard<std::mutex> guard(pending.lock);
    const bool written = writeBackupAttribute(path, excluded);
    const auto entry = pending.paths.find(path);
    // Without a pending open the attribute write is the answer. With one, the file may not exist
    // yet, so a failed write is no failure: the entry keeps the flag and finishMarkedCreation
    // writes it.
    if (entry == pending.paths.end()) return written;
    // The flag set now is the one the file being made takes.
    entry->second.excluded = excluded;
    return true;
}

bool PlatformFileManager::isExcludedFromBackup(const std::string& path) {
    PendingBackupMarks& pending = pendingBackupMarks();
    const std::lock_guard<std::mutex> guard(pending.lock);
    if (const auto entry = pending.paths.find(path); entry != pending.paths.end()) return entry->second.excluded;
    return ::getxattr(path.c_str(), kExcludedFromBackupAttribute, nullptr, 0) >= 0;
}

void PlatformFileManager::beginMarkedCreation(const std::string& path) {
    PendingBackupMarks& pending = pendingBackupMarks();
    const std::lock_guard<std::mutex> guard(pending.lock);
    PendingBackupMark& mark = pending.paths[path];
    ++mark.opens;
    mark.excluded = true;
}

void PlatformFileManager::finishMarkedCreation(const std::string& path, bool made) {
    PendingBackupMarks& pending = pendingBackupMarks();
    const std::lock_guard<std::mutex> guard(pending.lock);
    const auto entry = pending.paths.find(path);
    if (entry == pending.paths.end()) return;
    // A file system without user attributes leaves the file unmarked, as a synchronous open does.
    if (made) (void)writeBackupAttribute(path, entry->second.excluded);
    // Two overlapping opens bring the count to 2; the first finish leaves 1 and keeps the entry,
    // and the second removes it. After that the attribute on disk answers alone.
    if (--entry->second.opens == 0) pending.paths.erase(entry);
}

bool PlatformFileManager::linkInitialContentPath(const std::string& path, const std::string& initialContentSetting,
                                                 const std::string& executableName) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (folder.empty() || executableName.empty()) return false;
    // The setting's last component must be the name of the folder that holds path. With path
    // "/p/Content/x", setting "Content" and executable "app", the link "/p/Content" is made to
    // point at "/p/app.lmv".
    if (fs::path(initialContentSetting).filename() != folder.filename()) return false;
    // is_directory follows links, so a link that already leads to a folder stops here too.
    if (fs::is_directory(folder, error)) return false;
    // A link left without its folder (deleted since) would keep the store from making the folder for
    // good. Only the link goes, never what it named: it is linked again when the program's folder is
    // back, else the store makes a plain folder in its place.
    if (fs::is_symlink(fs::symlink_status(folder, error)) && ::unlink(folder.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    const fs::path stored = folder.parent_path() / (executableName + ".lmv");
    if (!fs::is_directory(stored, error)) return false;
    return ::symlink(stored.c_str(), folder.c_str()) == 0;
}

std::string PlatformFileManager::colonPathToPosix(const std::string& path) {
    // A path that is rooted already is no colon form; components that are empty, stay or climb would let
    // the converted path leave the folders the path names.
    if (path.find(':') == std::string::npos || path.starts_with('/')) return path;
    std::string posix;
    // The bound is <= so that a colon at the end yields an empty last component, which is refused.
    // "Disk:dir:file" gives "/Disk/dir/file"; "Disk:" comes back unchanged.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string_view component = std::string_view(path).substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return path;
        posix.append("/").append(component);
        start = end + 1;
    }
    return posix;
}

std::unique_ptr<PlatformFile> PlatformFileManager::openFile(const std::string& path, uint32_t flags) {
    const bool wantsRead = (flags & kFileRead) != 0;
    const bool wantsWrite = (flags & kFileWrite) != 0;
    if ((flags & ~kKnownOpenFlags) != 0 || !(wantsRead || wantsWrite)) return nullptr;
    if ((flags & kWriteOnlyFlags) != 0 && !wantsWrite) return nullptr;
    std::string target = path;
    // The given path is replaced by a new file in /tmp, which exists from here on, so the create
    // step below is skipped.
    if ((flags & kFileTempName) != 0 && !makeTempName(target)) return nullptr;
    bool existed = exists(target);
    // The colon form is tried only for a reading open and only when nothing has the name as given,
    // so a real name with a colon is found first.
    if (!existed && !wantsWrite && target.find(':') != std::string::npos) {
        target = colonPathToPosix(target);
        existed = exists(target);
    }
    if (isDirectory(target)) {
        setLastError(PlayerError::NotFile);
        return nullptr;
    }
    if ((flags & kFileTruncate) != 0 && existed && ::truncate(target.c_str(), 0) != 0) {
        setLastError(PlayerError::FileIOError);
        return nullptr;
    }
    if ((flags & kFileCreate) != 0 && !existed) {
        // O_EXCL makes the call fail if something else made the file since the check. The
        // descriptor is closed and the file opened again below with the requested mode.
        const int created = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (created < 0) {
            setLastError(PlayerError::FileIOError);
            return nullptr;
        }
        ::close(created);
    }
    if (!exists(target)) {
        setLastError(PlayerError::FileDirectoryDoesNot);
        return nullptr;
    }
    const int mode = wantsRead && wantsWrite ? O_RDWR : wantsWrite ? O_WRONLY : O_RDONLY;
    const int descriptor = ::open(target.c_str(), mode | O_CLOEXEC);
    if (descriptor < 0) {
        if ((wantsRead && ::access(target.c_str(), R_OK) != 0) || (wantsWrite && ::access(target.c_str(), W_OK) != 0)) {
            setLastError(PlayerError::FileDirectoryAccessDenied);
        }
        return nullptr;
    }
    std::unique_ptr<PlatformFile> file = PlatformFile::create(descriptor, target);
    // PlatformFile starts at position 0, so appending means moving to the end once; later seeks
    // can still move away, as the descriptor is not opened with O_APPEND.
    if ((flags & kFileAppend) != 0) {
        int64_t end = 0;
        (void)file->seek(0, 2, end);
    }
    return file;
}

std::unique_ptr<PlatformFile> PlatformFileManager::openTemporaryFile() {
    // The empty path is never opened, because kFileTempName supplies a name. PlatformFile keeps
    // that name and removes the file when the returned object is destroyed.
    std::unique_ptr<PlatformFile> file = openFile({}, kFileTempName | kFileCreate | kFileWrite | kFileRead);
    if (file) file->setDeleteOnClose(true);
    return file;
}

}  // namespace lumio
