#pragma once

// Copies of the dependency blocks' small methods in the translation of a block that calls them. A
// call of another block's method goes through the receiver's dispatch table to the callee's compiled
// code, whose frame, stack check and argument passing a compiled caller of its own block's method
// leaves to the C++ compiler to inline away. So the translator takes the callee's body from the
// dependency itself (typed by what the verifier proved of it where the block is loaded) and, when it
// is small (runs without a frame, or, of the engine's API block, is called in a loop and has little
// bytecode) and has no handlers, defines a copy of its functions in the caller's source, where the
// C++ compiler may inline it as it inlines a callee of the block's own (a small body that calls no
// other copy always is); the dependency's methods that the copies call are copied too, and called
// so. The copy runs on the dependency method's environment, so whatever it reaches of its block (its
// constants, its classes, the methods it calls, through their slots) it reaches as the method itself
// does. The block loaded at run time may not be the one translated against (a library loaded
// interpreted, or in another version), and a receiver of a later block's subclass may hold an
// override in that slot: the call runs the copy only after it has found that the slot holds exactly
// the method that was copied, of a compiled block with the same digest (vm/aot/AotTyped.h,
// holdsDependencyMethod), remembering the last table that did, and else calls what the slot holds.
// The engine's API block is built with the engine, which every host runs compiled from the bytes
// translated against: a call of its method that the slot holds whatever the receiver (of a final
// class) runs the copy at once.
// A call of a dependency's method that is not copied goes, under the same guard, straight to the
// method's linked entry in the dependency's own compiled code (LinkedCalls.h), passing the caller's
// core, instead of loading the slot's code and calling through that address. The caller's source
// declares the entry weak: an executable that links no compiled form of the dependency, or one that
// defines no such entry, leaves its address null, and the call goes through the slot.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/DependencyMethod.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsc/block/Block.h"

namespace lsaotc {

// A block loaded before the translated one: its parsed form, bytes and what the verifier proved of
// its small bodies.
struct DependencyBlock {
  const lsc::block::Block* block = nullptr;
  const std::vector<std::uint8_t>* bytes = nullptr;
  const VerifiedBlock* types = nullptr;
  bool engineBlock = false;  // the engine's API block
  std::string name;  // the C identifier of its compiled code (empty: its linked entries are not named)
};

// The copy of one dependency's method: its function's name, the C++ type of a pointer to it, and
// the text of its functions under their names.
struct DependencyCopy {
  std::string name;
  std::string functionType;
  bool frameless = false;  // its body runs without a frame of its own
  bool ofEngineBlock = false;  // a method of the engine's API block
  std::string declarations;
  std::string definitions;
  std::vector<DependencyMethod> callees;  // the other copies its functions call
};

// The linked entry of a dependency's method as a call names it: its qualified name (empty: none), and
// whether it takes the caller's core (LinkedCalls.h, linkedEntryText).
struct DependencyEntry {
  std::string name;
  bool takesCore = false;
};

class DependencyCopies {
 public:
  // The copies of the methods of the dependencies that the block's bound calls (types) reach and
  // whose bodies translate so; blockName names the translated block.
  DependencyCopies(const std::string& blockName, const VerifiedBlock& types, const std::vector<DependencyBlock>& dependencies);

  // The copy of a dependency's method, or null.
  [[nodiscard]] const DependencyCopy* find(DependencyMethod method) const;
  // Whether a call outside a loop of the block's own methods runs the copy of a method with a frame
  // of its own: only the copies' calls do (a copy runs where its caller is hot). Frameless copies,
  // small and inlined, run wherever they are called; the others would cost the build more than
  // they save where a call runs once.
  [[nodiscard]] bool runsFramedCopiesAnywhere() const { return translatingCopies_; }
  // The name of a dependency block's record (vm/aot/AotTyped.h, DependencyBlockRecord) in the
  // translated source.
  [[nodiscard]] static std::string recordName(std::int32_t block);
  // What a source whose functions call the given copies declares for them (the records of their
  // blocks, each once however many parts of a source need it, and their functions) and defines.
  [[nodiscard]] std::string declarations(const std::set<DependencyMethod>& called) const;
  [[nodiscard]] std::string definitions(const std::set<DependencyMethod>& called) const;
  // The linked entry of a dependency's method that a call whose callee has the function type given
  // may call, where the method has a body in a named dependency (else none).
  [[nodiscard]] DependencyEntry linkedEntry(DependencyMethod method, const std::string& functionType) const;
  // The weak declarations of the linked entries given, at file scope (outside the block's namespace),
  // and the records of their blocks, in the unnamed namespace.
  [[nodiscard]] std::string linkedEntryDeclarations(const std::set<DependencyMethod>& called) const;
  [[nodiscard]] std::string recordDeclarations(const std::set<DependencyMethod>& called) const;

 private:
  // The copies given and those they call, directly or not.
  [[nodiscard]] std::set<DependencyMethod> withCallees(const std::set<DependencyMethod>& called) const;

  std::string blockName_;
  bool translatingCopies_ = false;
  std::map<DependencyMethod, DependencyCopy> copies_;
  std::vector<std::string> digests_;  // by dependency: the digest's 20 bytes as C++ initialisers
  std::vector<DependencyBlock> dependencies_;
  std::set<DependencyMethod> linkable_;  // the methods called whose linked entries the dependencies define
};

}  // namespace lsaotc
