#include "tools/lsaotc/translator/InlineOperations.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace lsaotc {

namespace {

// Template arguments are left out of the names: std::numeric_limits<double>::quiet_NaN is
// "std::numeric_limits::quiet_NaN".
constexpr std::string_view kInlineCalls[] = {
    "if", "for", "while", "switch", "return", "sizeof", "static_cast", "reinterpret_cast", "std::bit_cast",
    "std::numeric_limits::quiet_NaN", "__builtin_unreachable",
    // Every exit unlinks the frame: without one, the exits leave that call out.
    "vexcore::aotExitMethod",
    // Objects and scopes the verifier proved non-null, and tests and forms of class-typed values.
    "vexcore::atomObject", "vexcore::aot::typed::provenObject", "vexcore::aot::pushObjectScope", "vexcore::isNullOrUndefinedAtom",
    "vexcore::isObjectAtom", "vexcore::aot::typed::unwatched",
    "vexcore::aot::typed::sameObject", "vexcore::aot::typed::taggedObject", "vexcore::aot::typed::untaggedArgument",
    "vexcore::aot::typed::provenArgument",
    // Native slot storage.
    "vexcore::aot::typed::readIntField", "vexcore::aot::typed::readUintField", "vexcore::aot::typed::readNumberField",
    "vexcore::aot::typed::readBooleanField", "vexcore::aot::typed::writeIntField", "vexcore::aot::typed::writeUintField",
    "vexcore::aot::typed::writeNumberField", "vexcore::aot::typed::writeBooleanField",
    // Reference slots: reads, and the stores that need no conversion (the collector's barrier alone).
    "vexcore::aot::typed::readReferenceField", "vexcore::aot::typed::readAtomField",
    "vexcore::aot::typed::writeProvenObjectField", "vexcore::aot::typed::clearProvenObjectField",
    "vexcore::aot::typed::writeProvenStringField",
    "vexcore::aot::typed::writeAtomField",
    // Conversions between natives, and natives to Atoms that need no allocation.
    "vexcore::aot::typed::boxInt", "vexcore::aot::typed::boxUint", "vexcore::aot::typed::boxBoolean",
    "vexcore::aot::typed::isDoubleExact", "vexcore::aot::typed::isExactProduct", "vexcore::aot::typed::numberToInt",
    "vexcore::aot::typed::numberToUint", "vexcore::aot::typed::numberToBoolean"};

// The Math functions of MathCalls.def: C++ over numbers and ints that runs in bounded time and stack,
// and never throws, allocates, polls or runs script code.
constexpr std::string_view kMathCalls[] = {
#define LSAOTC_MATH_CALL(kind, handler, arity, name, resultForm, parameterForm) "vexcore::MathFunctions::" #name,
#include "tools/lsaotc/translator/MathCalls.def"
#undef LSAOTC_MATH_CALL
};

// Calls that may raise an error or run script code on a slow path, and link the body's frame there
// first when it runs without one (vm/aot/AotOps.h, MethodState::linksFrameOnDemand): the null test
// of a bound access, the definition or class found by name (whose script may run first), and
// Object's constructor, which only an observer of calls sees.
constexpr std::string_view kFrameOnDemandCalls[] = {"vexcore::aot::typed::boundObject",
                                                    "vexcore::aot::typed::boundTaggedObject", "vexcore::aot::findDef",
                                                    "vexcore::aot::knownClass", "vexcore::aot::typed::boundClass",
                                                    "vexcore::aot::constructObjectBase"};
// The bounds of a rare path that links the frame for everything between them (AotTyped.h): any call
// may stand there.
constexpr std::string_view kFrameOnDemandStart = "vexcore::aot::typed::linkFrameOnDemand";
constexpr std::string_view kFrameOnDemandEnd = "vexcore::aot::typed::unlinkFrameOnDemand(";

// Calls that read and write the global memory through the body's view of it: repeated without a
// back edge, they neither change the memory nor poll for interrupts.
constexpr std::string_view kMemoryAccessCalls[] = {"vexcore::aot::typed::loadMemory",
                                                   "vexcore::aot::typed::storeMemory"};
// Calls that leave the view current too: the back edge that delivers an interrupt and then marks the
// view (and any views of vectors) to be read again.
constexpr std::string_view kMemoryViewCalls[] = {"vexcore::aot::typed::viewsBackEdge",
                                                 "vexcore::aot::typed::viewsBackEdgeOnBudget"};
// The runs of counted loops within the view, which leave it current as well.
constexpr std::string_view kCountedLoopCalls[] = {"vexcore::aot::typed::countedLoopRun",
                                                  "vexcore::aot::typed::loadMemoryInView",
                                                  "vexcore::aot::typed::storeMemoryInView"};

// Calls that leave a body's views of its vectors true: the accesses through them (whose rare path
// forgets them all) and a vector's length read through them, the back edge that forgets them after
// an interrupt, a vector's length read in place, and the null test of a bound access (whose error
// leaves the body or reaches a handler, where the views are forgotten), and a counted loop's test of
// its reads and its poll's count (or the point where its counter spends the count).
constexpr std::string_view kVectorViewCalls[] = {"vexcore::aot::typed::inView", "vexcore::aot::typed::viewLength",
                                                 "vexcore::aot::typed::viewedObjectEntry",
                                                 "vexcore::aot::typed::viewedObjectWord",
                                                 "vexcore::aot::typed::viewsBackEdge",
                                                 "vexcore::aot::typed::viewsBackEdgeOnBudget",
                                                 "vexcore::aot::typed::vectorLength",
                                                 "vexcore::aot::typed::boundObject",
                                                 "vexcore::aot::typed::boundTaggedObject",
                                                 "vexcore::aot::typed::countedReadsInside",
                                                 "vexcore::aot::typed::spendPollBudget",
                                                 "vexcore::aot::typed::pollPointFits",
                                                 "vexcore::aot::typed::runsBeforePoll",
                                                 "vexcore::aot::typed::inViewBeforePoll",
                                                 "vexcore::aot::typed::budgetLeftAt"};

template <std::size_t N>
[[nodiscard]] bool isListed(const std::string_view (&names)[N], const std::string& name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Skips balanced template arguments starting at code[i] == '<'; npos when they do not close.
[[nodiscard]] std::size_t skipTemplateArguments(std::string_view code, std::size_t i) {
  int depth = 0;
  for (; i < code.size(); ++i) {
    if (code[i] == '<') ++depth;
    if (code[i] == '>' && --depth == 0) return i + 1;
    if (code[i] == ';' || code[i] == '{' || code[i] == '}') return std::string_view::npos;
  }
  return std::string_view::npos;
}

// Whether every call in code is of a function that allowed accepts (see callsOnlyInlineOperations);
// with skipsLinkedPaths, the code between a rare path's bounds is passed over.
template <typename Allowed>
[[nodiscard]] bool callsOnly(std::string_view code, Allowed allowed, bool skipsLinkedPaths = false) {
  std::size_t i = 0;
  while (i < code.size()) {
    const bool startsName = (isNameChar(code[i]) && std::isdigit(static_cast<unsigned char>(code[i])) == 0) &&
                            (i == 0 || (!isNameChar(code[i - 1]) && code[i - 1] != ':'));
    if (!startsName) {
      // A call of a computed function: "reinterpret_cast<...>(code)(...)".
      if (code[i] == ')') {
        std::size_t k = i + 1;
        while (k < code.size() && code[k] == ' ') ++k;
        if (k < code.size() && code[k] == '(') return false;
      }
      ++i;
      continue;
    }
    // A qualified name, with any template arguments between its parts left out.
    std::string name;
    std::size_t j = i;
    for (;;) {
      const std::size_t start = j;
      while (j < code.size() && isNameChar(code[j])) ++j;
      name.append(code.substr(start, j - start));
      if (j < code.size() && code[j] == '<') {
        const std::size_t closed = skipTemplateArguments(code, j);
        if (closed == std::string_view::npos) break;
        // Template arguments of a cast or a type: kept only where a name part or a call follows.
        if (closed < code.size() && (code[closed] == '(' || code.substr(closed, 2) == "::")) j = closed;
        else break;
      }
      if (code.substr(j, 2) != "::" || j + 2 >= code.size() || !isNameChar(code[j + 2])) break;
      name += "::";
      j += 2;
    }
    std::size_t k = j;
    while (k < code.size() && code[k] == ' ') ++k;
    if (skipsLinkedPaths && name == kFrameOnDemandStart) {
      const std::size_t end = code.find(kFrameOnDemandEnd, j);
      if (end == std::string_view::npos) return false;
      i = end + kFrameOnDemandEnd.size();
      continue;
    }
    if (k < code.size() && code[k] == '(' && !allowed(name)) return false;
    i = j;
  }
  return true;
}

}  // namespace

bool callsOnlyInlineOperations(std::string_view code) {
  return callsOnly(code, [](const std::string& name) { return isListed(kInlineCalls, name); });
}

bool callsOnlyFramelessOperations(std::string_view code) {
  return callsOnly(
      code,
      [](const std::string& name) {
        return isListed(kInlineCalls, name) || isListed(kFrameOnDemandCalls, name) || isListed(kMathCalls, name);
      },
      true);
}

bool leavesEnvironmentUnread(std::string_view code) {
  return callsOnly(code, [](const std::string& name) { return isListed(kInlineCalls, name) || isListed(kMathCalls, name); });
}

bool leavesMemoryViewCurrent(std::string_view code) {
  return callsOnly(code, [](const std::string& name) {
    return isListed(kInlineCalls, name) || isListed(kMemoryAccessCalls, name) || isListed(kMemoryViewCalls, name) ||
           isListed(kCountedLoopCalls, name);
  });
}

bool leavesVectorViewsCurrent(std::string_view code) {
  return callsOnly(code, [](const std::string& name) {
    return isListed(kInlineCalls, name) || isListed(kVectorViewCalls, name) || isListed(kMathCalls, name) ||
           isListed(kMemoryAccessCalls, name) || isListed(kCountedLoopCalls, name);
  });
}

bool keepsReferenceSlots(std::string_view code) {
  constexpr std::string_view kReferenceStores[] = {
      "vexcore::aot::typed::writeProvenObjectField", "vexcore::aot::typed::clearProvenObjectField",
      "vexcore::aot::typed::writeProvenStringField", "vexcore::aot::typed::writeAtomField",
      "vexcore::aot::typed::writeReferenceField", "vexcore::aot::typed::writeAtomSlot"};
  return std::none_of(std::begin(kReferenceStores), std::end(kReferenceStores),
                      [&](std::string_view store) { return code.find(store) != std::string_view::npos; });
}

bool onlyAccessesMemoryView(std::string_view code) {
  return callsOnly(code, [](const std::string& name) { return isListed(kInlineCalls, name) || isListed(kMemoryAccessCalls, name); });
}

}  // namespace lsaotc
