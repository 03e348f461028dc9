#include "api/net/FileDownloadTarget.h"

#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/PlainFileName.h"
#include "platform/os/SafeFileWrite.h"

namespace lumio {

namespace {

constexpr long kFallbackNameMax = 255;

// The longest file name the folder takes.
std::size_t nameMax(const std::filesystem::path& folder) {
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return static_cast<std::size_t>(max > 0 ? max : kFallbackNameMax);
}

// The process's file mode creation mask, read without changing it (umask() would, for every thread).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// The mode the saved file gets: that of the file it replaces, else what a newly created file would get.
mode_t savedFileMode(const std::filesystem::path& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    return 0666 & ~currentUmask();
}

}  // namespace

std::unique_ptr<FileDownloadTarget> FileDownloadTarget::create(const std::filesystem::path& folder,
                                                               std::string_view name) {
    std::error_code error;
    if (!platform::isPlainFileName(name) || !std::filesystem::is_directory(folder, error) || name.size() > nameMax(folder)) {
        return nullptr;
    }
    return std::unique_ptr<FileDownloadTarget>(new FileDownloadTarget(folder / std::string(name)));
}

bool FileDownloadTarget::write(std::span<const uint8_t> bytes) {
    if (descriptor_ < 0) {
        // A fresh hidden file of the folder, made by this process alone; its name does not grow with
        // the chosen one, so that any name the folder takes can be saved.
        std::string name = (path_.parent_path() / ".download-XXXXXX").string();
        descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor_ < 0) return false;
        partial_ = name;
    }
    return platform::writeAll(descriptor_, bytes);
}

bool FileDownloadTarget::commit() {
    if (descriptor_ < 0) return false;
    // The bytes and the mode reach the disk before the rename, so that a crash leaves either the old
    // file or the whole new one under the name.
    bool kept = ::fchmod(descriptor_, savedFileMode(path_)) == 0 && ::fsync(descriptor_) == 0;
    kept = ::close(descriptor_) == 0 && kept;
    descriptor_ = -1;
    std::error_code error;
    if (kept) std::filesystem::rename(partial_, path_, error);
    if (!kept || error) {
        std::filesystem::remove(partial_, error);
        partial_.clear();
        return false;
    }
    partial_.clear();
    (void)platform::syncFolder(path_.parent_path());
    return true;
}

void FileDownloadTarget::discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    std::error_code error;
    if (!partial_.empty()) std::filesystem::remove(partial_, error);
    partial_.clear();
}

}  // namespace lumio
