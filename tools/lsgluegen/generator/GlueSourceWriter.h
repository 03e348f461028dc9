#pragma once

// Writes <block>_glue.cpp: the creation procedures native metadata asks for (create=), an
// argument thunk per written handler, the native method table (every
// native method: its handler and thunk, or the shared not-implemented entry), the native class
// table with the creation procedures and native sizes, the block's bytes in a compiled-block
// record without compiled methods, the versioned URIs and the descriptor that ties them together.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsgluegen/generator/NativeBlockModel.h"

namespace lsgluegen {

struct GlueSourceInput {
  const NativeBlockModel& model;
  const lsc::block::Block& block;
  const std::vector<std::uint8_t>& blockBytes;
  // C++ class name -> include path of its header (the native classes whose headers were found).
  const std::map<std::string, std::string>& classHeaders;
  // C++ class name -> include path of the header that defines it under another file name (the
  // classes generated creation procedures name); included, but no size comes from them.
  const std::map<std::string, std::string>& creationHeaders;
};

void writeGlueSource(const GlueSourceInput& input, std::ostream& out);

}  // namespace lsgluegen
