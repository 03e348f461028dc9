#pragma once

// Counted loops over vectors. A loop whose back edge is `if (i < n)`, where i is an int register the
// body writes only once, as i += k with a constant k > 0, and n an int register the body never writes
// or the length of a vector in a register the body never writes, and whose body has no loop of its
// own, reads vector[i + c] (c a constant >= 0, vector a register the body never writes) at indices
// known at each back edge: while i stays below n, every iteration's i lies between its value at the
// back edge and the last value below n that i takes. While the loop changes no vector's length (the
// copy leaves for the original body after any instruction that forgot the views), a test at the back
// edge that those reads lie inside their vectors lets the next iterations run as a copy of the body
// that reads them without bounds tests (MethodWriter::addCountedVectorLoop); the copy still polls for
// interrupts, through the original body.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace lsaotc {

// A read of vector[i + c] in a counted loop: the vector's register, c, and how far past i's value at
// the iteration's start it reads (c, plus k for a read after i's write).
struct CountedVectorRead {
  int vector = 0;
  int offset = 0;
  int reach = 0;
};

struct CountedVectorLoop {
  int head = 0;      // layout index of the back edge's target, the body's first instruction
  int backEdge = 0;  // layout index of the iflt
  int counter = 0;   // register i
  int stride = 0;    // k (0 where a loop without counted reads has no such counter)
  std::map<std::uint32_t, CountedVectorRead> reads;  // by the getproperty's offset
  // Where the limit is a vector's length: the vector's register and the length read's offset.
  int limitVector = -1;
  std::uint32_t limitRead = 0;
};

// The loop whose back edge is the backward iflt at layout index backEdge, when its body has no loop
// of its own: its head and back edge, with no counted reads (a loop the translator copies for the
// facts it finds true at the back edge, MethodWriter::addCountedVectorLoop), and its counter and
// stride where the iflt compares a counter of the form with its limit.
[[nodiscard]] std::optional<CountedVectorLoop> loopWithoutInnerLoopAt(const StackLayout& layout, const VerifiedMethod& types,
                                                                      int backEdge);

// The counted loop over vectors whose back edge is the instruction at layout index backEdge, if it is
// one with a read of the form; isElementRead tells a getproperty of a typed Vector's element (an int
// or Number index) from other getproperties.
[[nodiscard]] std::optional<CountedVectorLoop> countedVectorLoopAt(
    const StackLayout& layout, const VerifiedMethod& types, int backEdge,
    const std::function<bool(const lsc::block::Instruction&)>& isElementRead);

}  // namespace lsaotc
