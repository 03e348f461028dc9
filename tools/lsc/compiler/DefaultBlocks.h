#pragma once

// The engine's default blocks of a command built in the build tree (lsc, lmvc): CMake gives the
// command their paths relative to the command's own folder, separated by ':'. Those that exist
// now are returned, in order; a block not built yet is left out without a word.

#include <filesystem>
#include <string_view>
#include <vector>

namespace lsc::compiler {

[[nodiscard]] std::vector<std::filesystem::path> defaultBlocks(std::string_view relativePaths);

}  // namespace lsc::compiler
