#include "platform/files/StagedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace platform {

StagedFile::CreateResult StagedFile::create(std::filesystem::path path) {
    // A unique name in the same folder (the rename stays on one file system), hidden from listings.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return {std::nullopt, std::error_code(errno, std::generic_category()).message()};
    }
    // mkstemp keeps the file to its owner; the finished file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(descriptor, 0666 & ~mask);
    ::close(descriptor);
    return {StagedFile(std::move(path), std::filesystem::path(std::move(temporary))), {}};
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, {})) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        temporary_ = std::exchange(other.temporary_, {});
    }
    return *this;
}

StagedFile::~StagedFile() { discard(); }

bool StagedFile::commit() {
    if (temporary_.empty()) return false;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void StagedFile::discard() {
    if (temporary_.empty()) return;
    (void)std::remove(temporary_.c_str());
    temporary_.clear();
}

}  // namespace platform
