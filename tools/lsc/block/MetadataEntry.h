#pragma once

#include <cstdint>
#include <vector>

namespace lsc::block {

struct MetadataItem {
  std::uint32_t key = 0;    // string index, 0 = no key
  std::uint32_t value = 0;  // string index

  bool operator==(const MetadataItem&) const = default;
};

// One metadata tag: a name and its key-value items, all string indices.
struct MetadataEntry {
  std::uint32_t name = 0;
  std::vector<MetadataItem> items;

  bool operator==(const MetadataEntry&) const = default;
};

}  // namespace lsc::block
