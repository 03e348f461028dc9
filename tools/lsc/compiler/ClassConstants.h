#pragma once

// The class constants whose reads compile to their values: `C.K` pushes K's literal instead of
// looking C up and reading K on its class object, and so does `K` in the code of C or a subclass.
//
// K qualifies when it is a static constant of type int, uint, Number or Boolean whose initial value
// is a literal: its trait then holds that value from the class's creation, and no code ever stores
// another one (the class initialiser stores only what did not fold, and a store into a constant is
// a compile error). The lookup of C is what may run code: a script whose classes were not created
// yet runs when one of its definitions is first looked up. So a read through C's name also needs
// C's creation to run nothing a program could see: C's file, and the files of its bases and
// interfaces, hold only classes whose initialisers store nothing, functions, namespaces, imports
// and variables with literal values. Reading K without the lookup then gives the same value and
// skips only work that leaves no trace. A read by K's own name, in C's code, runs once C exists
// and needs no more. Inside `with` neither is folded: an object may have a property of the name.
//
// A call `C.m()` without arguments compiles to a value the same way when m is a static method of C
// without parameters whose whole body is `return LITERAL;` of its declared result type (int, uint,
// Number or Boolean), C's creation running nothing as above: a static method is a fixed trait of
// its class object (no subclass or store replaces it, whether the class is final or not), so the
// call always runs that body, which returns the literal and does nothing else.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include "tools/lsc/compiler/DeclarationCollector.h"
#include "tools/lsc/compiler/Symbols.h"

namespace lsc::compiler {

// A constant's value, in the form of its declared type.
struct FoldedConstant {
  enum class Form : std::uint8_t { Int, Uint, Number, Boolean } form = Form::Number;
  double value = 0;  // Boolean: 1 or 0
};

class ClassConstants {
 public:
  // units: every source file of the block, with their declarations and types resolved.
  explicit ClassConstants(const std::deque<SourceUnit>& units);

  // The value a read of static member `member` through its class's name compiles to, or null when
  // the read stays a lookup.
  [[nodiscard]] const FoldedConstant* find(const Member* member) const;
  // The value a read of static member `member` by its own name compiles to, in the code of its class
  // or a subclass (which runs only once the class exists, so no lookup can run code), or null.
  [[nodiscard]] const FoldedConstant* findInOwnClass(const Member* member) const;
  // The value a call without arguments of static method `method` through its class's name compiles
  // to, or null when the call stays a call.
  [[nodiscard]] const FoldedConstant* findResult(const Member* method) const;

 private:
  enum class State : std::uint8_t { Checking, Inert, Runs };

  // Whether running the file's script can be seen (each file is checked once; a file met again
  // while it is being checked counts as running code, so a cycle never folds).
  [[nodiscard]] bool initialisesInertly(const SourceUnit& unit);
  // Whether creating the class runs no code of the class: its body has no statements and every
  // static variable or constant with an initial value folds into its trait.
  [[nodiscard]] static bool classBodyInert(const ClassSymbol& symbol);
  // Whether a class that a class of the file names as base or interface is created without visible
  // work: Object, or a class of this block in the same file or in a file that initialises inertly.
  [[nodiscard]] bool ancestorInert(const SourceUnit& unit, const ClassSymbol* ancestor);
  // The literal value of a static constant of one of the four types, when its initial value folds.
  [[nodiscard]] static std::optional<FoldedConstant> literalOf(const Member& member);
  // The literal a static method without parameters returns, when its body is only that return.
  [[nodiscard]] static std::optional<FoldedConstant> literalResultOf(const Member& member);
  // A value that folds into the declared type, as one of the four types' literals.
  [[nodiscard]] static std::optional<FoldedConstant> literalOf(const Node* value, const TypeRef& type);

  std::map<const ClassSymbol*, const SourceUnit*> unitOf_;
  std::map<const SourceUnit*, State> states_;
  // The literal constants of every class of the block, and of those whose creation runs nothing.
  std::map<const Member*, FoldedConstant> constants_;
  std::map<const Member*, FoldedConstant> inertConstants_;
  // The results of the literal static methods of classes whose creation runs nothing.
  std::map<const Member*, FoldedConstant> inertResults_;
};

}  // namespace lsc::compiler
