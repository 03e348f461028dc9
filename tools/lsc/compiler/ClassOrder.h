#pragma once

// The order of a block's classes: the classes a manifest lists, in its order, then the rest
// in source order; every class after its base and its interfaces (the VM resolves them while
// it reads the block). Class ids of the builtin block are this order.

#include <string>
#include <vector>

#include "tools/lsc/compiler/Symbols.h"
#include "tools/lsc/syntax/Diagnostics.h"

namespace lsc::compiler {

// Reads a manifest: one qualified class name per line ("a.b.C", "a.b::C" or "C"); blank
// lines and lines starting with '#' are skipped.
[[nodiscard]] std::vector<std::string> parseManifest(const std::string& text);

// Orders `classes` (the classes defined by the sources). Manifest names that name no class,
// and manifest orders that put a class before its base, are errors at `where`.
[[nodiscard]] std::vector<ClassSymbol*> orderClasses(const std::vector<ClassSymbol*>& classes,
                                                     const std::vector<std::string>& manifest, Diagnostics& diagnostics,
                                                     SourceLocation where);

}  // namespace lsc::compiler
