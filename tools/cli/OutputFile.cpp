/*
 * Saves a tool's output by staging the bytes in a temporary file and committing it over the target
 * as the last step, so a write error returns before the commit. The if-changed variant compares
 * contents first and otherwise takes the same path.
 */
#include "tools/cli/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files/StagedFile.h"

namespace lumio::tools {

namespace {

std::string systemError(int number) { return std::error_code(number, std::generic_category()).message(); }

}  // namespace

std::optional<std::string> writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    ::platform::StagedFile::CreateResult staged = ::platform::StagedFile::create(path);
    if (!staged.file) {
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        return "cannot create a file in " + folder.string() + ": " + staged.error;
    }
    {
        // The inner block closes the stream before the commit.
        std::ofstream out(staged.file->temporaryPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one check covers
        // them as well as the flush.
        if (!out.flush()) return "cannot write: " + systemError(errno);
    }
    if (!staged.file->commit()) return "cannot replace the file: " + systemError(errno);
    return std::nullopt;
}

std::optional<std::string> writeOutputFileIfChanged(const std::filesystem::path& path, std::string_view bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (old == bytes) return std::nullopt;
    }
    return writeOutputFile(path, bytes);
}

}  // namespace lumio::tools
