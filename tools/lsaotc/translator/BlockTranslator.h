#pragma once

// A whole bytecode block to one C++ source: a function per method body (MethodTranslator), one
// thunk per distinct native signature, and the block's CompiledBlockRecord with its embedded bytes,
// SHA-1 digest and method table, reached through `vexcore::aot::compiledBlock_<name>()`. A body the
// translator cannot take keeps a 0 in the method table and runs on the interpreter.
//
// A large block may be written as several sources that compile in parallel: the method functions
// are spread over them in block order, by the size of their bytecode. The first source keeps the
// thunks, the bytes and the record; each other one defines its functions and a function that writes
// their addresses into the method table, which the first calls before the block is first used. A
// function calls another by name within its own source; a call that reaches exactly a method of
// another source goes to that method's linked entry, or, when the method is small and runs without a
// frame, to a copy of its functions in the caller's source (LinkedCalls.h). Every other function
// stays local to its source.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/DependencyCopies.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsc/block/Block.h"

namespace lsaotc {

struct BlockTranslation {
  std::string source;
  // With options.parts > 1: the sources of the other parts, the second first.
  std::vector<std::string> partSources;
  int compiledMethods = 0;
  int typedMethods = 0;  // of those, the ones in the typed form
  // "method N: reason" for every body left to the interpreter.
  std::vector<std::string> skipped;
};

struct BlockTranslatorOptions {
  std::string name;  // a C identifier
  // The symbol of the block's native glue descriptor (`vexcore::glue::NAMEGlue`), when it has one.
  std::string glueName;
  // What the VM's verifier proved of the block's methods (null: every method in the simple form).
  const VerifiedBlock* types = nullptr;
  // How many sources to write the block as (1: one, source alone).
  int parts = 1;
  // The blocks loaded before this one (after the builtin block), in order, whose small methods its
  // calls may run as copies (DependencyCopies.h).
  std::vector<DependencyBlock> dependencies = {};
  // Whether blocks loaded later may build on this one: each method with a body of its own (not inlined
  // into callers) then has a linked entry, which their compiled calls reach directly (DependencyCopies.h).
  bool exportsLinkedEntries = false;
};

[[nodiscard]] BlockTranslation translateBlock(const lsc::block::Block& block, const std::vector<std::uint8_t>& bytes,
                                              const BlockTranslatorOptions& options);

// Block offsets of the type-name field of each handler of body (found by the body's code and
// handler bytes, which identify it in the block).
[[nodiscard]] std::vector<std::uint32_t> handlerTypePositions(const lsc::block::MethodBody& body,
                                                              const std::vector<std::uint8_t>& bytes);

}  // namespace lsaotc
