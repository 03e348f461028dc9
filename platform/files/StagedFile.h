#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A file written under a temporary name beside its path (a tool's output, a picture or the sound of
// a run), renamed to the path once it is complete, so that a write or a run that fails leaves no half
// file there. Until commit() the temporary file is removed when the StagedFile goes.
class StagedFile {
public:
    struct CreateResult;
    // Makes the (empty) temporary file in the path's folder.
    [[nodiscard]] static CreateResult create(std::filesystem::path path);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Where the writer writes until commit().
    [[nodiscard]] const std::filesystem::path& temporaryPath() const { return temporary_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Renames the temporary file to the path (a file open on it keeps writing to it there). Answers
    // false, removing the temporary file, when the rename fails.
    [[nodiscard]] bool commit();

private:
    StagedFile(std::filesystem::path path, std::filesystem::path temporary)
        : path_(std::move(path)), temporary_(std::move(temporary)) {}
    void discard();

    std::filesystem::path path_;
    std::filesystem::path temporary_;  // empty once committed or discarded
};

struct StagedFile::CreateResult {
    std::optional<StagedFile> file;
    std::string error;  // why the temporary file could not be made, when file is absent
};

}  // namespace platform
