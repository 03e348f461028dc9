#pragma once

// Default values that a block can carry as constants: of optional parameters, and of
// slots (variables and constants of classes and scripts). A value is only written when the
// VM accepts it for the declared type (an int default must be an integral number in range,
// a class-typed default can only be null, and so on).

#include <string>

#include "tools/lsc/block/ConstantValue.h"
#include "tools/lsc/compiler/PoolNames.h"
#include "tools/lsc/compiler/Symbols.h"
#include "tools/lsc/syntax/Node.h"

namespace lsc::compiler {

class ConstantFolder {
 public:
  enum class Outcome { Folded, NotConstant, WrongType };

  explicit ConstantFolder(PoolNames& names) : names_(names) {}

  // Folds `expression` into a pool constant for a slot or parameter of type `type`.
  [[nodiscard]] Outcome fold(const Node* expression, const TypeRef& type, block::ConstantValue& result);

  // The literal's number value when the expression is a (possibly negated) number literal.
  [[nodiscard]] static bool numberOf(const Node* expression, double& value);

  // A script-level constant whose initial value folds: its value goes into its trait, and its
  // script's initialiser stores nothing, so that compiled code may take the value as it is.
  [[nodiscard]] bool foldsScriptConstant(const Member& member, block::ConstantValue& result);

 private:
  PoolNames& names_;
};

}  // namespace lsc::compiler
