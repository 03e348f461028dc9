// The typed form's views of Vector.<int>, Vector.<uint> and Vector.<Number>, and of Vectors of objects
// for their reads (vm/aot/AotVectorViews.h): each element access (element read) and length read of such
// a vector in a loop that calls nothing goes through a view the body keeps in locals, one per vector kind and register the vector was read from (and one
// per kind for vectors from anywhere else), so that two vectors a loop indexes keep a view each.
// Every view is forgotten after code that may change a vector, which the access through a view does
// itself on its rare path. Outside every loop, accesses of one view in a run of code that calls
// nothing between them (straightRuns) go through it too: the first reads the vector as an access
// without a view does, the others test only the object and the index.
//
// A loop may also call methods of the block whose bodies leave views true (TranslatedMethod::
// leavesVectorViews), by name: such a call keeps the views on those paths and forgets them on the
// others (an observed call, a function it does not name). Whether a callee leaves views is known once
// it is translated, so a body with loops that only such calls would leave viewed is translated again
// then (awaitsViewKeepingCallees).

#include "tools/lsaotc/translator/MethodWriter.h"

#include <algorithm>

#include "tools/lsaotc/translator/InlineOperations.h"
#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

// The register the operand-stack slot `slot` holds at layout index `at`, when a getlocal in the run
// of code that leads straight to it pushed it (no join between them), else -1. An instruction in
// between that takes the value and pushes another in its place (a coercion) is taken to keep it:
// the choice of view only decides which view is read again when two vectors take turns.
[[nodiscard]] int pushedRegister(const StackLayout& layout, int at, int slot) {
  for (int j = at - 1; j >= 0; --j) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(j)];
    if (!entry.reached || layout.instructions[static_cast<std::size_t>(j + 1)].branchTarget ||
        !fallsThrough(entry.instruction.opcode)) {
      return -1;
    }
    if (entry.stackDepth <= slot) return entry.stackDepth == slot ? localRead(entry.instruction) : -1;
  }
  return -1;
}

// The vector class of a viewed Vector kind and its letter in view names; none for another kind. A
// Vector of objects is viewed for its reads alone: a store converts, counts and may append.
struct ViewedKind {
  const char* vectorClass;
  const char* letter;
};
constexpr ViewedKind kIntView{"vexcore::IntVectorObject", "I"};
constexpr ViewedKind kUintView{"vexcore::UIntVectorObject", "U"};
constexpr ViewedKind kNumberView{"vexcore::DoubleVectorObject", "N"};
constexpr ViewedKind kObjectView{"vexcore::ObjectVectorObject", "O"};
[[nodiscard]] std::optional<ViewedKind> viewedKindOf(ElementKind kind, bool read) {
  switch (kind) {
    case ElementKind::IntVector: return kIntView;
    case ElementKind::UintVector: return kUintView;
    case ElementKind::DoubleVector: return kNumberView;
    case ElementKind::ObjectVector: return read ? std::optional{kObjectView} : std::nullopt;
    default: return std::nullopt;
  }
}

// The kind of a length read of a number vector of a final class (its inline path, whole), and the
// operand-stack slot of the vector; none for another instruction.
[[nodiscard]] std::optional<std::pair<ViewedKind, int>> viewedLengthRead(const LaidOutInstruction& entry,
                                                                         const VerifiedInstruction& types) {
  if (entry.instruction.opcode != Opcode::GetProperty || !types.call.nativeFixed) return std::nullopt;
  const std::optional<ViewedKind> kind = viewedKindOf(vectorLengthKind(types.call.nativeCall), true);
  if (!kind) return std::nullopt;
  return std::pair{*kind, entry.stackDepth - 1};
}

// Whether the instruction calls a method, a function or a constructor (a Math function over doubles
// aside, and a call that keeps the views), which forgets every view.
template <typename KeepsViews>
[[nodiscard]] bool callsOut(const lsc::block::Instruction& in, const VerifiedInstruction& types, KeepsViews keepsViews) {
  switch (in.opcode) {
    case Opcode::CallProperty: case Opcode::CallPropVoid:
      return types.call.mathCall == MathCall::None && !keepsViews(types.call);
    case Opcode::Call: case Opcode::Construct: case Opcode::CallMethod: case Opcode::CallStatic:
    case Opcode::CallSuper: case Opcode::ConstructSuper: case Opcode::ConstructProp:
    case Opcode::CallSuperId: case Opcode::CallPropLex: case Opcode::CallInterface: case Opcode::CallSuperVoid:
    case Opcode::NewFunction: case Opcode::NewObject: case Opcode::NewArray:
    case Opcode::NewActivation: case Opcode::NewClass: case Opcode::NewCatch:
      return types.call.mathCall == MathCall::None;
    default: return false;
  }
}

// Whether an instruction of the loop from layout index head to the back edge at index edge calls out.
template <typename KeepsViews>
[[nodiscard]] bool loopCallsOut(const StackLayout& layout, const VerifiedMethod& types, int head, int edge,
                                KeepsViews keepsViews) {
  for (int k = head; k <= edge; ++k) {
    const LaidOutInstruction& inside = layout.instructions[static_cast<std::size_t>(k)];
    if (inside.reached && callsOut(inside.instruction, types.instructions.at(inside.instruction.offset), keepsViews)) {
      return true;
    }
  }
  return false;
}

// By layout index, whether the instruction lies in a loop that calls nothing: the innermost loop
// around it (from a backward branch's target to the branch) has no instruction that calls out.
// Elsewhere a view would be read again at most accesses, which costs more than reading the vector
// (straightRuns finds where it is not).
template <typename KeepsViews>
[[nodiscard]] std::vector<bool> inLoopsWithoutCalls(const StackLayout& layout, const VerifiedMethod& types,
                                                    KeepsViews keepsViews) {
  const int count = static_cast<int>(layout.instructions.size());
  std::vector<int> innermost(static_cast<std::size_t>(count), -1);  // the innermost loop's length
  std::vector<bool> calls(static_cast<std::size_t>(count), false);  // whether that loop calls out
  for (int edge = 0; edge < count; ++edge) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(edge)];
    if (!entry.reached) continue;
    for (const std::uint32_t target : branchTargets(entry.instruction)) {
      const int head = layout.indexAt(target);
      if (target > entry.instruction.offset || head < 0) continue;
      const bool loopCalls = loopCallsOut(layout, types, head, edge, keepsViews);
      for (int k = head; k <= edge; ++k) {
        auto& length = innermost[static_cast<std::size_t>(k)];
        if (length < 0 || edge - head < length) {
          length = edge - head;
          calls[static_cast<std::size_t>(k)] = loopCalls;
        }
      }
    }
  }
  std::vector<bool> out(static_cast<std::size_t>(count), false);
  for (int k = 0; k < count; ++k) out[static_cast<std::size_t>(k)] = innermost[static_cast<std::size_t>(k)] >= 0 && !calls[static_cast<std::size_t>(k)];
  return out;
}

// The offsets of the back edges whose loop (from the branch's target to the branch) has no
// instruction that calls out, so that each iteration runs in bounded time. A lookupswitch and a
// counted loop's run (countedLoops, by the back edge's layout index) keep their polls.
template <typename KeepsViews>
[[nodiscard]] std::set<std::uint32_t> backEdgesOfLoopsWithoutCalls(const StackLayout& layout, const VerifiedMethod& types,
                                                                   const std::map<int, CountedMemoryLoop>& countedLoops,
                                                                   KeepsViews keepsViews) {
  std::set<std::uint32_t> out;
  for (int edge = 0; edge < static_cast<int>(layout.instructions.size()); ++edge) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(edge)];
    if (!entry.reached || entry.instruction.opcode == Opcode::LookupSwitch || countedLoops.count(edge) != 0) continue;
    const std::vector<std::uint32_t> targets = branchTargets(entry.instruction);
    if (targets.size() != 1 || targets.front() > entry.instruction.offset) continue;
    const int head = layout.indexAt(targets.front());
    if (head >= 0 && !loopCallsOut(layout, types, head, edge, keepsViews)) out.insert(entry.instruction.offset);
  }
  return out;
}

// By layout index, the run of code the instruction lies in: runs are numbered in layout order and
// each instruction that calls out starts the next, so that two accesses of one run have no call
// between them along the layout (a path from elsewhere may join, which only decides whether a view
// is read again).
template <typename KeepsViews>
[[nodiscard]] std::vector<int> straightRuns(const StackLayout& layout, const VerifiedMethod& types, KeepsViews keepsViews) {
  std::vector<int> out(layout.instructions.size(), 0);
  int run = 0;
  for (std::size_t k = 0; k < layout.instructions.size(); ++k) {
    const LaidOutInstruction& entry = layout.instructions[k];
    if (entry.reached && callsOut(entry.instruction, types.instructions.at(entry.instruction.offset), keepsViews)) ++run;
    out[k] = run;
  }
  return out;
}

}  // namespace

bool MethodWriter::isOwnPartMethod(std::int32_t method) const {
  const auto index = static_cast<std::size_t>(method);
  return index < nameable_.size() && nameable_[index] == NameableMethod::kOwnPart;
}

bool MethodWriter::keepsVectorViewsAcross(const BoundCall& call) const {
  return callsOnlyMethods(call, [&](std::int32_t method) {
    const auto index = static_cast<std::size_t>(method);
    return isOwnPartMethod(method) && index < viewKeepingMethods_.size() && viewKeepingMethods_[index];
  });
}

bool MethodWriter::hasLoopThatCalls() const {
  if (types_ == nullptr) return hasLoop();
  for (int edge = 0; edge < static_cast<int>(layout_.instructions.size()); ++edge) {
    const LaidOutInstruction& entry = layout_.instructions[static_cast<std::size_t>(edge)];
    if (!entry.reached) continue;
    for (const std::uint32_t target : branchTargets(entry.instruction)) {
      const int head = layout_.indexAt(target);
      if (target > entry.instruction.offset) continue;
      if (head < 0 || loopCallsOut(layout_, *types_, head, edge, [](const BoundCall&) { return false; })) return true;
    }
  }
  return false;
}

void MethodWriter::findVectorViews() {
  vectorViewOfAccess_.clear();
  vectorViews_.clear();
  forgetVectorViews_.clear();
  awaitsViewKeepingCallees_ = false;
  budgetedPolls_.clear();
  if (types_ == nullptr) return;
  const auto keepsViews = [&](const BoundCall& call) { return keepsVectorViewsAcross(call); };
  budgetedPolls_ = backEdgesOfLoopsWithoutCalls(layout_, *types_, countedLoops_, keepsViews);
  const std::vector<bool> viewed = inLoopsWithoutCalls(layout_, *types_, keepsViews);
  // Where the callees' bodies are not known yet: the loops that calls of the block's own methods
  // alone keep from views.
  const std::vector<bool> viewedIfCalleesKeep =
      viewKeepingMethods_.empty() ? inLoopsWithoutCalls(layout_, *types_, [&](const BoundCall& call) {
        return callsOnlyMethods(call, [&](std::int32_t method) { return isOwnPartMethod(method); });
      })
                                  : viewed;
  // The accesses outside every loop: a loop that calls out reads its vectors directly.
  struct StraightAccess {
    int index;
    const VerifiedInstruction* types;
    std::string view;
    const char* vectorClass;
  };
  std::vector<StraightAccess> straight;
  for (int k = 0; k < static_cast<int>(layout_.instructions.size()); ++k) {
    const LaidOutInstruction& entry = layout_.instructions[static_cast<std::size_t>(k)];
    const lsc::block::Instruction& in = entry.instruction;
    if (!entry.reached) continue;
    const VerifiedInstruction& types = types_->instructions.at(in.offset);
    std::optional<ViewedKind> kind;
    int objectSlot = 0;
    if ((in.opcode == Opcode::GetProperty || in.opcode == Opcode::SetProperty) && isElementName(in)) {
      kind = viewedKindOf(types.element, in.opcode == Opcode::GetProperty);
      // get: object, index; set: object, index, value.
      objectSlot = entry.stackDepth - (in.opcode == Opcode::GetProperty ? 2 : 3);
    } else if (const auto length = viewedLengthRead(entry, types)) {
      kind = length->first;
      objectSlot = length->second;
    }
    if (!kind) continue;
    const int source = pushedRegister(layout_, k, objectSlot);
    const std::string name = std::string("vectorView") + kind->letter + (source >= 0 ? num(source) : "");
    if (!viewed[static_cast<std::size_t>(k)]) {
      if (viewedIfCalleesKeep[static_cast<std::size_t>(k)]) awaitsViewKeepingCallees_ = true;
      if (!inLoop(in.offset)) straight.push_back({k, &types, name, kind->vectorClass});
      continue;
    }
    vectorViewOfAccess_[&types] = name;
    vectorViews_.emplace(name, kind->vectorClass);
  }
  // Outside every loop, a view where a run reads it twice or more.
  const std::vector<int> runs = straightRuns(layout_, *types_, keepsViews);
  std::map<std::pair<int, std::string>, int> accessesOfRun;
  for (const StraightAccess& access : straight) ++accessesOfRun[{runs[static_cast<std::size_t>(access.index)], access.view}];
  for (const StraightAccess& access : straight) {
    if (accessesOfRun[{runs[static_cast<std::size_t>(access.index)], access.view}] < 2) continue;
    vectorViewOfAccess_[access.types] = access.view;
    vectorViews_.emplace(access.view, access.vectorClass);
  }
  for (const auto& [name, vectorClass] : vectorViews_) {
    forgetVectorViews_ += (forgetVectorViews_.empty() ? "" : " ") + name + ".object = nullptr;";
  }
}

std::string MethodWriter::vectorViewDeclarations() const {
  std::string out = budgetedPolls_.empty() ? "" : "    int32_t pollBudget = vexcore::aot::typed::kBackEdgePollBudget;\n";
  if (leavesLoopCopies_) out += "    bool leftLoopCopy = false;\n";
  if (pollsByCounter_) out += "    int32_t copyPollAt = 0;\n";
  for (const std::string& held : heldSlots_) out += "    vexcore::Atom " + held + " = 0;\n";
  for (const auto& [name, vectorClass] : vectorViews_) {
    out += "    vexcore::aot::typed::VectorView<" + vectorClass + "> " + name + ";\n";
  }
  return out;
}

std::string MethodWriter::viewsBackEdgeArguments() const {
  std::string out = keepsMemoryView_ ? ", memoryView" : "";
  for (const auto& [name, vectorClass] : vectorViews_) out += ", " + name;
  return out;
}

std::optional<std::string> MethodWriter::viewedLength() const {
  const auto found = vectorViewOfAccess_.find(current_);
  if (found == vectorViewOfAccess_.end()) return std::nullopt;
  return "vexcore::aot::typed::viewLength(" + found->second + ", object)";
}

void MethodWriter::markVectorViewChanges(std::size_t from, std::size_t markAt) {
  if (forgetVectorViews_.empty() || leavesVectorViewsCurrent(std::string_view(code_).substr(from))) return;
  code_.insert(markAt, "    " + forgetVectorViews_ + "\n");
}

bool MethodWriter::readsCalledReceiver(const LaidOutInstruction& entry) {
  const auto index = static_cast<std::size_t>(&entry - layout_.instructions.data());
  if (entry.instruction.opcode != Opcode::GetProperty || index + 1 >= layout_.instructions.size()) return false;
  const LaidOutInstruction& next = layout_.instructions[index + 1];
  const Opcode opcode = next.instruction.opcode;
  if (!next.reached || next.branchTarget || (opcode != Opcode::CallPropVoid && opcode != Opcode::CallProperty) ||
      next.instruction.operands[1] != 0 || next.stackDepth != entry.stackDepth - 1 || after(entry.stackDepth - 2) != TypedForm::Atom) {
    return false;
  }
  // A method of a class called on it at once, which tests it for null: the dispatch's null test
  // (receiverTable, classDispatchTarget, dispatchTarget) raises the same error for the word 0 as for null.
  const auto types = types_->instructions.find(next.instruction.offset);
  if (types == types_->instructions.end()) return false;
  const BoundCall& call = types->second.call;
  const std::vector<std::int32_t>& nullChecks = types->second.nullChecks;
  return call.objectReceiver && !call.interfaceCall && call.nativeCall == NativeCall::None &&
         call.stringCall == StringCall::None && call.mathCall == MathCall::None &&
         std::find(nullChecks.begin(), nullChecks.end(), entry.stackDepth - 2) != nullChecks.end();
}

bool MethodWriter::viewedElementAccess(const LaidOutInstruction& entry, const std::string& vectorClass,
                                       TypedForm entryForm) {
  const auto found = vectorViewOfAccess_.find(current_);
  if (found == vectorViewOfAccess_.end()) return false;
  const std::string& view = found->second;
  const bool get = entry.instruction.opcode == Opcode::GetProperty;
  const int t = entry.stackDepth - 1;
  const int indexSlot = get ? t : t - 1;
  const TypedForm index = before(indexSlot);
  // A Number index names its entry through its exact integer where that always equals it.
  std::string key = sv(indexSlot, index);
  if (index == TypedForm::Number) {
    if (const std::optional<std::string> exact = alwaysExactIndex(indexSlot)) key = "static_cast<int64_t>(" + *exact + ")";
  }
  // The entry at an index of the view's words (as it is, for a receiver called at once).
  const std::string objectEntry = readsCalledReceiver(entry) ? "viewedObjectWord(" : "viewedObjectEntry(";
  const auto entryAtIndex = [&](const std::string& index) {
    return entryForm == TypedForm::Atom ? "vexcore::aot::typed::" + objectEntry + view + ", " + index + ")"
                                        : view + ".entries[" + index + "]";
  };
  const std::string entryAt = entryAtIndex("static_cast<uint32_t>(" + key + ")");
  const std::string test = "vexcore::aot::typed::inView(" + view + ", object, " + key + ")";
  wroteViewedAccess_ = true;
  const std::size_t at = code_.size();
  line("{ vexcore::ScriptObject* const object = " + slotObject(get ? t - 1 : t - 2) + ";");
  if (get) {
    const std::string target = sv(t - 1, after(t - 1));
    const std::string outside = "vexcore::aot::typed::viewGetOutside<" + vectorClass + ">(st, object, " + key + ")";
    const std::string element = convertText(entryAt, entryForm, after(t - 1));
    line("  if (" + test + ") [[likely]] " + target + " = " + element + ";");
    line("  else { " + target + " = " + convertText(outside, entryForm, after(t - 1)) + "; " + forgetVectorViews_ + " } }");
    noteCountedRead(entry.instruction.offset, at, target,
                    [&](const std::string& index) { return convertText(entryAtIndex(index), entryForm, after(t - 1)); });
    return true;
  }
  line("  const " + vectorClass + "::Entry value = " + slotAs(t, before(t), entryForm) + ";");
  line("  if (" + test + ") [[likely]] " + entryAt + " = value;");
  line("  else { vexcore::aot::typed::viewSetOutside<" + vectorClass + ">(st, object, " + key + ", value); " +
       forgetVectorViews_ + " } }");
  return true;
}

}  // namespace lsaotc
