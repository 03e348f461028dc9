#pragma once

// The whole generation for one block: read the block, build its native model, find which handlers
// and creation procedures the given C++ sources define and which native classes have headers, and
// write the four files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/lsgluegen/generator/NativeBlockModel.h"

namespace lsgluegen {

struct GlueRequest {
  std::string blockName;
  std::vector<std::uint8_t> blockBytes;
  // C++ sources (.cpp) scanned for handler definitions and headers (.h) of native classes.
  std::vector<std::filesystem::path> sources;
  // Headers are included by their path relative to this folder.
  std::filesystem::path includeRoot;
};

struct GeneratedGlue {
  NativeBlockModel model;
  std::string header;    // <block>_glue.h
  std::string source;    // <block>_glue.cpp
  std::string classIds;  // <block>_classids.h
  std::string constants;  // <block>_constants.h
  // Where each written handler and creation procedure is defined, one line each, sorted:
  // "<package> <name> <file>" (the top-level package as "-", the file relative to the include root).
  std::string places;
};

// Throws GlueError when the block does not read or cannot be glued, or a source cannot be read.
[[nodiscard]] GeneratedGlue generateGlue(const GlueRequest& request);

// The header among `headers` that defines class `className` (a file named <className>.h whose code
// defines the class); empty when there is none or more than one.
[[nodiscard]] std::filesystem::path findClassHeader(const std::string& className,
                                                    const std::vector<std::filesystem::path>& headers);
// The header among `headers` that defines class `className` whatever the file is called (several
// classes may share one header); empty when there is none or more than one.
[[nodiscard]] std::filesystem::path findDefiningHeader(const std::string& className,
                                                       const std::vector<std::filesystem::path>& headers);

}  // namespace lsgluegen
