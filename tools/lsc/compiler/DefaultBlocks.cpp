/*
 * Splits a colon-separated list and keeps the entries that are regular files, resolved against the
 * running executable's folder.
 */
#include "tools/lsc/compiler/DefaultBlocks.h"

#include <system_error>

namespace lsc::compiler {

std::vector<std::filesystem::path> defaultBlocks(std::string_view list) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::vector<std::filesystem::path> blocks;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view relative = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    // An empty piece, as in "a::b", would otherwise join to the executable's folder itself.
    if (relative.empty()) continue;
    std::filesystem::path block = (self.parent_path() / relative).lexically_normal();
    if (std::filesystem::is_regular_file(block, error)) blocks.push_back(std::move(block));
  }
  return blocks;
}

}  // namespace lsc::compiler
