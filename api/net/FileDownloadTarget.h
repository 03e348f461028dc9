#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace lumio {

// Where a download writes: the place a save dialog chose. The bytes go to a partial result first; only
// a commit makes them the chosen file, and a download that does not commit leaves nothing behind.
class DownloadTarget {
public:
    virtual ~DownloadTarget() = default;
    // Appends bytes to the partial result (made by the first write); false when they could not be kept.
    [[nodiscard]] virtual bool write(std::span<const uint8_t> bytes) = 0;
    // Makes the partial result the chosen file; false when it cannot.
    [[nodiscard]] virtual bool commit() = 0;
    // Drops the partial result (nothing once committed).
    virtual void discard() = 0;
};

// A download target in a folder of the file system. The chosen name must be a plain file name (no
// folder separator, no "." or "..", no NUL, no longer than the folder takes), so that the file lands in
// the folder the caller may write and nowhere else. The bytes go to a hidden temporary file of that
// folder, synced and renamed over the name on commit; the saved file keeps the mode of the file it
// replaces, else gets the mode a new file of the process gets.
class FileDownloadTarget final : public DownloadTarget {
public:
    // The target, or null when folder is not a folder or name is not a plain file name of it.
    static std::unique_ptr<FileDownloadTarget> create(const std::filesystem::path& folder, std::string_view name);
    ~FileDownloadTarget() override { discard(); }
    FileDownloadTarget(const FileDownloadTarget&) = delete;
    FileDownloadTarget& operator=(const FileDownloadTarget&) = delete;

    [[nodiscard]] bool write(std::span<const uint8_t> bytes) override;
    [[nodiscard]] bool commit() override;
    void discard() override;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    explicit FileDownloadTarget(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
    std::filesystem::path partial_;
    int descriptor_ = -1;
};

}  // namespace lumio
