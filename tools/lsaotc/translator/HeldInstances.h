#pragma once

// Instances kept off the heap. A register of a typed body that takes the result of a direct call of a
// small method that only makes a new instance from numbers (`return new Vec3(x - o.x, ...)`, of a
// class whose constructor only stores its Number parameters into its own Number slots), or of such a
// construction in the body itself, and that is read only by its Number fields or as an argument (the
// receiver included) of direct calls of small methods that only compute a Number from their arguments'
// Number fields, never leaves the body: no store, no unknown callee, no return, no capture can reach
// it. Such a register is "held": the maker's fields are computed into C++ doubles at its call, and
// each read and each reading call is worked out over those doubles. The instance is made only on the
// rare paths where its absence could be seen (MethodWriterHeldInstances.cpp): an observer of calls or
// objects, a null argument, a class not yet defined.
//
// The body's rules (findHeldRegisters): the maker's call is followed by the register's store (with a
// coercion the verifier proved redundant at most); every read of the register is one that the store
// reaches on every path from the body's entry, with no other store of the register since (across
// branches and loops), and there is no other instruction that names the register except other stores;
// a read is consumed in its own run of instructions (no branch, no branch target) either by the next
// instruction, a Number field read of a slot the constructor stores, or by a reading call, with
// nothing in between that reads or changes its operand-stack slot or stores the register. A body with
// handlers or debug records has none (a handler or a debugger reads registers in place).
//
// A maker's result that no register takes is held too when one reading call, or one call of a maker
// method, takes it straight from the operand stack in the same run (`origin.add(direction.scale(t))`).
// A maker call that takes held values and whose own result goes on is worked out inline as well: its
// fields are computed over theirs and its instance is made from them, without a call, or, when its
// result is held itself (`var normal:Vec3 = point.minus(center).unit()`), kept in that value's doubles. A reading or
// maker method's body may itself call reading methods and Math functions over Numbers, and a maker's
// may end by returning another maker's result (`return scale(1 / Math.sqrt(dot(this)))`).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsc/block/Block.h"

namespace lsaotc {

// A value an inlined callee takes for one of its parameters (0: the receiver).
struct InlinedArgument {
  enum class Kind : std::uint8_t { Number, Object, Held };
  Kind kind = Kind::Number;
  // Number: a double expression. Object: a vexcore::ScriptObject* expression, not null.
  std::string text;
  // Held: by slot offset, the double variable of each field.
  std::map<std::uint32_t, std::string> fields;
};

// What a maker method's call makes: the class (found as its body finds it: the global definition of
// className, whose slot classSlot holds the class, constructed by name constructName) and, by
// constructor parameter, the slot offset its value goes to and the value's expression.
struct MadeInstance {
  std::uint32_t className = 0;
  std::uint32_t constructName = 0;
  BoundSlot classSlot;
  std::vector<std::uint32_t> offsets;
  std::vector<std::string> values;
  // The constructor stores every slot's default itself (BoundConstruct::storesDefaultsFirst).
  bool storesDefaultsFirst = false;
};

// The Number a reading method computes from arguments, as C++; none when its body is not one, or
// reads a field of a held argument that the argument does not keep.
[[nodiscard]] std::optional<std::string> readerValue(const lsc::block::Block& block, const VerifiedBlock& types,
                                                     std::uint32_t method, const std::vector<InlinedArgument>& arguments);

// What a maker method makes from arguments; none when its body is not one.
[[nodiscard]] std::optional<MadeInstance> madeInstance(const lsc::block::Block& block, const VerifiedBlock& types,
                                                       std::uint32_t method, const std::vector<InlinedArgument>& arguments);

// A read of a held register (the get_local at code offset read; a temporary's has none): the field
// read that consumes it (consumer: the next instruction), or the reading or making call (consumer's
// code offset) that takes it in operand-stack slot `slot`.
struct HeldRead {
  std::uint32_t read = 0;
  std::uint32_t consumer = 0;
  int slot = 0;
  bool fieldRead = false;
};

struct HeldRegister {
  // The register; for a temporary (the maker's result taken from the operand stack, in stack slot
  // `slot`), a number past the body's registers that names its variables.
  int local = 0;
  bool temporary = false;
  int slot = 0;
  std::uint32_t makerCall = 0;             // the call of the maker method, or the construction
  // The maker is a constructprop of the body itself (`var v:Vec3 = new Vec3(...)`), of a class whose
  // constructor only stores its Number parameters: its receiver, the class's scope object, is kept for
  // the instance made on the rare path.
  bool constructs = false;
  std::vector<std::uint32_t> store;        // the coercion (if any) and the store after it (none: a temporary)
  std::vector<std::uint32_t> fieldOffsets;  // the slots the constructor stores, by its parameter
  std::uint32_t className = 0;              // as in MadeInstance (a maker method's)
  std::uint32_t constructName = 0;
  std::vector<HeldRead> reads;
};

// The held registers of a typed body (see above); blockTypes: the verifier's record of every method.
[[nodiscard]] std::vector<HeldRegister> findHeldRegisters(const lsc::block::Block& block, const VerifiedBlock& blockTypes,
                                                          const lsc::block::MethodBody& body, const StackLayout& layout,
                                                          const VerifiedMethod& types);

}  // namespace lsaotc
