#include "tools/lsaotc/translator/HeldInstances.h"

#include <algorithm>
#include <set>

#include "tools/lsaotc/translator/MethodWriter.h"
#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

using lsc::block::Instruction;
using vexcore::Opcode;

namespace {

// The most bytecode of a maker or reading method worked out inline: a few field reads and operators.
constexpr std::size_t kMostInlinedBytes = 64;

// The deepest nesting of inlined bodies (a small method that calls small methods).
constexpr int kMostInlinedDepth = 4;

// A value on an inlined body's operand stack: a parameter as given, a Number expression, the class
// found by name (the definition's name index in `name`), or a value read from one (the Math class).
struct StackValue {
  enum class Kind : std::uint8_t { Argument, Number, Class, Definition };
  Kind kind = Kind::Number;
  const InlinedArgument* argument = nullptr;
  std::string number;
  std::uint32_t name = 0;
};

// The verified, straight-line instructions of a small method of the block; none for any other.
struct InlinedBody {
  StackLayout layout;
  const VerifiedMethod* types = nullptr;
};

[[nodiscard]] std::optional<InlinedBody> inlinedBody(const lsc::block::Block& block, const VerifiedBlock& types,
                                                     std::uint32_t method) {
  const auto verified = types.find(method);
  if (verified == types.end()) return std::nullopt;
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method != method) continue;
    if (!body.handlers.empty() || body.code.size() > kMostInlinedBytes) return std::nullopt;
    std::string failure;
    std::optional<StackLayout> layout = layOut(block, body, failure);
    if (!layout) return std::nullopt;
    for (const LaidOutInstruction& entry : layout->instructions) {
      if (!entry.reached || entry.branchTarget || verified->second.instructions.count(entry.instruction.offset) == 0) {
        return std::nullopt;
      }
    }
    return InlinedBody{std::move(*layout), &verified->second};
  }
  return std::nullopt;
}

// A direct call of the block's method that no subclass may override, with its callee's index.
[[nodiscard]] std::optional<std::uint32_t> directCallee(const lsc::block::Block& block, const Instruction& in,
                                                        const VerifiedInstruction& v) {
  if (in.opcode != Opcode::CallProperty || !v.hasCall || v.callsSlotValue || v.call.interfaceCall ||
      !v.call.direct || v.call.calleeMethod < 0 || (v.call.calleeOverridden && !v.call.exactCallee) ||
      v.call.argc != static_cast<std::uint32_t>(in.operands[1]) || runtimeParts(block, in) != 0) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(v.call.calleeMethod);
}

// A Number slot read at its offset, bound by the verifier.
[[nodiscard]] bool readsNumberSlot(const lsc::block::Block& block, const Instruction& in, const VerifiedInstruction& v) {
  return in.opcode == Opcode::GetProperty && v.hasSlot && !v.hasCall && !v.callsSlotValue && v.slot.hasOffset &&
         v.slot.form == TypedForm::Number && !v.slot.fixed && runtimeParts(block, in) == 0;
}

// The C++ of an arithmetic instruction over Number expressions; none for any other instruction.
[[nodiscard]] std::optional<std::string> operatorText(Opcode opcode) {
  switch (opcode) {
    case Opcode::Add: return " + ";
    case Opcode::Subtract: return " - ";
    case Opcode::Multiply: return " * ";
    case Opcode::Divide: return " / ";
    default: return std::nullopt;
  }
}

std::optional<std::string> readerValueAt(const lsc::block::Block& block, const VerifiedBlock& types, std::uint32_t method,
                                         const std::vector<InlinedArgument>& arguments, int depth);
std::optional<MadeInstance> madeInstanceAt(const lsc::block::Block& block, const VerifiedBlock& types, std::uint32_t method,
                                           const std::vector<InlinedArgument>& arguments, int depth);

// A stack value as a Number expression (a Number argument counts as one); none for any other.
[[nodiscard]] std::optional<std::string> numberText(const StackValue& value) {
  if (value.kind == StackValue::Kind::Number) return value.number;
  if (value.kind == StackValue::Kind::Argument && value.argument->kind == InlinedArgument::Kind::Number) {
    return value.argument->text;
  }
  return std::nullopt;
}

// The arguments of a call inside an inlined body, from the top argc + 1 values of stack; none when
// one is not a parameter or a Number.
[[nodiscard]] std::optional<std::vector<InlinedArgument>> innerArguments(const std::vector<StackValue>& stack, std::size_t argc) {
  if (stack.size() < argc + 1) return std::nullopt;
  std::vector<InlinedArgument> arguments;
  for (std::size_t k = stack.size() - argc - 1; k < stack.size(); ++k) {
    if (stack[k].kind == StackValue::Kind::Argument) {
      arguments.push_back(*stack[k].argument);
    } else if (stack[k].kind == StackValue::Kind::Number) {
      arguments.push_back({InlinedArgument::Kind::Number, stack[k].number, {}});
    } else {
      return std::nullopt;
    }
  }
  return arguments;
}

// Runs an inlined body over arguments up to its last instruction (a returnvalue or the constructprop
// before it), leaving the values in stack; the last instruction in `last`. False when an instruction
// is not one of the few the inline form takes.
bool evaluate(const lsc::block::Block& block, const VerifiedBlock& types, const InlinedBody& inlined,
              const std::vector<InlinedArgument>& arguments, int depth, std::vector<StackValue>& stack,
              const LaidOutInstruction*& last) {
  const auto& instructions = inlined.layout.instructions;
  for (std::size_t i = 0; i < instructions.size(); ++i) {
    const Instruction& in = instructions[i].instruction;
    const VerifiedInstruction& v = inlined.types->instructions.at(in.offset);
    last = &instructions[i];
    if (in.opcode == Opcode::ReturnValue || in.opcode == Opcode::ConstructProp) return true;
    const int local = localRead(in);
    if (local >= 0) {
      if (local >= static_cast<int>(arguments.size())) return false;
      stack.push_back({StackValue::Kind::Argument, &arguments[static_cast<std::size_t>(local)], "", 0});
      continue;
    }
    switch (in.opcode) {
      case Opcode::Nop:
      case Opcode::Label:
        continue;
      case Opcode::PushScope:
        // The receiver as the body's scope: only names would see it, and the body looks none up.
        if (stack.empty() || stack.back().kind != StackValue::Kind::Argument || i != 1) return false;
        stack.pop_back();
        continue;
      case Opcode::PushByte:
        stack.push_back({StackValue::Kind::Number, nullptr,
                         "double(" + std::to_string(static_cast<std::int8_t>(in.operands[0])) + ")", 0});
        continue;
      case Opcode::FindPropStrict:
        if (!v.hasScope || v.scope.opcode != Opcode::FindDef) return false;
        stack.push_back({StackValue::Kind::Class, nullptr, "", static_cast<std::uint32_t>(in.operands[0])});
        continue;
      case Opcode::GetLex:
        // A value of a global definition (the Math class): only a Math call may take it.
        if (!v.hasScope || v.scope.opcode != Opcode::FindDef || !v.hasSlot || v.hasCall) return false;
        stack.push_back({StackValue::Kind::Definition, nullptr, "", 0});
        continue;
      case Opcode::CallProperty: {
        const auto argc = static_cast<std::size_t>(in.operands[1]);
        if (v.hasCall && v.call.mathCall != MathCall::None && v.call.argc == argc && stack.size() >= argc + 1 &&
            stack[stack.size() - argc - 1].kind == StackValue::Kind::Definition && runtimeParts(block, in) == 0) {
          // A Math function from Numbers to a Number, as compiled code calls it.
          const char* function = "";
          switch (v.call.mathCall) {
#define LSAOTC_MATH_CALL(kind, handler, arity, name, result, parameter) \
            case MathCall::kind:                                          \
              if (TypedForm::result != TypedForm::Number) return false;   \
              if (TypedForm::parameter != TypedForm::Number) return false; \
              function = #name;                                           \
              break;
#include "tools/lsaotc/translator/MathCalls.def"
#undef LSAOTC_MATH_CALL
            case MathCall::None: return false;
          }
          std::string text = std::string("vexcore::MathFunctions::") + function + "(";
          for (std::size_t k = stack.size() - argc; k < stack.size(); ++k) {
            const std::optional<std::string> operand = numberText(stack[k]);
            if (!operand) return false;
            text += (k > stack.size() - argc ? ", " : "") + *operand;
          }
          stack.resize(stack.size() - argc - 1);
          stack.push_back({StackValue::Kind::Number, nullptr, text + ")", 0});
          continue;
        }
        // A call of a small method: a reading one computes its Number here; a making one ends the body
        // when its result is the body's.
        const std::optional<std::uint32_t> callee = directCallee(block, in, v);
        const std::optional<std::vector<InlinedArgument>> inner = innerArguments(stack, argc);
        if (!callee || !inner || depth >= kMostInlinedDepth) return false;
        if (const std::optional<std::string> value = readerValueAt(block, types, *callee, *inner, depth + 1)) {
          stack.resize(stack.size() - argc - 1);
          stack.push_back({StackValue::Kind::Number, nullptr, "(" + *value + ")", 0});
          continue;
        }
        return i + 2 == instructions.size() && instructions[i + 1].instruction.opcode == Opcode::ReturnValue;
      }
      case Opcode::GetProperty: {
        if (!stack.empty() && stack.back().kind == StackValue::Kind::Class && v.hasSlot && !v.hasCall &&
            runtimeParts(block, in) == 0) {
          // A value of a global definition (the Math class): only a Math call may take it.
          stack.back().kind = StackValue::Kind::Definition;
          continue;
        }
        if (stack.empty() || stack.back().kind != StackValue::Kind::Argument || !readsNumberSlot(block, in, v)) return false;
        const InlinedArgument& object = *stack.back().argument;
        std::string field;
        if (object.kind == InlinedArgument::Kind::Object) {
          field = "vexcore::aot::typed::readNumberField(" + object.text + ", " + std::to_string(v.slot.offset) + ")";
        } else if (object.kind == InlinedArgument::Kind::Held) {
          const auto found = object.fields.find(v.slot.offset);
          if (found == object.fields.end()) return false;
          field = found->second;
        } else {
          return false;
        }
        stack.back() = {StackValue::Kind::Number, nullptr, field, 0};
        continue;
      }
      case Opcode::CoerceD:
      case Opcode::ConvertD:
        break;
      case Opcode::Negate:
        if (stack.empty()) return false;
        break;
      default:
        if (!operatorText(in.opcode) || stack.size() < 2) return false;
        break;
    }
    // Number operators: every operand a Number expression (a Number argument counts as one).
    const std::optional<std::string> right = numberText(stack.back());
    if (!right) return false;
    if (in.opcode == Opcode::CoerceD || in.opcode == Opcode::ConvertD) {
      stack.back() = {StackValue::Kind::Number, nullptr, *right, 0};
      continue;
    }
    if (in.opcode == Opcode::Negate) {
      stack.back() = {StackValue::Kind::Number, nullptr, "(-" + *right + ")", 0};
      continue;
    }
    stack.pop_back();
    const std::optional<std::string> left = numberText(stack.back());
    if (!left) return false;
    stack.back() = {StackValue::Kind::Number, nullptr, "(" + *left + *operatorText(in.opcode) + *right + ")", 0};
  }
  return false;
}

// The slot offsets a constructor stores its parameters into, by parameter: its body calls Object's
// constructor, then stores each Number parameter once into a Number slot of its own at its offset, and
// does nothing else. None for any other constructor.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> constructorStores(const lsc::block::Block& block,
                                                                          const VerifiedBlock& types,
                                                                          const BoundCall& constructor) {
  if (constructor.calleeMethod < 0 || !constructor.direct) return std::nullopt;
  const std::optional<InlinedBody> inlined = inlinedBody(block, types, static_cast<std::uint32_t>(constructor.calleeMethod));
  if (!inlined) return std::nullopt;
  const auto& instructions = inlined->layout.instructions;
  const auto at = [&](std::size_t i) -> const Instruction& { return instructions[i].instruction; };
  const std::size_t argc = constructor.argc;
  if (instructions.size() != 5 + 3 * argc || localRead(at(0)) != 0 || at(1).opcode != Opcode::PushScope ||
      localRead(at(2)) != 0 || at(3).opcode != Opcode::ConstructSuper || at(3).operands[0] != 0 ||
      !inlined->types->instructions.at(at(3).offset).constructsObjectBase ||
      at(instructions.size() - 1).opcode != Opcode::ReturnVoid) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> offsets(argc, 0);
  std::vector<bool> stored(argc, false);
  std::set<std::uint32_t> slots;
  for (std::size_t k = 0; k < argc; ++k) {
    const Instruction& store = at(6 + 3 * k);
    const VerifiedInstruction& v = inlined->types->instructions.at(store.offset);
    const int parameter = localRead(at(5 + 3 * k));
    if (localRead(at(4 + 3 * k)) != 0 || parameter < 1 || parameter > static_cast<int>(argc) ||
        (store.opcode != Opcode::SetProperty && store.opcode != Opcode::InitProperty) || !v.hasSlot || v.hasCall ||
        !v.slot.hasOffset || v.slot.form != TypedForm::Number || runtimeParts(block, store) != 0 ||
        constructor.params.size() < argc || constructor.params[static_cast<std::size_t>(parameter - 1)] != TypedForm::Number) {
      return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(parameter - 1);
    if (stored[index] || !slots.insert(v.slot.offset).second) return std::nullopt;
    stored[index] = true;
    offsets[index] = v.slot.offset;
  }
  return offsets;
}

std::optional<std::string> readerValueAt(const lsc::block::Block& block, const VerifiedBlock& types, std::uint32_t method,
                                         const std::vector<InlinedArgument>& arguments, int depth) {
  const std::optional<InlinedBody> inlined = inlinedBody(block, types, method);
  if (!inlined) return std::nullopt;
  std::vector<StackValue> stack;
  const LaidOutInstruction* last = nullptr;
  if (!evaluate(block, types, *inlined, arguments, depth, stack, last) || last->instruction.opcode != Opcode::ReturnValue ||
      stack.size() != 1 || stack.back().kind != StackValue::Kind::Number) {
    return std::nullopt;
  }
  return stack.back().number;
}

std::optional<MadeInstance> madeInstanceAt(const lsc::block::Block& block, const VerifiedBlock& types, std::uint32_t method,
                                           const std::vector<InlinedArgument>& arguments, int depth) {
  const std::optional<InlinedBody> inlined = inlinedBody(block, types, method);
  if (!inlined) return std::nullopt;
  std::vector<StackValue> stack;
  const LaidOutInstruction* last = nullptr;
  if (!evaluate(block, types, *inlined, arguments, depth, stack, last)) return std::nullopt;
  if (last->instruction.opcode == Opcode::CallProperty) {
    // The result of a making call (`return scale(1 / length)`): what that maker makes.
    const Instruction& in = last->instruction;
    const std::optional<std::vector<InlinedArgument>> inner = innerArguments(stack, static_cast<std::size_t>(in.operands[1]));
    const std::optional<std::uint32_t> callee = directCallee(block, in, inlined->types->instructions.at(in.offset));
    if (!inner || !callee || stack.size() != inner->size()) return std::nullopt;
    return madeInstanceAt(block, types, *callee, *inner, depth + 1);
  }
  if (last->instruction.opcode != Opcode::ConstructProp) return std::nullopt;
  // The instance is the result: the constructprop is the body's last instruction but its return.
  const auto& instructions = inlined->layout.instructions;
  if (last != &instructions[instructions.size() - 2] || instructions.back().instruction.opcode != Opcode::ReturnValue) {
    return std::nullopt;
  }
  const Instruction& construct = last->instruction;
  const VerifiedInstruction& v = inlined->types->instructions.at(construct.offset);
  const auto argc = static_cast<std::size_t>(construct.operands[1]);
  if (!v.hasConstruct || v.construct.constructor.argc != argc || stack.size() != argc + 1 ||
      stack.front().kind != StackValue::Kind::Class || runtimeParts(block, construct) != 0) {
    return std::nullopt;
  }
  const std::optional<std::vector<std::uint32_t>> offsets = constructorStores(block, types, v.construct.constructor);
  if (!offsets) return std::nullopt;
  MadeInstance made;
  made.className = stack.front().name;
  made.constructName = static_cast<std::uint32_t>(construct.operands[0]);
  made.classSlot = v.construct.classSlot;
  made.offsets = *offsets;
  made.storesDefaultsFirst = v.construct.storesDefaultsFirst;
  for (std::size_t k = 1; k < stack.size(); ++k) {
    std::optional<std::string> value = numberText(stack[k]);
    if (!value) return std::nullopt;
    made.values.push_back(std::move(*value));
  }
  return made;
}

}  // namespace

std::optional<std::string> readerValue(const lsc::block::Block& block, const VerifiedBlock& types, std::uint32_t method,
                                       const std::vector<InlinedArgument>& arguments) {
  return readerValueAt(block, types, method, arguments, 0);
}

std::optional<MadeInstance> madeInstance(const lsc::block::Block& block, const VerifiedBlock& types, std::uint32_t method,
                                         const std::vector<InlinedArgument>& arguments) {
  return madeInstanceAt(block, types, method, arguments, 0);
}

namespace {


// The arguments of the call at layout entry as its slots hold them: Number values, objects, and the
// held values of the slots given (by slot, the fields). Their texts stand in for the real ones: here
// only whether the callee's inline form takes them matters.
[[nodiscard]] std::optional<std::vector<InlinedArgument>> callArguments(
    const LaidOutInstruction& entry, const VerifiedInstruction& v, int localCount,
    const std::map<int, std::map<std::uint32_t, std::string>>& heldSlots) {
  const int d = entry.stackDepth;
  const int b = d - 1 - static_cast<int>(v.call.argc);
  std::vector<InlinedArgument> arguments;
  for (int i = b; i < d; ++i) {
    InlinedArgument argument;
    // A parameter takes its argument as it is: a Number as a Number, an object as an object (a
    // conversion on the way, such as a Number to an int parameter, leaves the call alone).
    // An int or uint becomes a Number exactly, as the call converts it.
    const TypedForm parameter = i == b ? TypedForm::Atom : v.call.params.at(static_cast<std::size_t>(i - b - 1));
    const TypedForm given = v.before.stack(i, localCount);
    const TypedForm form = heldSlots.count(i) != 0 ? TypedForm::Atom : isNumeric(given) ? TypedForm::Number : given;
    if (parameter != form) return std::nullopt;
    if (const auto held = heldSlots.find(i); held != heldSlots.end()) {
      argument.kind = InlinedArgument::Kind::Held;
      argument.fields = held->second;
    } else if (form == TypedForm::Number) {
      argument.kind = InlinedArgument::Kind::Number;
      argument.text = "a";
    } else if (v.before.stack(i, localCount) == TypedForm::Atom) {
      argument.kind = InlinedArgument::Kind::Object;
      argument.text = "o";
    } else {
      return std::nullopt;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

// The slot offsets, by constructor parameter, of a constructprop of the body itself whose class's
// constructor only stores its Number parameters (constructorStores) and that passes each a Number as
// it is; none for any other instruction.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> constructedFields(const lsc::block::Block& block,
                                                                         const VerifiedBlock& types,
                                                                         const LaidOutInstruction& entry,
                                                                         const VerifiedInstruction& v, int localCount) {
  const Instruction& in = entry.instruction;
  if (in.opcode != Opcode::ConstructProp || !v.hasConstruct || runtimeParts(block, in) != 0) return std::nullopt;
  const BoundCall& constructor = v.construct.constructor;
  const int argc = static_cast<int>(in.operands[1]);
  const int b = entry.stackDepth - 1 - argc;
  if (b < 0 || constructor.argc != static_cast<std::uint32_t>(argc) || v.before.stack(b, localCount) != TypedForm::Atom ||
      v.after.stack(b, localCount) != TypedForm::Atom) {
    return std::nullopt;
  }
  for (int i = b + 1; i <= b + argc; ++i) {
    if (!isNumeric(v.before.stack(i, localCount))) return std::nullopt;
  }
  return constructorStores(block, types, constructor);
}

// Whether, before each instruction, the register holds on every path the value that the store at
// index `store` wrote (and no other store wrote since): the stores' must-reach over the body's
// branches, from an entry where it holds nothing.
[[nodiscard]] std::vector<bool> storeReaches(const StackLayout& layout, std::size_t store, int local) {
  const auto& entries = layout.instructions;
  std::vector<bool> reaches(entries.size(), true);
  if (!entries.empty()) reaches[0] = false;
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (!entries[k].reached) continue;
      const bool after = k == store || (localWrite(entries[k].instruction) != local && reaches[k]);
      const auto meet = [&](std::size_t next) {
        if (next < entries.size() && reaches[next] && !after) {
          reaches[next] = false;
          changed = true;
        }
      };
      if (fallsThrough(entries[k].instruction.opcode)) meet(k + 1);
      for (const std::uint32_t target : branchTargets(entries[k].instruction)) {
        meet(static_cast<std::size_t>(layout.indexAt(target)));
      }
    }
  }
  return reaches;
}

}  // namespace

std::vector<HeldRegister> findHeldRegisters(const lsc::block::Block& block, const VerifiedBlock& blockTypes,
                                            const lsc::block::MethodBody& body, const StackLayout& layout,
                                            const VerifiedMethod& types) {
  std::vector<HeldRegister> found;
  if (!body.handlers.empty()) return found;
  const auto& entries = layout.instructions;
  const auto verified = [&](std::size_t i) -> const VerifiedInstruction* {
    const auto it = types.instructions.find(entries[i].instruction.offset);
    return it != types.instructions.end() && it->second.hasAfter && entries[i].reached ? &it->second : nullptr;
  };
  // The end of the run from index start: no branch target, and it ends after the first instruction
  // that may not go on to the next.
  const auto runEnd = [&](std::size_t start) {
    std::size_t end = start;
    while (end < entries.size() && !entries[end].branchTarget && verified(end) != nullptr) {
      const Opcode opcode = entries[end].instruction.opcode;
      ++end;
      if (!fallsThrough(opcode) || !branchTargets(entries[end - 1].instruction).empty()) break;
    }
    return end;
  };
  // The index of the direct call before end that takes operand-stack slot `slot`, left by the
  // instruction at index k, with nothing in between that reads or changes the slot, and that leaves
  // a Number (a reading call) or an object (a making call) in its receiver's slot; none for any other.
  const auto takingCall = [&](std::size_t k, int slot, std::size_t end) -> std::optional<std::size_t> {
    std::size_t c = k + 1;
    for (; c < end && c + 1 < entries.size(); ++c) {
      const LaidOutInstruction& between = entries[c];
      if (between.stackDepth < slot + 1 || between.instruction.opcode == Opcode::Dup ||
          unchangedStackSlots(between, entries[c + 1].stackDepth) < slot + 1) {
        break;
      }
    }
    const VerifiedInstruction* consumer = c < end ? verified(c) : nullptr;
    if (consumer == nullptr || !directCallee(block, entries[c].instruction, *consumer)) return std::nullopt;
    const int b = entries[c].stackDepth - 1 - static_cast<int>(consumer->call.argc);
    const TypedForm result = consumer->after.stack(b, types.localCount);
    const bool reads = consumer->call.resultForm == TypedForm::Number && result == TypedForm::Number;
    if (slot < b || (!reads && result != TypedForm::Atom)) return std::nullopt;
    return c;
  };
  // By the code offset of a call that takes held values: the stack slots of those accepted so far,
  // with their fields.
  std::map<std::uint32_t, std::map<int, std::map<std::uint32_t, std::string>>> takenSlots;
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const VerifiedInstruction* call = verified(i);
    if (call == nullptr) continue;
    // The maker: a call of a maker method (one that takes held values too, whose fields it then
    // computes over theirs), or a construction of the body's own.
    HeldRegister held;
    held.makerCall = entries[i].instruction.offset;
    int resultSlot = 0;
    if (const std::optional<std::uint32_t> maker = directCallee(block, entries[i].instruction, *call)) {
      const std::optional<std::vector<InlinedArgument>> makerArguments =
          callArguments(entries[i], *call, types.localCount, {});
      if (!makerArguments) continue;
      const std::optional<MadeInstance> made = madeInstance(block, blockTypes, *maker, *makerArguments);
      resultSlot = entries[i].stackDepth - 1 - static_cast<int>(call->call.argc);
      if (!made || call->after.stack(resultSlot, types.localCount) != TypedForm::Atom) continue;
      held.fieldOffsets = made->offsets;
      held.className = made->className;
      held.constructName = made->constructName;
    } else if (const std::optional<std::vector<std::uint32_t>> constructed =
                   constructedFields(block, blockTypes, entries[i], *call, types.localCount)) {
      held.constructs = true;
      held.fieldOffsets = *constructed;
      held.constructName = static_cast<std::uint32_t>(entries[i].instruction.operands[0]);
      resultSlot = entries[i].stackDepth - 1 - static_cast<int>(entries[i].instruction.operands[1]);
    } else {
      continue;
    }
    std::map<std::uint32_t, std::string> fields;
    for (std::uint32_t offset : held.fieldOffsets) fields[offset] = "h";
    // The store into the register, after a coercion that keeps the value at most.
    std::size_t s = i + 1;
    if (entries[s].instruction.opcode == Opcode::Coerce) {
      const VerifiedInstruction* coerce = verified(s);
      if (coerce == nullptr || !coerce->coerceKeepsValue || entries[s].branchTarget) continue;
      held.store.push_back(entries[s].instruction.offset);
      ++s;
    }
    held.local = s < entries.size() && !entries[s].branchTarget && verified(s) != nullptr
                     ? localWrite(entries[s].instruction)
                     : -1;
    if (held.local < 0) {
      // No register takes it: a temporary, when one call takes it from its slot in the run.
      const std::optional<std::size_t> c = held.store.empty() ? takingCall(i, resultSlot, runEnd(i + 1)) : std::nullopt;
      if (!c) continue;
      held.temporary = true;
      held.slot = resultSlot;
      held.local = types.localCount + static_cast<int>(found.size());
      held.reads.push_back({0, entries[*c].instruction.offset, resultSlot, false});
    } else {
      held.store.push_back(entries[s].instruction.offset);
    }
    // Every instruction that names the register: other stores anywhere, reads only where the store's
    // value reaches on every path, each consumed in its own run with no store in between.
    const std::vector<bool> reaches = held.temporary ? std::vector<bool>{} : storeReaches(layout, s, held.local);
    const auto storesBetween = [&](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k <= last; ++k) {
        if (localWrite(entries[k].instruction) == held.local) return true;
      }
      return false;
    };
    bool holds = true;
    for (std::size_t k = 0; k < entries.size() && holds && !held.temporary; ++k) {
      if (k == s) continue;
      bool names = false;
      forEachRegisterOperand(entries[k].instruction, [&](int r) { names = names || r == held.local; });
      const bool reads = localRead(entries[k].instruction) == held.local;
      const bool writes = localWrite(entries[k].instruction) == held.local;
      if (!names && !reads && !writes) continue;
      if (writes) continue;
      if (!reads || !entries[k].reached || !reaches[k] || verified(k) == nullptr) {
        holds = false;
        continue;
      }
      // The read's slot is consumed by a field read next, or by a reading or making call.
      const std::size_t end = runEnd(k + 1);
      const int slot = entries[k].stackDepth;
      const VerifiedInstruction* next = verified(k + 1);
      if (next != nullptr && k + 1 < end && readsNumberSlot(block, entries[k + 1].instruction, *next) &&
          fields.count(next->slot.offset) != 0) {
        held.reads.push_back({entries[k].instruction.offset, entries[k + 1].instruction.offset, slot, true});
        continue;
      }
      const std::optional<std::size_t> c = takingCall(k, slot, end);
      if (!c || storesBetween(k, *c)) {
        holds = false;
        continue;
      }
      held.reads.push_back({entries[k].instruction.offset, entries[*c].instruction.offset, slot, false});
    }
    if (!holds || held.reads.empty()) continue;
    // Each call that takes held values computes its Number, or its instance's fields, over the held
    // fields, and those of the values held before that it takes too.
    for (const HeldRead& read : held.reads) {
      if (read.fieldRead) continue;
      const std::size_t c = static_cast<std::size_t>(layout.indexAt(read.consumer));
      std::map<int, std::map<std::uint32_t, std::string>> heldSlots;
      if (const auto taken = takenSlots.find(read.consumer); taken != takenSlots.end()) heldSlots = taken->second;
      for (const HeldRead& other : held.reads) {
        if (other.consumer == read.consumer && !other.fieldRead) heldSlots[other.slot] = fields;
      }
      const VerifiedInstruction& consumer = *verified(c);
      const std::optional<std::vector<InlinedArgument>> arguments =
          callArguments(entries[c], consumer, types.localCount, heldSlots);
      const auto callee = static_cast<std::uint32_t>(consumer.call.calleeMethod);
      const bool reads =
          consumer.after.stack(entries[c].stackDepth - 1 - static_cast<int>(consumer.call.argc), types.localCount) ==
          TypedForm::Number;
      if (!arguments || (reads ? !readerValue(block, blockTypes, callee, *arguments)
                               : !madeInstance(block, blockTypes, callee, *arguments))) {
        holds = false;
      }
    }
    if (!holds) continue;
    for (const HeldRead& read : held.reads) {
      if (!read.fieldRead) takenSlots[read.consumer][read.slot] = fields;
    }
    found.push_back(std::move(held));
  }
  return found;
}

}  // namespace lsaotc
