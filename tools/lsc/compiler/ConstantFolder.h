#pragma once

// Default values that a block can carry as constants: of optional parameters, and of
// slots (variables and constants of classes and scripts). A value is only written when the
// VM accepts it for the declared type (an int default must be an integral number in range,
// a class-typed default can only be null, and so on).

#include <optional>
#include <string>
#include <vector>

#include "tools/lsc/block/ConstantValue.h"
#include "tools/lsc/compiler/PoolNames.h"
#include "tools/lsc/compiler/Symbols.h"
#include "tools/lsc/syntax/Node.h"

namespace lsc::compiler {

class ConstantFolder {
 public:
  enum class Outcome { Folded, NotConstant, WrongType };

  // scriptDefinitions: the unit's script-level definitions, which a script constant's value may name.
  explicit ConstantFolder(PoolNames& names, const std::vector<Member*>* scriptDefinitions = nullptr)
      : names_(names), scriptDefinitions_(scriptDefinitions) {}

  // Folds `expression` into a pool constant for a slot or parameter of type `type`.
  [[nodiscard]] Outcome fold(const Node* expression, const TypeRef& type, block::ConstantValue& result);

  // The literal's number value when the expression is a (possibly negated) number literal.
  [[nodiscard]] static bool numberOf(const Node* expression, double& value);
  // A literal (number, string, Boolean or null): an operand whose evaluation has no effect.
  [[nodiscard]] static bool isLiteral(const Node* node);

  // A script-level constant whose initial value folds: its value goes into its trait, and its
  // script's initialiser stores nothing, so that compiled code may take the value as it is. Besides
  // literals, a value of numbers worked out by arithmetic and bitwise operators from literals and
  // from other script constants of the unit that fold so (`STATE_A | STATE_B`, `~FLAG`) folds too:
  // those constants hold their values from the start, so the operation gives the same number at
  // run time as here.
  [[nodiscard]] bool foldsScriptConstant(const Member& member, block::ConstantValue& result);
  // The number of a script constant whose value folds from other script constants (no literal alone):
  // the number its trait holds; none for any other.
  [[nodiscard]] std::optional<double> foldedScriptNumber(const Member& member);

 private:
  // The pool constant of number for a slot or parameter of type `type`.
  [[nodiscard]] Outcome foldNumber(double number, const TypeRef& type, block::ConstantValue& result);
  // The number an expression of a script constant's value gives, when it is worked out from
  // literals and folding script constants only (context: where the expression is written).
  [[nodiscard]] std::optional<double> scriptNumber(const Node* expression, const SourceContext* context, int depth);
  // The number a script constant named by an identifier in context holds from the start: the only
  // script definition of the unit by that name, a constant in one of the context's open namespaces
  // whose value folds for its type.
  [[nodiscard]] std::optional<double> namedConstantNumber(const std::string& name, const SourceContext* context,
                                                          int depth);

  PoolNames& names_;
  const std::vector<Member*>* scriptDefinitions_;
};

}  // namespace lsc::compiler
