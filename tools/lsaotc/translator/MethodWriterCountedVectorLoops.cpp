// Counted loops over vectors (CountedVectorLoops.h): at the back edge, once its test holds, a test
// that every counted read of the remaining iterations lies inside its vector (the views hold the
// vectors then) sends the loop into a copy of its body whose counted reads go to the view's entries
// at once. The copy is taken from the body's C++ as written: its labels renamed, its gotos to them
// too (a goto out of the loop leaves the copy as it leaves the body), and it runs only when it calls
// nothing and forgets no view, so that no vector can change its length or move while it runs. Its
// poll counts down as the body's does; when the count runs out the poll runs and the original body,
// which tests every read, takes the next iteration.

#include "tools/lsaotc/translator/MethodWriter.h"

#include "tools/lsaotc/translator/InlineOperations.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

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
  for (const std::string& label : labels) {
    const std::string from = "goto " + label + ";";
    const std::string to = "goto " + copyLabel(label) + ";";
    for (std::size_t at = copy.find(from); at != std::string::npos; at = copy.find(from, at + to.size())) {
      copy.replace(at, from.size(), to);
    }
  }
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
  if (types_ == nullptr || hasHandlers_ || keepsMemoryView_) return;
  const auto isElementRead = [&](const lsc::block::Instruction& in) {
    const ElementKind kind = types_->instructions.at(in.offset).element;
    return isElementName(in) && kind != ElementKind::None && kind != ElementKind::Array;
  };
  for (int k = 0; k < static_cast<int>(layout_.instructions.size()); ++k) {
    const std::uint32_t edgeOffset = layout_.instructions[static_cast<std::size_t>(k)].instruction.offset;
    if (countedLoops_.count(k) != 0 || budgetedPolls_.count(edgeOffset) == 0) continue;
    std::optional<CountedVectorLoop> loop = countedVectorLoopAt(layout_, *types_, k, isElementRead);
    if (!loop) continue;
    // Only reads through the view of their vector's register.
    for (auto read = loop->reads.begin(); read != loop->reads.end();) {
      const auto view = vectorViewOfAccess_.find(&types_->instructions.at(read->first));
      const bool viewed = view != vectorViewOfAccess_.end() && viewsRegister(view->second, read->second.vector);
      read = viewed ? std::next(read) : loop->reads.erase(read);
    }
    if (loop->reads.empty()) continue;
    for (const auto& [offset, read] : loop->reads) countedReads_.insert(offset);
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

void MethodWriter::noteCountedRead(std::uint32_t offset, std::size_t at, const std::string& target, const std::string& entry) {
  if (countedReads_.count(offset) == 0) return;
  uncheckedReads_.push_back({at, code_.substr(at), "    " + target + " = " + entry + ";\n"});
}

void MethodWriter::noteCountedLength(const LaidOutInstruction& entry, std::size_t at) {
  if (countedLengths_.count(entry.instruction.offset) == 0) return;
  const std::string& view = vectorViewOfAccess_.at(current_);
  const int t = entry.stackDepth - 1;
  uncheckedReads_.push_back({at, code_.substr(at),
                             "    " + sv(t, after(t)) + " = " + convertText(view + ".length", TypedForm::Uint, after(t)) + ";\n"});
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
  if (before(t - 1) != TypedForm::Int || (limitForm != TypedForm::Int && limitForm != TypedForm::Uint)) return;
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
  // The body with its counted reads untested.
  std::string body = code_.substr(bodyAt, edgeAt - bodyAt);
  for (auto read = uncheckedReads_.rbegin(); read != uncheckedReads_.rend(); ++read) {
    if (read->at < bodyAt || read->at >= edgeAt) continue;
    if (code_.compare(read->at, read->checked.size(), read->checked) != 0) return;
    body.replace(read->at - bodyAt, read->checked.size(), read->unchecked);
  }
  std::string copy = copyHead + ":\n" + renamedLabels(body);
  // The poll: when its count runs out, it runs and the original takes over where it stands.
  const std::string pollNow = "vexcore::aot::typed::viewsBackEdge(vm, env" + viewsBackEdgeArguments() + ");";
  const auto countedPoll = [&](const std::string& resume) {
    return "if (vexcore::aot::typed::spendPollBudget(pollBudget)) [[unlikely]] { " + pollNow + " goto " + resume + "; }";
  };
  std::string copyEdge;
  if (pollLabel >= 0) {
    const std::uint32_t labelOffset = layout_.instructions[static_cast<std::size_t>(pollLabel)].instruction.offset;
    const std::string poll = "    " + backEdge(labelOffset) + "\n";
    const std::size_t pollAt = copy.find(poll);
    if (pollAt == std::string::npos || copy.find(poll, pollAt + 1) != std::string::npos) return;
    copy.replace(pollAt, poll.size(), "    " + countedPoll(label(labelOffset)) + "\n");
    copyEdge = "goto " + copyHead + ";";
  } else {
    copyEdge = "{ " + countedPoll(headLabel) + " goto " + copyHead + "; }";
  }
  if (copy.find(forgetVectorViews_) != std::string::npos || !leavesVectorViewsCurrent(copy)) return;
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
  const std::string guarded = "if (" + inside + ") goto " + copyHead + "; goto " + headLabel + ";";
  const std::string exit = "E" + num(edgeOffset);
  const std::string replaced = pollLabel >= 0 ? "{ " + guarded + " }" : "{ " + backEdge(edgeOffset) + " " + guarded + " }";
  code_.replace(code_.size() - tail.size() + 2, taken.size(), replaced);
  code_ += "    goto " + exit + ";\n" + copy + "    if (" + test + ") " + copyEdge + "\n" + exit + ":\n";
}

}  // namespace lsaotc
