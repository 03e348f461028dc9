#pragma once

// Generates the script of one source file: its global object's traits (classes, functions,
// variables, constants, namespaces) and its initialiser, which creates the file's classes
// (bases first) and runs the file's statements in order.

#include "tools/lsc/block/ScriptInfo.h"
#include "tools/lsc/compiler/DeclarationCollector.h"
#include "tools/lsc/compiler/GenerationContext.h"

namespace lsc::compiler {

class ScriptGenerator {
 public:
  explicit ScriptGenerator(GenerationContext& shared) : shared_(shared) {}

  [[nodiscard]] block::ScriptInfo generate(SourceUnit& unit);

 private:
  [[nodiscard]] std::uint32_t functionOf(Member* function);

  GenerationContext& shared_;
};

}  // namespace lsc::compiler
