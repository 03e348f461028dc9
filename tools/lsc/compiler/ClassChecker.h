#pragma once

// Checks the class graph once types are resolved: no cycles, overrides that the VM accepts
// (the override attribute exactly where a base method is replaced, never over a final
// method, the same signature), and interfaces fully implemented by public methods.

#include "tools/lsc/compiler/SymbolTable.h"
#include "tools/lsc/syntax/Diagnostics.h"

namespace lsc::compiler {

class ClassChecker {
 public:
  explicit ClassChecker(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  // Breaks inheritance cycles (reporting them) so that later walks of base chains end.
  void checkCycles(ClassSymbol* symbol);
  void checkClass(ClassSymbol* symbol);

 private:
  void checkOverride(ClassSymbol* symbol, Member* member);
  void checkInterface(ClassSymbol* symbol, ClassSymbol* implemented);
  [[nodiscard]] bool sameSignature(const Member& a, const Member& b) const;
  void error(const Member* member, const ClassSymbol* symbol, MessageId id,
             std::initializer_list<std::string_view> arguments = {});

  Diagnostics& diagnostics_;
};

}  // namespace lsc::compiler
