// The typed form's global-memory accesses: loads and stores of the running code's domain memory
// with a numeric address (and, for a store, a numeric value) are inline C++ over the body's view of
// the memory (vm/aot/AotElements.h). Code that may replace or resize the memory leaves the view to
// be read again at the next access. Counted loops (CountedLoops.h) run the iterations that stay
// inside the view as a copy of their body without bounds tests.

#include "tools/lsaotc/translator/MethodWriter.h"

#include <algorithm>
#include <string_view>

#include "tools/lsaotc/translator/InlineOperations.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

[[nodiscard]] bool isNumericForm(TypedForm form) {
  return form == TypedForm::Int || form == TypedForm::Uint || form == TypedForm::Number;
}

}  // namespace

MemoryAccessKind memoryAccessKindOf(vexcore::MemoryAccess access) {
  switch (access) {
    case vexcore::MemoryAccess::kI8: return {"uint8_t", TypedForm::Int, 1};
    case vexcore::MemoryAccess::kI16: return {"uint16_t", TypedForm::Int, 2};
    case vexcore::MemoryAccess::kI32: return {"int32_t", TypedForm::Int, 4};
    case vexcore::MemoryAccess::kF32: return {"float", TypedForm::Number, 4};
    case vexcore::MemoryAccess::kF64: break;
  }
  return {"double", TypedForm::Number, 8};
}

std::optional<GlobalMemoryAccess> globalMemoryAccessOf(Opcode opcode) {
  using vexcore::MemoryAccess;
  switch (opcode) {
    case Opcode::Li8: return GlobalMemoryAccess{MemoryAccess::kI8, true};
    case Opcode::Li16: return GlobalMemoryAccess{MemoryAccess::kI16, true};
    case Opcode::Li32: return GlobalMemoryAccess{MemoryAccess::kI32, true};
    case Opcode::Lf32: return GlobalMemoryAccess{MemoryAccess::kF32, true};
    case Opcode::Lf64: return GlobalMemoryAccess{MemoryAccess::kF64, true};
    case Opcode::Si8: return GlobalMemoryAccess{MemoryAccess::kI8, false};
    case Opcode::Si16: return GlobalMemoryAccess{MemoryAccess::kI16, false};
    case Opcode::Si32: return GlobalMemoryAccess{MemoryAccess::kI32, false};
    case Opcode::Sf32: return GlobalMemoryAccess{MemoryAccess::kF32, false};
    case Opcode::Sf64: return GlobalMemoryAccess{MemoryAccess::kF64, false};
    default: return std::nullopt;
  }
}

bool MethodWriter::usesGlobalMemory() const {
  return std::any_of(layout_.instructions.begin(), layout_.instructions.end(), [](const LaidOutInstruction& entry) {
    return entry.reached && isGlobalMemoryAccess(entry.instruction.opcode);
  });
}

bool MethodWriter::memoryAccess(const LaidOutInstruction& entry) {
  const GlobalMemoryAccess memory = *globalMemoryAccessOf(entry.instruction.opcode);
  const bool load = memory.load;
  const int t = entry.stackDepth - 1;
  // An Atom address or value may convert through script code: the simple form keeps that order.
  if (!isNumericForm(before(t)) || (!load && !isNumericForm(before(t - 1)))) return false;
  const MemoryAccessKind kind = memoryAccessKindOf(memory.access);
  const std::string type = kind.cppType;
  const std::string address = slotAs(t, before(t), TypedForm::Uint);
  if (load) {
    const std::string value = "vexcore::aot::typed::loadMemory<" + type + ">(env, memoryView, " + address + ")";
    const std::string widened = kind.form == TypedForm::Int ? "static_cast<int32_t>(" + value + ")"
                                                            : "static_cast<double>(" + value + ")";
    line(sv(t, after(t)) + " = " + convertText(widened, kind.form, after(t)) + ";");
    return true;
  }
  // Integer stores keep the low bits of ToInt32, float stores round the Number to a float.
  const std::string stored = slotAs(t - 1, before(t - 1), kind.form);
  line("vexcore::aot::typed::storeMemory<" + type + ">(env, memoryView, " + address + ", static_cast<" + type + ">(" +
       stored + "));");
  return true;
}

void MethodWriter::markMemoryChanges(std::size_t from, std::size_t markAt) {
  if (!keepsMemoryView_ || leavesMemoryViewCurrent(std::string_view(code_).substr(from))) return;
  code_.insert(markAt, "    memoryView.size = 0;\n");
}

void MethodWriter::findCountedLoops() {
  countedLoops_.clear();
  countedLoopHeads_.clear();
  if (!keepsMemoryView_) return;
  for (int k = 0; k < static_cast<int>(layout_.instructions.size()); ++k) {
    if (const std::optional<CountedMemoryLoop> loop = countedMemoryLoopAt(layout_, *types_, k)) {
      countedLoops_.emplace(k, *loop);
      countedLoopHeads_.emplace(loop->head, std::string::npos);
    }
  }
}

void MethodWriter::markCountedLoopHead(int index) {
  if (const auto head = countedLoopHeads_.find(index); head != countedLoopHeads_.end()) head->second = code_.size();
}

void MethodWriter::takeCountedLoopBody(int index) {
  countedLoopBody_.clear();
  const auto loop = countedLoops_.find(index);
  if (loop == countedLoops_.end()) return;
  const std::size_t bodyAt = countedLoopHeads_.at(loop->second.head);
  if (bodyAt != std::string::npos && bodyAt <= code_.size()) countedLoopBody_ = code_.substr(bodyAt);
}

namespace {

// One iteration's C++ to repeat inside the back edge: without its labels (the loop's own entries
// stay on the original), its accesses through the view without bounds tests, at int addresses (a
// run's addresses lie inside the view, below 2^31).
[[nodiscard]] std::string uncheckedIteration(std::string_view body) {
  std::string copy;
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find('\n', at);
    end = end == std::string_view::npos ? body.size() : end + 1;
    const std::string_view text = body.substr(at, end - at);
    const bool isLabel = !text.empty() && text.front() == 'L' && text.find(":\n") == text.size() - 2;
    if (!isLabel) copy += "    " + std::string(text);
    at = end;
  }
  replaceAll(copy, "vexcore::aot::typed::loadMemory<", "vexcore::aot::typed::loadMemoryInView<");
  replaceAll(copy, "vexcore::aot::typed::storeMemory<", "vexcore::aot::typed::storeMemoryInView<");
  replaceAll(copy, "(env, memoryView, static_cast<uint32_t>(", "(memoryView, static_cast<int32_t>(");
  replaceAll(copy, "(env, memoryView, ", "(memoryView, ");
  return copy;
}

// The longest loop body (in instructions, head to back edge) run without bounds tests.
constexpr int kMaxUncheckedLoopInstructions = 64;

}  // namespace

void MethodWriter::addCountedLoopRun(int index, std::size_t edgeAt) {
  const auto found = countedLoops_.find(index);
  if (found == countedLoops_.end() || countedLoopBody_.empty()) return;
  const CountedMemoryLoop& loop = found->second;
  // A run holds off interrupts for up to kCountedLoopRun iterations: only short bodies take it, so the
  // stretch between polls stays far inside the script time limit.
  if (loop.backEdge - loop.head > kMaxUncheckedLoopInstructions) return;
  // Only inline operations and accesses through the view: nothing in an iteration can change the
  // memory, throw or poll, and no branch leaves it.
  if (!onlyAccessesMemoryView(countedLoopBody_) || countedLoopBody_.find("goto ") != std::string::npos) return;
  const std::uint32_t edgeOffset = layout_.instructions[static_cast<std::size_t>(loop.backEdge)].instruction.offset;
  const std::string headLabel = label(layout_.instructions[static_cast<std::size_t>(loop.head)].instruction.offset);
  // The back edge moves no values (it would say so before its poll).
  const std::string taken = "{ " + backEdge(edgeOffset) + " goto " + headLabel + "; }";
  const std::size_t takenAt = code_.find(taken, edgeAt);
  const std::size_t testAt = code_.rfind("if (", takenAt);
  if (takenAt == std::string::npos || testAt == std::string::npos || testAt < edgeAt) return;
  const std::string test = code_.substr(testAt + 4, takenAt - 2 - (testAt + 4));
  const std::string exit = "E" + num(edgeOffset);
  // The run also steps the counter in int arithmetic of its own (no run wraps it), after the body's
  // own step and to the same value: the C++ compiler then sees addresses that grow by the stride and
  // may vectorise the run.
  const std::string counter = rv(loop.counter, TypedForm::Int);
  const std::string run =
      "{ " + backEdge(edgeOffset) + "\n    if (int32_t run = vexcore::aot::typed::countedLoopRun(memoryView, " +
      counter + ", " + rv(loop.limit, TypedForm::Int) + ", " + num(loop.stride) + ", " + num(loop.reach) +
      "); run > 0) {\n    int32_t counted = " + counter + ";\n    do {\n" + uncheckedIteration(countedLoopBody_) +
      "        counted += " + num(loop.stride) + ";\n        " + counter + " = counted;\n" +
      "    } while (--run > 0);\n    if (!(" + test + ")) goto " + exit + ";\n    }\n    goto " + headLabel + "; }";
  code_.replace(takenAt, taken.size(), run);
  code_ += exit + ":\n";
}

}  // namespace lsaotc
