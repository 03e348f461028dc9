#pragma once

// Work lists: vectors a method makes, fills and drains within one call. A register of a typed body
// that takes `new Vector.<T>()` of an object vector class (the applytype and the construct, then the
// register's store after a coercion at most) is a work list when every instruction that names it
// is one of:
// - that store, or a store of null (`var todo:Vector.<T>` before its first value);
// - a read consumed in its own run of instructions (no branch, no branch target, nothing in between
//   that copies or changes its operand-stack slot) as the vector of a push, a shift, a length read,
//   or an element read or write, never as the value pushed or stored;
// - a read consumed as an argument of a call of methods of the block that keep nothing of that
//   parameter: every method the call's slot may hold (the receiver's declared class final, or every
//   override known), each one's body using the parameter only in the ways above (or passing it on to
//   such a parameter in turn), never storing into its register.
// No store into an object, no return, no capture (a closure's variables live in its activation's
// slots, not in registers), no other register, no unknown callee reaches such a vector: each call
// of the method drops it on exit, so that its storage may serve the next call
// (vm/aot/AotWorkLists.h). A body with handlers or debug records has none, nor does a method with a
// rest parameter or `arguments` keep nothing of its parameters (a debugger may set registers, the
// arguments object holds the parameters).

#include <cstdint>
#include <vector>

#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsc/block/Block.h"

namespace lsaotc {

// The work lists of a typed body, at most vexcore::kWorkLists of them, in code order: the code
// offsets of their sites' applytypes; blockTypes: the verifier's record of every method of the block
// (for the callees').
[[nodiscard]] std::vector<std::uint32_t> findWorkLists(const lsc::block::Block& block, const VerifiedBlock& blockTypes,
                                                     const lsc::block::MethodBody& body, const StackLayout& layout,
                                                     const VerifiedMethod& types);

}  // namespace lsaotc
