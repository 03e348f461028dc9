/*
 * Reads and writes a descriptor through three numbers: the logical position, the recorded place of
 * the descriptor and the cached end of file. seek changes only the logical position; read and
 * write then call placeDescriptor, which issues an lseek when the two places differ or an error is
 * pending. After a successful transfer the places are equal again. The guarded variants ask the
 * free-space probe first.
 */
#include "services/filesystem/PlatformFile.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "base/errors/PlayerErrorTable.h"
#include "services/filesystem/FileErrorMapping.h"

namespace lumio {

namespace {

constexpr int32_t kFileIoErrorId = static_cast<int32_t>(PlayerError::FileIOError);

// Writes every byte, going on after short writes and interruptions.
bool writeEveryByteOfFile(int descriptor, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        // A result of 0 also ends the loop, since retrying it could spin forever.
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::optional<double> volumeFreeBytes(const std::string& path) {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
    // The product is taken in double, so no integer can overflow: 25600 blocks of 4096 bytes give
    // 104857600, which is exactly kGuardFreeBytes and still too little for a guarded write.
    return static_cast<double>(volume.f_bavail) * static_cast<double>(volume.f_frsize);
}

std::unique_ptr<PlatformFile> PlatformFile::create(int descriptor, std::string path, FreeSpaceProbe freeSpace) {
    if (descriptor < 0) return nullptr;
    return std::unique_ptr<PlatformFile>(new PlatformFile(descriptor, std::move(path), std::move(freeSpace)));
}

PlatformFile::PlatformFile(int descriptor, std::string path, FreeSpaceProbe freeSpace)
    : descriptor_(descriptor), path_(std::move(path)), freeSpace_(std::move(freeSpace)) {
    if (!freeSpace_) freeSpace_ = volumeFreeBytes;
    // A fresh file sits at its end, as the descriptor does after this.
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    // A descriptor that cannot seek gives -1 here and counts as empty. position_ stays 0 while the
    // descriptor is at the end, so the first read of a non-empty file moves it back.
    size_ = end > 0 ? end : 0;
    descriptorPosition_ = size_;
}

PlatformFile::~PlatformFile() {
    ::close(descriptor_);
    if (deleteOnClose_) ::unlink(path_.c_str());
}

bool PlatformFile::failWith(int32_t error) {
    lastError_ = error;
    return false;
}

bool PlatformFile::seek(int64_t offset, int32_t whence, int64_t& newPosition) {
    const int64_t base = whence == 1 ? 0 : whence == 2 ? size_ : position_;
    // Tested before adding, because signed overflow is undefined: with a base of 10, an offset
    // above the 64-bit maximum less 10 is refused.
    const bool pastTop = offset > 0 && base > std::numeric_limits<int64_t>::max() - offset;
    if (pastTop || base + offset < 0) {
        position_ = 0;
        newPosition = 0;
        return failWith(kFileIoErrorId);
    }
    position_ = base + offset;
    newPosition = position_;
    lastError_ = 0;
    return true;
}

bool PlatformFile::placeDescriptor(bool errorWasPending) {
    // With an error pending the recorded place may be wrong, so the lseek is done even when both
    // numbers agree.
    if (!errorWasPending && position_ == descriptorPosition_) return true;
    if (::lseek(descriptor_, position_, SEEK_SET) < 0) return failWith(kFileIoErrorId);
    descriptorPosition_ = position_;
    return true;
}

bool PlatformFile::read(void* buffer, std::size_t count, std::size_t& bytesRead) {
    const bool errorWasPending = lastError_ != 0;
    lastError_ = 0;
    bytesRead = 0;
    if (position_ >= size_) return true;
    if (!placeDescriptor(errorWasPending)) return false;
    ssize_t got = 0;
    do {
        got = ::read(descriptor_, buffer, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return failWith(static_cast<int32_t>(fileErrorOfErrno(errno)));
    bytesRead = static_cast<std::size_t>(got);
    position_ += got;
    descriptorPosition_ = position_;
    return true;
}

bool PlatformFile::write(const void* buffer, std::size_t count) {
    const bool errorWasPending = lastError_ != 0;
    lastError_ = 0;
    if (position_ > size_) {
        // A position past the end: the gap becomes zero bytes first.
        if (::ftruncate(descriptor_, position_) != 0) return failWith(kFileIoErrorId);
        // ftruncate lengthens the file but leaves the descriptor where it was, so the lseek is
        // forced.
        if (!placeDescriptor(true)) return false;
    } else if (!placeDescriptor(errorWasPending)) {
        return false;
    }
    if (!writeEveryByteOfFile(descriptor_, buffer, count)) {
        // How far a failed write got is unknown: the next operation places the descriptor again.
        position_ += static_cast<int64_t>(count);
        return failWith(kFileIoErrorId);
    }
    // The descriptor follows the bytes it wrote, so a following write needs no seek.
    position_ += static_cast<int64_t>(count);
    descriptorPosition_ = position_;
    size_ = std::max(size_, position_);
    return true;
}

bool PlatformFile::append(const void* buffer, std::size_t count) {
    // The end is asked of the system, not taken from size_, so bytes another writer has added are
    // kept. The write that follows finds both places equal and issues no second seek.
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    if (end < 0) return failWith(kFileIoErrorId);
    position_ = end;
    descriptorPosition_ = end;
    size_ = end;
    lastError_ = 0;
    return write(buffer, count);
}

bool PlatformFile::hasGuardSpace() {
    const std::optional<double> freeBytes = freeSpace_(path_);
    // An unknown figure counts as too little space.
    if (freeBytes && *freeBytes > kGuardFreeBytes) return true;
    return failWith(static_cast<int32_t>(PlayerError::InsufficientFileSpace));
}

bool PlatformFile::guardedWrite(const void* buffer, std::size_t count) {
    return hasGuardSpace() && write(buffer, count);
}

bool PlatformFile::guardedAppend(const void* buffer, std::size_t count) {
    return hasGuardSpace() && append(buffer, count);
}

bool PlatformFile::truncate() {
    // A position past the end lengthens the file with zero bytes instead of cutting it.
    if (::ftruncate(descriptor_, position_) != 0) return failWith(kFileIoErrorId);
    size_ = position_;
    if (!placeDescriptor(true)) return false;
    lastError_ = 0;
    return true;
}

bool PlatformFile::synchronize() {
    // EINVAL means that this kind of descriptor has no support for syncing, which counts as done.
    if (::fsync(descriptor_) != 0 && errno != EINVAL) return failWith(kFileIoErrorId);
    lastError_ = 0;
    return true;
}

}  // namespace lumio
