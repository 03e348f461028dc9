#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumio::tools {

// Writes `bytes` as the file at `path`: into a temporary file beside it, renamed over the path once
// every byte is on disk, so that a failed write leaves no half file and the old file (if any) as it
// was. Answers absent on success, else one line saying what went wrong (without the path).
[[nodiscard]] std::optional<std::string> writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

// As writeOutputFile, but leaves the file untouched when it already holds exactly `bytes` (so that
// what a build compiles from it is not rebuilt).
[[nodiscard]] std::optional<std::string> writeOutputFileIfChanged(const std::filesystem::path& path,
                                                                  std::string_view bytes);

}  // namespace lumio::tools
