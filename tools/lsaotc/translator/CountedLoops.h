#pragma once

// Counted loops over the global memory. A loop whose back edge is `if (i < n)` over two int
// registers, whose body has no other branch, writes n nowhere and i only once, as i += k with a
// constant k > 0, and addresses the memory only at i, touches a range of the memory that is known
// at each back edge: from i up to the last value below n that i takes, plus the widest access (plus
// k for an access after the write). When that
// range lies inside the body's view of the memory, the next iterations need no bounds tests; the
// translator runs them as a straight copy of the body (MethodWriter::addCountedLoopRun), a bounded
// number at a time, so the back edge still polls for interrupts between runs.

#include <optional>

#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace lsaotc {

struct CountedMemoryLoop {
  int head = 0;      // layout index of the back edge's target, the body's first instruction
  int backEdge = 0;  // layout index of the iflt
  int counter = 0;   // register i
  int limit = 0;     // register n
  int stride = 0;    // k
  int reach = 0;     // bytes from i's value at an iteration's start that its accesses may touch
};

// The constant a pushbyte or pushshort pushes; none for another instruction.
[[nodiscard]] std::optional<int> pushedSmallConstant(const lsc::block::Instruction& in);

// The layout index of the target of the backward iflt at layout index backEdge (a loop's head); none
// for another instruction or a forward jump.
[[nodiscard]] std::optional<int> backwardIfLtHead(const StackLayout& layout, int backEdge);

// The constant k of a write of `counter` at layout index at that gives it counter + k (an inclocal_i,
// or counter + k stored back, converted to int or not), or 0 for another write.
[[nodiscard]] int strideOfCounterWrite(const StackLayout& layout, int at, int counter);

// The counted loop whose back edge is the instruction at layout index backEdge, if it is one.
[[nodiscard]] std::optional<CountedMemoryLoop> countedMemoryLoopAt(const StackLayout& layout, const VerifiedMethod& types,
                                                                   int backEdge);

}  // namespace lsaotc
