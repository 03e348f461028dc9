#pragma once

// What the code of a package block sees: its package, its imports and the namespaces it opened.
// One context per package block, plus one for the code of a file outside any package.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/lsc/compiler/Symbols.h"

namespace lsc::compiler {

struct SourceContext {
  std::uint32_t fileId = 0;
  std::uint32_t scriptIndex = 0;  // the script of the file
  std::string packageName;
  bool outsidePackage = false;
  NamespaceId publicNs;    // the package's public namespace
  NamespaceId internalNs;  // the package's internal namespace, or the file's own one outside packages
  NamespaceId fileNs;      // the namespace of the file's definitions outside packages
  std::map<std::string, QualifiedName> singleImports;  // short name -> definition
  std::vector<std::string> wildcardImports;            // package names
  std::vector<NamespaceId> usedNamespaces;             // opened with `use namespace`
  std::vector<const Node*> useNamespaceDirectives;     // resolved after the declarations pass
};

}  // namespace lsc::compiler
