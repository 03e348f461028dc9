#pragma once

// A whole bytecode block as plain data, in the order of its sections.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/ClassInfo.h"
#include "tools/lsc/block/ConstantPools.h"
#include "tools/lsc/block/InstanceInfo.h"
#include "tools/lsc/block/MetadataEntry.h"
#include "tools/lsc/block/MethodBody.h"
#include "tools/lsc/block/MethodSignature.h"
#include "tools/lsc/block/ScriptInfo.h"

namespace lsc::block {

inline constexpr std::uint16_t kMajorVersion = 46;
inline constexpr std::uint16_t kMinorVersion = 16;

struct Block {
  std::uint16_t minorVersion = kMinorVersion;
  std::uint16_t majorVersion = kMajorVersion;
  ConstantPools pools;
  std::vector<MethodSignature> methods;
  std::vector<MetadataEntry> metadata;
  std::vector<InstanceInfo> instances;  // one per class, same index as classes
  std::vector<ClassInfo> classes;
  std::vector<ScriptInfo> scripts;
  std::vector<MethodBody> bodies;

  bool operator==(const Block&) const = default;
};

}  // namespace lsc::block
