#pragma once

// The display name of every method of a block, as the VM shows methods in traces:
// "Foo" for Foo's constructor, "Foo$cinit", "global$init", "Foo/bar", "Foo/get x",
// "Foo$/bar" for a static method, "pkg::Foo/ns::bar" for a name in another namespace,
// and the method's own name (or "<anonymous>") for a method no traits declares.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/NameFormatter.h"

namespace lsc::block {

class MethodDisplayNames {
 public:
  explicit MethodDisplayNames(const Block& block);

  // The name of method index; an "invalid method index" text when out of range.
  [[nodiscard]] std::string name(std::uint32_t method) const;
  // The text a class's static traits are known by: "pkg::Foo$".
  [[nodiscard]] std::string classTraitsName(std::uint32_t classIndex) const;

 private:
  void declare(const std::vector<Trait>& traits, const std::string& owner);
  void bind(std::uint32_t method, std::string name);

  const Block& block_;
  NameFormatter names_;
  std::vector<std::string> displayNames_;
  std::vector<bool> bound_;
};

}  // namespace lsc::block
