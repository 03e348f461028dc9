// The held form of a typed body's held registers (HeldInstances.h): the maker's fields in doubles,
// its reads and reading calls worked out over them, and the instance made only where its absence
// could be seen.

#include <set>

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

using lsc::block::Instruction;

void MethodWriter::findHeldInstances() {
  if (blockTypes_ == nullptr || hasHandlers_) return;
  held_ = findHeldRegisters(block_, *blockTypes_, body_, layout_, *types_);
  for (std::size_t h = 0; h < held_.size(); ++h) {
    const HeldRegister& held = held_[h];
    heldMakers_[held.makerCall] = h;
    // The store and the reads leave nothing: the register's value lives in its fields' doubles.
    for (const std::uint32_t store : held.store) madeAlready_.insert(store);
    for (const HeldRead& read : held.reads) {
      if (!held.temporary) madeAlready_.insert(read.read);
      if (read.fieldRead) {
        heldFieldReads_[read.consumer] = h;
      } else {
        heldConsumers_[read.consumer].emplace_back(h, read.slot);
      }
    }
  }
}

bool MethodWriter::heldInstruction(const LaidOutInstruction& entry) {
  const std::uint32_t offset = entry.instruction.offset;
  if (const auto maker = heldMakers_.find(offset); maker != heldMakers_.end() && heldConsumers_.count(offset) == 0) {
    heldMakerCall(entry, held_[maker->second]);
    return true;
  }
  if (const auto read = heldFieldReads_.find(offset); read != heldFieldReads_.end()) {
    const int t = entry.stackDepth - 1;
    line(sv(t, after(t)) + " = " +
         convertText(heldField(held_[read->second].local, current_->slot.offset), TypedForm::Number, after(t)) + ";");
    return true;
  }
  if (heldConsumers_.count(offset) != 0) {
    heldReadingCall(entry);
    return true;
  }
  return false;
}

std::string MethodWriter::heldInstance(const HeldRegister& held) {
  return held.temporary ? sv(held.slot, TypedForm::Atom) : rv(held.local, TypedForm::Atom);
}

std::string MethodWriter::madeClass(const MadeInstance& made) {
  const std::string definition = "vexcore::atomObject(" + definitionLookup(made.className) + ")";
  return convertText(slotRead(definition, made.classSlot), slotReadForm(made.classSlot), TypedForm::Atom);
}

void MethodWriter::ordinaryCall(const LaidOutInstruction& entry) {
  if (entry.instruction.opcode == vexcore::Opcode::ConstructProp ? boundConstruct(entry) : boundCall(entry)) return;
  std::string unused;
  (void)boxedInstruction(entry, unused);
}

std::vector<InlinedArgument> MethodWriter::heldCallArguments(int b, int d, const std::map<int, std::size_t>& heldSlots,
                                                            std::string& test) {
  // The arguments as they are; objects tested first (a null one takes the call, which reports it).
  std::vector<InlinedArgument> arguments;
  test = "vexcore::aot::typed::unwatched(vm)";
  for (int i = b; i < d; ++i) {
    InlinedArgument argument;
    if (const auto held = heldSlots.find(i); held != heldSlots.end()) {
      argument.kind = InlinedArgument::Kind::Held;
      for (const std::uint32_t field : held_[held->second].fieldOffsets) {
        argument.fields[field] = heldField(held_[held->second].local, field);
      }
    } else if (isNumeric(before(i))) {
      argument.text = slotAs(i, before(i), TypedForm::Number);
    } else {
      const std::string atom = sv(i, TypedForm::Atom);
      argument.kind = InlinedArgument::Kind::Object;
      argument.text = "vexcore::atomObject(" + atom + ")";
      test += " && vexcore::isObjectAtom(" + atom + ")";
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

void MethodWriter::heldMakerCall(const LaidOutInstruction& entry, const HeldRegister& held) {
  const int d = entry.stackDepth;
  const int b = d - 1 - static_cast<int>(held.constructs ? entry.instruction.operands[1] : current_->call.argc);
  std::string test;
  std::vector<std::string> values;
  if (held.constructs) {
    // The construction's own arguments, once its receiver holds the class (else the construction
    // reports what it holds); the receiver is kept for an instance made later.
    const std::string receiver = sv(b, TypedForm::Atom);
    const BoundSlot& classSlot = current_->construct.classSlot;
    test = "vexcore::aot::typed::unwatched(vm) && vexcore::isObjectAtom(" + receiver + ") && vexcore::isObjectAtom(" +
           convertText(slotRead("vexcore::atomObject(" + receiver + ")", classSlot), slotReadForm(classSlot), TypedForm::Atom) +
           ")";
    for (int i = b + 1; i < d; ++i) values.push_back(slotAs(i, before(i), TypedForm::Number));
    values.push_back(receiver);
  } else {
    const std::vector<InlinedArgument> arguments = heldCallArguments(b, d, {}, test);
    const std::optional<MadeInstance> made =
        madeInstance(block_, *blockTypes_, static_cast<std::uint32_t>(current_->call.calleeMethod), arguments);
    // The class must be defined, as the maker's construction needs it (else it reports that).
    test += " && vexcore::isObjectAtom(" + madeClass(*made) + ")";
    values = made->values;
  }
  // The register (or the temporary's slot) holds the instance only when one was made (the rare
  // path), for the calls that need it: they pass that one, never a second.
  const std::string instance = heldInstance(held);
  line("if (" + test + ") [[likely]] {");
  for (std::size_t k = 0; k < held.fieldOffsets.size(); ++k) {
    line("  " + heldField(held.local, held.fieldOffsets[k]) + " = " + values[k] + ";");
  }
  if (held.constructs) line("  " + vars_.heldReceiver(held.local) + " = " + values.back() + ";");
  line("  " + instance + " = vexcore::kUndefinedAtom;");
  line("} else {");
  line("  vexcore::aot::typed::linkFrameOnDemand(st);");
  ordinaryCall(entry);
  heldFieldsOfMade(held, sv(b, TypedForm::Atom));
  line("  vexcore::aot::typed::unlinkFrameOnDemand(st);");
  line("}");
}

void MethodWriter::heldFieldsOfMade(const HeldRegister& held, const std::string& result) {
  const std::string instance = heldInstance(held);
  if (!held.temporary) line("  " + instance + " = " + result + ";");
  for (const std::uint32_t field : held.fieldOffsets) {
    line("  " + heldField(held.local, field) + " = vexcore::aot::typed::readNumberField(vexcore::atomObject(" + instance +
         "), " + num(field) + ");");
  }
}

void MethodWriter::heldReadingCall(const LaidOutInstruction& entry) {
  const int d = entry.stackDepth;
  const int b = d - 1 - static_cast<int>(current_->call.argc);
  std::map<int, std::size_t> heldSlots;  // by operand-stack slot: held_ index
  for (const auto& [h, slot] : heldConsumers_.at(entry.instruction.offset)) heldSlots[slot] = h;
  std::string test;
  const std::vector<InlinedArgument> arguments = heldCallArguments(b, d, heldSlots, test);
  const auto callee = static_cast<std::uint32_t>(current_->call.calleeMethod);
  // The rare path: the call as the block makes it, with its frame linked (and, when it makes a held
  // value, that value's fields read from the instance made).
  const auto ordinaryPath = [&](const HeldRegister* madeHeld, const std::string& result) {
    line("} else {");
    line("  vexcore::aot::typed::linkFrameOnDemand(st);");
    makeHeldArguments(heldSlots);
    ordinaryCall(entry);
    if (madeHeld != nullptr) heldFieldsOfMade(*madeHeld, result);
    line("  vexcore::aot::typed::unlinkFrameOnDemand(st);");
    line("}");
  };
  if (after(b) == TypedForm::Number) {
    const std::optional<std::string> value = readerValue(block_, *blockTypes_, callee, arguments);
    line("if (" + test + ") [[likely]] {");
    line("  " + sv(b, after(b)) + " = " + convertText(*value, TypedForm::Number, after(b)) + ";");
  } else {
    // A making call: its fields computed first (they may read the receiver's slot, which then takes
    // the instance), then the instance made as the maker's construction makes it; its constructor
    // only stores them, so they are stored in its place.
    const std::optional<MadeInstance> made = madeInstance(block_, *blockTypes_, callee, arguments);
    const std::string result = sv(b, TypedForm::Atom);
    const auto computeFields = [&] {
      for (std::size_t k = 0; k < made->values.size(); ++k) line("  const double f" + num(k) + " = " + made->values[k] + ";");
    };
    if (const auto maker = heldMakers_.find(entry.instruction.offset); maker != heldMakers_.end()) {
      // The call makes a held value itself: its fields go to that value's doubles.
      const HeldRegister& madeHeld = held_[maker->second];
      line("if (" + test + " && vexcore::isObjectAtom(" + madeClass(*made) + ")) [[likely]] {");
      computeFields();
      for (std::size_t k = 0; k < made->values.size(); ++k) {
        line("  " + heldField(madeHeld.local, made->offsets[k]) + " = f" + num(k) + ";");
      }
      line("  " + heldInstance(madeHeld) + " = vexcore::kUndefinedAtom;");
      ordinaryPath(&madeHeld, result);
      return;
    }
    line("if (const vexcore::Atom classObject = " + test + " ? " + madeClass(*made) +
         " : vexcore::kUndefinedAtom; vexcore::isObjectAtom(classObject)) [[likely]] {");
    computeFields();
    line("  vexcore::ClassClosure* const classClosure = vexcore::aot::typed::classClosureOf(classObject);");
    line("  " + result + " = vexcore::aot::typed::newInstance(classClosure);");
    line("  if (vexcore::MethodEnv* const constructor = classClosure->instanceTable()->init()) {");
    if (!made->storesDefaultsFirst) line("    vexcore::aot::typed::initializeInstanceSlots(constructor, " + result + ");");
    for (std::size_t k = 0; k < made->values.size(); ++k) {
      line("    vexcore::aot::typed::writeNumberField(vexcore::atomObject(" + result + "), " + num(made->offsets[k]) + ", f" +
           num(k) + ");");
    }
    line("  }");
  }
  ordinaryPath(nullptr, "");
}

void MethodWriter::makeHeldArguments(const std::map<int, std::size_t>& heldSlots) {
  // The held instance, made once (unless the maker's call made it), as the maker would have made
  // it, for every slot that passes it.
  std::set<std::size_t> made;
  for (const auto& [slot, h] : heldSlots) {
    const HeldRegister& held = held_[h];
    const std::string instance = heldInstance(held);
    if (made.insert(h).second) {
      std::string passed = held.constructs ? vars_.heldReceiver(held.local)
                                           : definitionLookup(held.className);
      for (const std::uint32_t field : held.fieldOffsets) {
        passed += ", vexcore::aot::typed::boxNumber(st, " + heldField(held.local, field) + ")";
      }
      line("  if (!vexcore::isObjectAtom(" + instance + ")) { vexcore::Atom passed[" +
           num(static_cast<std::int64_t>(held.fieldOffsets.size() + 1)) + "] = {" + passed + "}; " + instance +
           " = vexcore::aot::callProperty(st, " + num(held.constructName) + ", passed, 0, " +
           num(static_cast<std::int64_t>(held.fieldOffsets.size())) + ", vexcore::aot::CallKind::kConstructProp); }");
    }
    if (!held.temporary) line("  " + sv(slot, TypedForm::Atom) + " = " + instance + ";");
  }
}

}  // namespace lsaotc
