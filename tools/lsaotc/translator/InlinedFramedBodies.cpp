#include "tools/lsaotc/translator/InlinedFramedBodies.h"

#include <utility>

namespace lsaotc {

void inlineSmallFramedBodies(std::vector<std::pair<std::uint32_t, TranslatedMethod>>& translated,
                             const std::vector<int>& partOf) {
  // The small framed methods and, for each, those of its part it names; then those it names that name
  // such methods in turn are taken off, callee first, until only methods on (or leading to) a cycle
  // are left: they stay out of line.
  std::vector<TranslatedMethod*> candidate(partOf.size(), nullptr);
  for (auto& [index, method] : translated) {
    if (method.smallFramed) candidate[index] = &method;
  }
  std::vector<std::vector<std::uint32_t>> callers(partOf.size());
  std::vector<int> pendingCallees(partOf.size(), 0);
  std::vector<std::uint32_t> ready;
  for (std::uint32_t index = 0; index < candidate.size(); ++index) {
    if (candidate[index] == nullptr) continue;
    for (const std::uint32_t callee : candidate[index]->namedCallees) {
      if (candidate[callee] == nullptr || partOf[callee] != partOf[index]) continue;
      callers[callee].push_back(index);
      ++pendingCallees[index];
    }
    if (pendingCallees[index] == 0) ready.push_back(index);
  }
  while (!ready.empty()) {
    const std::uint32_t index = ready.back();
    ready.pop_back();
    candidate[index]->code = std::move(candidate[index]->inlinedCode);
    candidate[index]->linkedEntry.code = std::move(candidate[index]->inlinedLinkedEntryCode);
    candidate[index]->code.insert(0, "[[gnu::always_inline]] inline ");
    candidate[index]->callerEntryCode.insert(0, "[[gnu::always_inline]] ");
    candidate[index]->inlinedIntoCallers = true;
    for (const std::uint32_t caller : callers[index]) {
      if (--pendingCallees[caller] == 0) ready.push_back(caller);
    }
  }
}

}  // namespace lsaotc
