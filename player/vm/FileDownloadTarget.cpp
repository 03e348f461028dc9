/*
 * Collects a download in a temporary file beside its destination and renames it on commit(), so
 * partial data does not appear under the final name. The first write() creates the temporary file;
 * commit() or discard() then ends the sequence.
 */
#include "player/vm/FileDownloadTarget.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace lumio {

namespace {

bool isPlainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the searched set; without it the literal would end
    // before that character.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

std::unique_ptr<FileDownloadTarget> FileDownloadTarget::create(const std::filesystem::path& folder,
                                                               std::string_view name) {
    std::error_code error;
    if (!isPlainFileName(name) || !std::filesystem::is_directory(folder, error)) return nullptr;
    return std::unique_ptr<FileDownloadTarget>(new FileDownloadTarget(folder / std::string(name)));
}

bool FileDownloadTarget::write(std::span<const uint8_t> bytes) {
    if (descriptor_ < 0) {
        // A fresh file of the folder, made by this process alone.
        std::string pattern = (path_.parent_path() / ("." + path_.filename().string() + ".part-XXXXXX")).string();
        // mkstemp replaces the X's in place, so it needs a writable, terminated copy, from which
        // partial_ then takes the real name.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        descriptor_ = ::mkstemp(name.data());
        if (descriptor_ < 0) return false;
        partial_ = name.data();
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A write may be short: if 600 of 1000 bytes are taken, the next round offers the other
        // 400.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileDownloadTarget::commit() {
    // Without an earlier write() there is no file to commit; a write() of an empty span is enough
    // to create one.
    if (descriptor_ < 0) return false;
    // close can report a late write error, so the rename waits for its result.
    const bool closed = ::close(descriptor_) == 0;
    descriptor_ = -1;
    std::error_code error;
    if (closed) std::filesystem::rename(partial_, path_, error);
    if (!closed || error) {
        std::filesystem::remove(partial_, error);
        partial_.clear();
        return false;
    }
    partial_.clear();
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
