// Counted loops over vectors (CountedVectorLoops.h): at the back edge, once its test holds, a test
// that every counted read of the remaining iterations lies inside its vector (the views hold the
// vectors then) sends the loop into a copy of its body whose counted reads go to the view's entries
// at once. The copy is taken from the body's C++ as written: its labels renamed, its gotos to them
// too (a goto out of the loop leaves the copy as it leaves the body). An instruction of the copy that
// forgets the views on a rare path (a call out of line, an observer of calls, an access outside its
// view) sets a flag there, and after it the copy leaves for the original body at the next
// instruction: no vector changes its length or moves while the copy runs on. Its poll counts down as
// the body's does; when the count runs out the poll runs and the original body, which tests every
// read, takes the next iteration. A copy whose int counter steps by its stride below a vector's
// length counts the budget by the counter instead: its entry finds the counter's value where the
// budget runs out, its back edge compares the counter with the nearer of that point and the length,
// and a read at the counter tests the same bound, so that one compare an iteration does. A loop that
// calls only methods inlined by name that leave views true, with no counted read, is copied too: the
// copy holds a reference slot of the receiver (its vector, say) in a local from its entry on, where
// nothing it runs stores a reference slot, so that the C++ compiler keeps it, its view and what it
// proved of them across iterations. The copy's entry
// also finds no observer watching calls, where the copy would test one (its calls then test none),
// and a counter compared with a vector's length at or above zero (its back edge compares the length
// alone).

#include "tools/lsaotc/translator/MethodWriter.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/lsaotc/translator/InlineOperations.h"
#include "tools/lsaotc/translator/LinkedCalls.h"
#include "tools/lsaotc/translator/MethodTranslator.h"
#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

// A call of a method of the block through its caller entry, NAME_from(...): the name, where it
// starts in the code, and the length of the name with "_from(".
struct CallerEntryCall {
  std::string function;
  std::size_t at;
  std::size_t length;
};
[[nodiscard]] std::vector<CallerEntryCall> callerEntryCalls(std::string_view code) {
  constexpr std::string_view kSuffix = "_from(";
  std::vector<CallerEntryCall> calls;
  for (std::size_t at = code.find(kSuffix); at != std::string_view::npos; at = code.find(kSuffix, at + kSuffix.size())) {
    std::size_t start = at;
    while (start > 0 && isNameChar(code[start - 1])) --start;
    while (start < at && std::isdigit(static_cast<unsigned char>(code[start])) != 0) ++start;
    if (start < at) calls.push_back({std::string(code.substr(start, at - start)), start, at + kSuffix.size() - start});
  }
  return calls;
}

// Removes from code every line that is a call's observer test with what it does when an observer
// watches ("if (vexcore::aotCallerObserved(callee, vm)) [[unlikely]] { ... }"); whether there was one.
[[nodiscard]] bool removeObserverTests(std::string& code) {
  constexpr std::string_view kTest = "if (vexcore::aotCallerObserved(callee, vm)) [[unlikely]] {";
  bool removed = false;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = code.find(kTest); at != std::string::npos; at = code.find(kTest, at + kTest.size())) {
    const std::size_t lineEnd = code.find('\n', at);
    if (lineEnd == std::string::npos || code[lineEnd - 1] != '}') continue;
    std::size_t start = at;
    while (start > from && code[start - 1] == ' ') --start;
    out.append(code, from, start - from);
    from = lineEnd + 1;
    removed = true;
  }
  code = out + code.substr(from);
  return removed;
}

// A line that reads a reference slot of the object in a stack slot back into that stack slot:
// "    s[N] = vexcore::aot::typed::readReferenceField(vexcore::aot::typed::provenObject(s[N]), OFFSET, STORAGE);\n".
struct SlotRead {
  std::string stackSlot;
  std::string offset;
  std::string storage;
};
[[nodiscard]] std::optional<SlotRead> slotReadOf(std::string_view line) {
  const auto digits = [&line](std::size_t at) {
    std::size_t end = at;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) ++end;
    return end;
  };
  const auto skip = [&line](std::size_t at, std::string_view text) {
    return line.substr(at, text.size()) == text ? at + text.size() : std::string_view::npos;
  };
  std::size_t at = skip(0, "    s[");
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t end = digits(at);
  if (end == at || end >= line.size() || line[end] != ']') return std::nullopt;
  const std::string_view stackSlot = line.substr(4, end + 1 - 4);
  at = skip(end + 1, " = vexcore::aot::typed::readReferenceField(vexcore::aot::typed::provenObject(");
  if (at == std::string_view::npos || (at = skip(at, stackSlot)) == std::string_view::npos ||
      (at = skip(at, "), ")) == std::string_view::npos) {
    return std::nullopt;
  }
  end = digits(at);
  if (end == at) return std::nullopt;
  const std::string_view offset = line.substr(at, end - at);
  if ((at = skip(end, ", ")) == std::string_view::npos) return std::nullopt;
  end = digits(at);
  if (end == at || line.substr(end) != ");\n") return std::nullopt;
  return SlotRead{std::string(stackSlot), std::string(offset), std::string(line.substr(at, end - at))};
}

// The copy's name for a label of the body.
[[nodiscard]] std::string copyLabel(std::string_view label) { return "U" + std::string(label.substr(1)); }

// The body's C++ with its labels and the gotos to them renamed for the copy.
[[nodiscard]] std::string renamedLabels(const std::string& body) {
  std::vector<std::string> labels;
  std::string copy;
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find('\n', at);
    end = end == std::string::npos ? body.size() : end + 1;
    const std::string_view text = std::string_view(body).substr(at, end - at);
    const bool isLabel = text.size() > 3 && text.front() == 'L' && text.ends_with(":\n");
    if (isLabel) labels.emplace_back(text.substr(0, text.size() - 2));
    copy += isLabel ? copyLabel(text) : std::string(text);
    at = end;
  }
  for (const std::string& label : labels) replaceAll(copy, "goto " + label + ";", "goto " + copyLabel(label) + ";");
  return copy;
}

// Whether the view's name is that of the views of a vector read from the register ("vectorView", the
// kind's letter, the register).
[[nodiscard]] bool viewsRegister(const std::string& view, int register_) {
  return view.size() > 11 && view.substr(11) == num(register_);
}

}  // namespace

void MethodWriter::findCountedVectorLoops() {
  countedVectorLoops_.clear();
  countedReads_.clear();
  countedLengths_.clear();
  uncheckedReads_.clear();
  instructionStarts_.clear();
  leavesLoopCopies_ = false;
  pollsByCounter_ = false;
  heldSlots_.clear();
  writesReceiver_ = std::any_of(layout_.instructions.begin(), layout_.instructions.end(), [](const LaidOutInstruction& entry) {
    const std::vector<int> written = writtenRegisters(entry.instruction);
    return std::find(written.begin(), written.end(), 0) != written.end();
  });
  if (types_ == nullptr || hasHandlers_ || keepsMemoryView_) return;
  const auto isElementRead = [&](const lsc::block::Instruction& in) {
    const ElementKind kind = types_->instructions.at(in.offset).element;
    return isElementName(in) && kind != ElementKind::None && kind != ElementKind::Array;
  };
  for (int k = 0; k < static_cast<int>(layout_.instructions.size()); ++k) {
    const std::uint32_t edgeOffset = layout_.instructions[static_cast<std::size_t>(k)].instruction.offset;
    if (countedLoops_.count(k) != 0 || budgetedPolls_.count(edgeOffset) == 0) continue;
    std::optional<CountedVectorLoop> loop = countedVectorLoopAt(layout_, *types_, k, isElementRead);
    if (loop) std::erase_if(loop->reads, [&](const auto& read) {
      // Only reads through the view of their vector's register.
      const auto view = vectorViewOfAccess_.find(&types_->instructions.at(read.first));
      return view == vectorViewOfAccess_.end() || !viewsRegister(view->second, read.second.vector);
    });
    // A loop without such reads is copied too, for what its back edge finds true: the views it holds,
    // the values the C++ compiler keeps across iterations that call nothing out of line.
    if (!loop || loop->reads.empty()) loop = loopWithoutInnerLoopAt(layout_, *types_, k);
    if (!loop) continue;
    // The copy reads at the counter's register plus the constant, in a word as wide as an address: both
    // lie inside the vector there, so the sum never wraps and the C++ compiler folds the constant into
    // the load's address.
    for (const auto& [offset, read] : loop->reads) {
      const std::string counter = "std::size_t{static_cast<uint32_t>(" + rv(loop->counter, TypedForm::Int) + ")}";
      countedReads_.emplace(offset, read.offset == 0 ? counter : counter + " + " + num(read.offset));
    }
    // A limit vector's length read through its view: the copy reads the view's length.
    if (loop->limitVector >= 0) {
      const auto view = vectorViewOfAccess_.find(&types_->instructions.at(loop->limitRead));
      if (view == vectorViewOfAccess_.end() || !viewsRegister(view->second, loop->limitVector)) loop->limitVector = -1;
    }
    if (loop->limitVector >= 0) countedLengths_.insert(loop->limitRead);
    countedLoopHeads_.emplace(loop->head, std::string::npos);
    countedVectorLoops_.emplace(k, *loop);
  }
}

void MethodWriter::noteCountedRead(std::uint32_t offset, std::size_t at, const std::string& target,
                                   const std::function<std::string(const std::string&)>& entryAt) {
  const auto index = countedReads_.find(offset);
  if (index == countedReads_.end()) return;
  uncheckedReads_.push_back({at, code_.substr(at), "    " + target + " = " + entryAt(index->second) + ";\n"});
}

void MethodWriter::noteCountedLength(const LaidOutInstruction& entry, std::size_t at) {
  if (countedLengths_.count(entry.instruction.offset) == 0) return;
  const std::string& view = vectorViewOfAccess_.at(current_);
  const int t = entry.stackDepth - 1;
  uncheckedReads_.push_back({at, code_.substr(at),
                             "    " + sv(t, after(t)) + " = " + convertText(view + ".length", TypedForm::Uint, after(t)) + ";\n"});
}

std::string MethodWriter::holdSlotReads(const CountedVectorLoop& loop, std::vector<std::pair<int, std::string>>& texts) {
  std::string copy;
  for (const auto& [k, text] : texts) copy += text;
  if (!keepsReferenceSlots(copy)) return "";
  // Every method the copy calls by name keeps reference slots (a constant of the block, as the copy
  // is written before some of them are known): a function of another part, or a copy of one, is
  // never taken for one that does.
  std::string keep;
  for (const CallerEntryCall& call : callerEntryCalls(copy)) {
    const std::string& function = call.function;
    const std::optional<std::uint32_t> method = ownPartCallee(function);
    if (!method) return "";
    referenceTestedCallees_.insert(*method);
    if (keep.find(function + "_keepsReferences") == std::string::npos) keep += " && " + function + "_keepsReferences";
  }
  for (const std::uint32_t method : linkedCallees_) {
    if (copy.find(linkedEntryName(method) + "(") != std::string::npos) return "";
  }
  // The receiver's register, never written: the verifier proves it not null from the method's entry
  // on, at the back edge too, where the copy's entry reads the slot.
  if (writesReceiver_) return "";
  // A slot read as the body wrote it, of the receiver just read: the copy's entry reads the slot once,
  // and the copy takes that value where every callee keeps it.
  std::string holds;
  for (auto& [k, text] : texts) {
    const std::optional<SlotRead> read = k > loop.head ? slotReadOf(text) : std::nullopt;
    if (!read) continue;
    const LaidOutInstruction& entry = layout_.instructions[static_cast<std::size_t>(k)];
    const int object = localRead(layout_.instructions[static_cast<std::size_t>(k - 1)].instruction);
    if (entry.branchTarget || object != 0 || current_->before.local(object) != TypedForm::Atom || !trustsNullProofs_) continue;
    const std::string held = "heldSlot" + num(object) + "_" + read->offset;
    const std::string slotOf = read->offset + ", " + read->storage + ")";
    const std::string reread = "vexcore::aot::typed::readReferenceField(vexcore::aot::typed::provenObject(" + read->stackSlot + "), " + slotOf;
    text = "    " + read->stackSlot + " = " + (keep.empty() ? held : "(true" + keep + ") ? " + held + " : " + reread) + ";\n";
    if (holds.find(held + " =") != std::string::npos) continue;
    const std::string register_ = rv(object, TypedForm::Atom);
    holds += held + " = vexcore::aot::typed::readReferenceField(vexcore::aot::typed::provenObject(" + register_ + "), " + slotOf + ";";
    heldSlots_.insert(held);
  }
  return holds;
}

std::optional<std::uint32_t> MethodWriter::ownPartCallee(const std::string& function) const {
  const auto method = std::find_if(namedCallees_.begin(), namedCallees_.end(), [&](std::uint32_t m) {
    return methodFunctionName(m) == function && nameable_[m] == NameableMethod::kOwnPart;
  });
  return method == namedCallees_.end() ? std::nullopt : std::optional{*method};
}

bool MethodWriter::callUnobserved(std::string& copy) {
  // A call's test, with what it does when an observer watches (forget the views, leave the copy).
  bool tested = removeObserverTests(copy);
  std::string out;
  std::size_t from = 0;
  for (const CallerEntryCall& call : callerEntryCalls(copy)) {
    const std::optional<std::uint32_t> method = ownPartCallee(call.function);
    if (!method) continue;
    unobservedCallees_.insert(*method);
    tested = true;
    out.append(copy, from, call.at - from);
    out += call.function + "_fromUnobserved(";
    from = call.at + call.length;
  }
  copy = out + copy.substr(from);
  return tested;
}

void MethodWriter::addCountedVectorLoop(int index, std::size_t edgeAt) {
  const auto found = countedVectorLoops_.find(index);
  if (found == countedVectorLoops_.end()) return;
  const CountedVectorLoop& loop = found->second;
  const LaidOutInstruction& entry = layout_.instructions[static_cast<std::size_t>(index)];
  const std::size_t bodyAt = countedLoopHeads_.at(loop.head);
  if (bodyAt == std::string::npos || bodyAt > edgeAt) return;
  const int t = entry.stackDepth - 1;
  const TypedForm limitForm = before(t);
  const bool counted = !loop.reads.empty();
  if (counted && (before(t - 1) != TypedForm::Int || (limitForm != TypedForm::Int && limitForm != TypedForm::Uint))) return;
  // The back edge as jump() wrote it, moving no values: its poll there, or at its run's label.
  const std::uint32_t edgeOffset = entry.instruction.offset;
  int pollLabel = -1;
  for (const auto& [labelIndex, edge] : earlyLoopPolls_) {
    if (edge == index) pollLabel = labelIndex;
  }
  const std::string headLabel = label(layout_.instructions[static_cast<std::size_t>(loop.head)].instruction.offset);
  const std::string copyHead = copyLabel(headLabel);
  const std::string taken = pollLabel >= 0 ? "goto " + headLabel + ";" : "{ " + backEdge(edgeOffset) + " goto " + headLabel + "; }";
  const std::string_view edgeText = std::string_view(code_).substr(edgeAt);
  const std::string_view start = "    if (";
  const std::string tail = ") " + taken + "\n";
  if (edgeText.substr(0, start.size()) != start || !edgeText.ends_with(tail)) return;
  const std::string test(edgeText.substr(start.size(), edgeText.size() - start.size() - tail.size()));
  // A counter that the copy's entry finds >= 0 stays so in the copy, where it only grows by its
  // stride below a vector's length (below 2^27): its back edge compares it with the length alone.
  const std::string counter = sv(t - 1, TypedForm::Int);
  const std::string negative = counter + " < 0 || ";
  const bool staysNonNegative = loop.stride > 0 && limitForm == TypedForm::Uint && test.starts_with(negative);
  const std::string copyTest = staysNonNegative ? test.substr(negative.size()) : test;
  // A counter stepping by its stride below a vector's length, at or above zero in the copy, spends
  // the poll's budget through its value (pollPointFits): no count down per iteration. (Below an int
  // limit, the compare with the nearer bound costs the C++ compiler what it knew of the limit.)
  const std::string limit = sv(t, limitForm);
  const bool pollsByCounter = staysNonNegative && before(t - 1) == TypedForm::Int &&
                              copyTest == "static_cast<uint32_t>(" + counter + ") < " + limit;
  const std::string stride = num(loop.stride);
  const std::string budgetLeft = pollsByCounter ? "pollBudget = vexcore::aot::typed::budgetLeftAt(copyPollAt, " +
                                                      rv(loop.counter, TypedForm::Int) + ", " + stride + "); "
                                                : "";
  // Where the copy polls by its counter below a view's length, its reads at the counter's value at the
  // iteration's start test the index below the point too (inViewBeforePoll): the back edge's test.
  const auto beforePoll = [&](int k, std::string& piece) {
    if (!pollsByCounter || k <= loop.head) return;
    const LaidOutInstruction& read = layout_.instructions[static_cast<std::size_t>(k)];
    const auto view = vectorViewOfAccess_.find(&types_->instructions.at(read.instruction.offset));
    if (read.instruction.opcode != Opcode::GetProperty || read.branchTarget || view == vectorViewOfAccess_.end() ||
        localRead(layout_.instructions[static_cast<std::size_t>(k - 1)].instruction) != loop.counter) {
      return;
    }
    for (int j = loop.head; j < k; ++j) {
      const std::vector<int> written = writtenRegisters(layout_.instructions[static_cast<std::size_t>(j)].instruction);
      if (std::find(written.begin(), written.end(), loop.counter) != written.end()) return;
    }
    const std::string index = view->second + ", object, " + sv(read.stackDepth - 1, TypedForm::Int);
    replaceAll(piece, "vexcore::aot::typed::inView(" + index + ")", "vexcore::aot::typed::inViewBeforePoll(" + index + ", copyPollAt)");
  };
  // The body instruction by instruction (each with the joins before it), its counted reads untested.
  // Where an instruction forgot the views (a call out of line, an access outside its view, an observer
  // of calls), the copy leaves for the original body at the next instruction: the values it holds
  // stay where they are, and nothing the copy takes as true (the views, the lengths its reads were
  // tested against) runs on stale.
  std::vector<std::pair<std::size_t, int>> pieces{{bodyAt, loop.head}};  // a piece's start, its instruction
  for (int k = loop.head + 1; k <= loop.backEdge; ++k) {
    const auto at = instructionStarts_.find(k);
    if (at == instructionStarts_.end() || at->second < pieces.back().first || at->second > edgeAt) return;
    pieces.emplace_back(at->second, k);
  }
  // By instruction: the copy's C++ (instruction -1 for one after which the copy may leave).
  std::vector<std::pair<int, std::string>> texts;
  std::string body;
  std::vector<std::pair<std::size_t, std::string>> resumes;  // the original's labels the copy leaves to
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto [from, k] = pieces[i];
    const std::size_t to = i + 1 < pieces.size() ? pieces[i + 1].first : edgeAt;
    std::string piece = code_.substr(from, to - from);
    bool untested = false;
    for (auto read = uncheckedReads_.rbegin(); read != uncheckedReads_.rend(); ++read) {
      if (read->at < from || read->at >= to) continue;
      if (read->at + read->checked.size() > to || code_.compare(read->at, read->checked.size(), read->checked) != 0) return;
      piece.replace(read->at - from, read->checked.size(), read->unchecked);
      untested = true;
    }
    beforePoll(k, piece);
    if (piece.find(forgetVectorViews_) == std::string::npos || forgetVectorViews_.empty()) {
      if (!leavesVectorViewsCurrent(piece)) return;
      texts.emplace_back(k, std::move(piece));
      continue;
    }
    // An instruction that forgets the views on every path would leave the copy each time it runs: the
    // copy is for loops that leave it on rare paths only.
    if (piece.find("\n    " + forgetVectorViews_ + "\n") != std::string::npos || piece.starts_with("    " + forgetVectorViews_ + "\n")) {
      return;
    }
    // Every path of the instruction reaches its end (it branches nowhere), where the copy leaves.
    const lsc::block::Instruction& instruction = layout_.instructions[static_cast<std::size_t>(k)].instruction;
    if (untested || (k != loop.backEdge && (!fallsThrough(instruction.opcode) || !branchTargets(instruction).empty()))) return;
    const std::uint32_t next = layout_.instructions[static_cast<std::size_t>(i + 1 < pieces.size() ? pieces[i + 1].second : index)].instruction.offset;
    const std::string resume = "R" + num(next);
    replaceAll(piece, forgetVectorViews_, forgetVectorViews_ + " leftLoopCopy = true;");
    texts.emplace_back(-1, piece + "    if (leftLoopCopy) [[unlikely]] { leftLoopCopy = false; " + budgetLeft + "goto " + resume + "; }\n");
    resumes.emplace_back(to, resume);
  }
  const std::string holds = holdSlotReads(loop, texts);
  for (const auto& [k, text] : texts) body += text;
  // A copy that reads nothing untested, keeps no slot's reference and never leaves would be the body again.
  if (!counted && holds.empty() && resumes.empty()) return;
  std::string copy = copyHead + ":\n" + renamedLabels(body);
  // Nothing in the copy sets an observer of calls and runs on (a call out of line leaves it, and so
  // does a poll that fires, whose interrupt's handler may set one): its entry tests for one once.
  const bool unobserved = callUnobserved(copy);
  // The poll: when its count runs out, it runs and the original takes over where it stands.
  const std::string pollNow = "vexcore::aot::typed::viewsBackEdge(vm, env" + viewsBackEdgeArguments() + ");";
  const auto countedPoll = [&](const std::string& resume) {
    return "if (vexcore::aot::typed::spendPollBudget(pollBudget)) [[unlikely]] { " + pollNow + " goto " + resume + "; }";
  };
  // Where the budget is spent through the counter, the poll runs after the back edge's test once the
  // counter reaches its point, with the budget full again; the loop's end leaves the budget it left.
  const auto pollAtPoint = [&](const std::string& condition, const std::string& resume) {
    return "    if (" + condition + ") [[unlikely]] { pollBudget = vexcore::aot::typed::kBackEdgePollBudget; " + pollNow +
           " goto " + resume + "; }\n    pollBudget = vexcore::aot::typed::budgetLeftAt(copyPollAt, " + counter + ", " +
           stride + ");\n";
  };
  std::string copyEdge;
  if (pollLabel >= 0) {
    const std::uint32_t labelOffset = layout_.instructions[static_cast<std::size_t>(pollLabel)].instruction.offset;
    const std::string poll = "    " + backEdge(labelOffset) + "\n";
    const std::size_t pollAt = copy.find(poll);
    if (pollAt == std::string::npos || copy.find(poll, pollAt + 1) != std::string::npos) return;
    copy.replace(pollAt, poll.size(), pollsByCounter ? "" : "    " + countedPoll(label(labelOffset)) + "\n");
    copyEdge = pollsByCounter ? "goto " + copyHead + ";\n" + pollAtPoint(counter + " >= copyPollAt", label(labelOffset))
                              : "goto " + copyHead + ";\n";
  } else {
    copyEdge = pollsByCounter ? "goto " + copyHead + ";\n" + pollAtPoint(copyTest, headLabel)
                              : "{ " + countedPoll(headLabel) + " goto " + copyHead + "; }\n";
  }
  // The test of the reads, a view per vector with the farthest read.
  std::map<std::string, std::pair<int, int>> farthest;  // by view: the vector's register, the reach
  for (const auto& [offset, read] : loop.reads) {
    auto& [vector, reach] = farthest[vectorViewOfAccess_.at(&types_->instructions.at(offset))];
    vector = read.vector;
    reach = std::max(reach, read.reach);
  }
  // A length read of the limit vector in the copy reads its view, which the test holds then.
  if (loop.limitVector >= 0) {
    farthest.emplace(vectorViewOfAccess_.at(&types_->instructions.at(loop.limitRead)), std::pair{loop.limitVector, 0});
  }
  std::string inside;
  for (const auto& [view, read] : farthest) {
    if (current_->before.local(read.first) != TypedForm::Atom) return;
    inside += std::string(inside.empty() ? "" : " && ") + "vexcore::aot::typed::countedReadsInside(" + view + ", " +
              rv(read.first, TypedForm::Atom) + ", " + sv(t - 1, TypedForm::Int) + ", " + sv(t, limitForm) + ", " +
              num(loop.stride) + ", " + num(read.second) + ")";
  }
  // (With counted reads, countedReadsInside tests that the counter is >= 0.)
  if (staysNonNegative && !counted) inside = counter + " >= 0";
  if (pollsByCounter) {
    inside += std::string(inside.empty() ? "" : " && ") + "vexcore::aot::typed::pollPointFits(" + counter +
              ", pollBudget, " + stride + ", copyPollAt)";
    pollsByCounter_ = true;
  }
  if (unobserved) inside = "vm.callObserver() == nullptr" + (inside.empty() ? "" : " && " + inside);
  std::string guarded = inside.empty() ? "goto " + copyHead + ";" : "if (" + inside + ") goto " + copyHead + "; goto " + headLabel + ";";
  if (!holds.empty()) guarded = holds + " " + guarded;
  const std::string exit = "E" + num(edgeOffset);
  const std::string replaced = pollLabel >= 0 ? "{ " + guarded + " }" : "{ " + backEdge(edgeOffset) + " " + guarded + " }";
  code_.replace(code_.size() - tail.size() + 2, taken.size(), replaced);
  const std::string copyRuns = pollsByCounter ? "vexcore::aot::typed::runsBeforePoll(" + counter + ", " + limit + ", copyPollAt)" : copyTest;
  code_ += "    goto " + exit + ";\n" + copy + "    if (" + copyRuns + ") " + copyEdge + exit + ":\n";
  // The original's labels where the copy leaves, the last first (each moves the code after it). The
  // copy forgets the views itself where it may change a vector, as the body does.
  for (auto resume = resumes.rbegin(); resume != resumes.rend(); ++resume) code_.insert(resume->first, resume->second + ":\n");
  leavesLoopCopies_ = leavesLoopCopies_ || !resumes.empty();
  keptVectorViews_ = keptVectorViews_ || !resumes.empty();
}

}  // namespace lsaotc
