#pragma once

// Writes namespaces and multinames of a block's constant pools as text. multiname() gives
// the form traces and error messages use; qualifiedName() the form of declared names in
// method display names. Indices out of range give an "invalid ..." text, never a crash.

#include <cstdint>
#include <string>

#include "tools/lsc/block/ConstantPools.h"

namespace lsc::block {

class NameFormatter {
 public:
  explicit NameFormatter(const ConstantPools& pools) : pools_(pools) {}

  [[nodiscard]] std::string string(std::uint32_t index) const;
  // The namespace's URI: its name, "undefined" for a non-private namespace without a
  // name, "null" for index 0.
  [[nodiscard]] std::string namespaceUri(std::uint32_t index) const;
  // A public-kind namespace with the empty URI.
  [[nodiscard]] bool isPublic(std::uint32_t index) const;
  // "{public,pkg}"
  [[nodiscard]] std::string namespaceSet(std::uint32_t index) const;
  // "pkg::name", "name", "@name", "{public,pkg}::name", "[]::name", "*::name", ...
  [[nodiscard]] std::string multiname(std::uint32_t index) const;
  // "name" or "uri::name": the namespace only when it is not public and has a URI; for a
  // type application "base.<parameter>".
  [[nodiscard]] std::string qualifiedName(std::uint32_t index) const;

 private:
  [[nodiscard]] std::string namespaceText(std::uint32_t index) const;
  [[nodiscard]] std::string qualifiedName(std::uint32_t index, int depth) const;

  const ConstantPools& pools_;
};

}  // namespace lsc::block
