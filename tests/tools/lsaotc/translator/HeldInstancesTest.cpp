/*
 * Compiles short function bodies against one fixed set of classes and checks what
 * findHeldRegisters reports for them. heldOfBody pastes a body into the source of a function f,
 * types the block, binds its calls as those of a closed hierarchy, lays out f's stack and passes
 * it all to the analysis. The table-driven test asks only whether the result is empty, while the
 * last test looks at the entries, their order and their reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/lsaotc/translator/HeldInstances.h"
#include "tools/lsaotc/verify/OverriddenMethods.h"
#include "tests/tools/lsaotc/translator/TypedSourceBlock.h"

namespace lsaotc {
namespace {

// A class with makers (minus; unit, through a reader, Math.sqrt and another maker), a reader (dot), a
// maker that takes an int, a reader that a subclass overrides and one that calls itself, and functions that read (measure) and keep (keep) an instance; each case is a
// function over them, and whether the register `t` it makes (or a temporary) is held.
const char* const kClasses =
    "class V { public var x:Number; public var y:Number;\n"
    "  public function V(x:Number, y:Number) { this.x = x; this.y = y; }\n"
    "  public function minus(o:V):V { return new V(x - o.x, y - o.y); }\n"
    "  public function shifted(n:int):V { return new V(x + n, y); }\n"
    "  public function dot(o:V):Number { return x * o.x + y * o.y; }\n"
    "  public function weight():Number { return x; }\n"
    "  public function scaledBy(s:Number):V { return new V(x * s, y * s); }\n"
    "  public function unit():V { return scaledBy(1 / Math.sqrt(dot(this))); }\n"
    "  public function deep():Number { return deep(); }\n"
    "  public function text():String { return x + \",\" + y; } }\n"
    "class W extends V { public function W() { super(1, 2); }\n"
    "  override public function weight():Number { return 2; } }\n"
    "class Keeper { public var kept:V; }\n";

struct Case {
  const char* name;
  // Pasted between f's braces, so it must return a Number. Besides the parameters it can call
  // measure and keep, which heldOfBody declares.
  const char* body;  // of function f(a:V, b:V, k:Keeper, n:Number)
  // True when at least one register or temporary is held, not when all are. In
  // keep(a.minus(b.minus(a))) the inner temporary is only read by minus, which is enough for true,
  // although keep stores the outer one; keep(a.minus(b)) has just the stored one and expects
  // false.
  bool held;
};

// Neighbouring rows often differ in one respect. With loops, what counts is whether the store
// comes before the read on the same turn: where s += t.x precedes the store, turn 1 reads the
// instance made on turn 0, so the row expects false. Where t is made first, the continue at i == 1
// only skips a read, and the row expects true.
const Case kCases[] = {
    {"fields and readers", "var t:V = a.minus(b); return t.x + t.dot(b) + b.dot(t) + t.dot(t);", true},
    {"a reader's other argument", "var t:V = a.minus(b); return t.dot(a.minus(b));", true},
    {"constructed in the body", "var t:V = new V(n, 1); return t.x + t.dot(b);", true},
    {"constructed and stored", "var t:V = new V(n, 1); k.kept = t; return t.x;", false},
    {"constructed from a String", "var t:V = new V(Number(String(n)), 1); return t.x;", true},
    {"stored in a field", "var t:V = a.minus(b); k.kept = t; return t.x;", false},
    {"passed to a non-reader", "var t:V = a.minus(b); return Number(t.text().length);", false},
    {"read by a function", "var t:V = a.minus(b); return measure(t);", true},
    {"passed to a callee that keeps it", "var t:V = a.minus(b); return keep(t);", false},
    {"compared", "var t:V = a.minus(b); return t == b ? 1 : 0;", false},
    {"captured", "var t:V = a.minus(b); var f:Function = function ():Number { return t.x; }; return f();", false},
    {"an overridden reader", "var t:V = a.minus(b); return t.weight();", false},
    {"an int parameter", "var t:V = a.shifted(n); return t.x;", false},
    {"read after a branch", "var t:V = a.minus(b); if (n > 0) n = 1; return t.x;", true},
    {"read in both arms of a branch", "var t:V = a.minus(b); if (n > 0) return t.dot(a); return t.x;", true},
    {"read where the store may not have run", "var t:V = null; if (n > 0) t = a.minus(b); return t.x;", false},
    {"read on a later turn before the store",
     "var s:Number = 0; var t:V = a; for (var i:int = 0; i < 3; i++) { s += t.x; t = a.minus(b); } return s;", false},
    {"made on every turn of a loop",
     "var s:Number = 0; for (var i:int = 0; i < 3; i++) { var t:V = a.minus(b); if (i == 1) continue; s += t.x; } return s;",
     true},
    {"stored twice", "var t:V = a.minus(b); var s:Number = t.x; t = b; return s + t.x;", false},
    {"copied", "var t:V = a.minus(b); var u:V = t; return u.x;", false},
    {"a temporary read by a reader", "return a.minus(b).dot(b) + b.dot(new V(n, 2));", true},
    {"a temporary taken by a maker", "return keep(a.minus(b.minus(a)));", true},
    {"a temporary kept", "return keep(a.minus(b));", false},
    {"a temporary stored in a field", "k.kept = a.minus(b); return 0;", false},
    {"a temporary taken by a maker that calls", "return keep(a.minus(b).unit());", true},
    {"a reader that calls itself", "var t:V = a.minus(b); return t.deep();", false},
    {"a temporary taken past a branch", "return a.minus(b).dot(n > 0 ? a : b);", false},
};

// The held registers and temporaries of f, whose body is given, over the classes above.
std::vector<HeldRegister> heldOfBody(const char* name, const char* body) {
  const std::string source = std::string(kClasses) + "var last:V;\n" +
                             "function measure(v:V):Number { return v.x * v.y; }\n" +
                             "function keep(v:V):Number { last = v; return v.x; }\n" +
                             "function f(a:V, b:V, k:Keeper, n:Number):Number { " + body + " }\n";
  TypedBlock typed = typedSourceBlock("held.ls", source);
  // An empty result looks the same as "nothing held", which rows expecting false would accept. The
  // recorded failure is what makes the test fail in that case.
  if (!typed.block.has_value() || !typed.types.has_value()) {
    ADD_FAILURE() << name << ": no typed block";
    return {};
  }
  // Changes the types in place, so it has to run before findHeldRegisters, which is given the same
  // types.
  bindCallsOfClosedHierarchy(*typed.types);
  const lsc::block::Block& block = *typed.block;
  // The source built above always declares f, so this 0 is only a starting value.
  std::uint32_t f = 0;
  for (std::uint32_t i = 0; i < block.methods.size(); ++i) {
    if (block.pools.strings.at(block.methods[i].name) == "f") f = i;
  }
  // Bodies are matched through the method index they carry, not by their position in the list.
  for (const lsc::block::MethodBody& methodBody : block.bodies) {
    if (methodBody.method != f) continue;
    std::string failure;
    const std::optional<StackLayout> layout = layOut(block, methodBody, failure);
    if (!layout.has_value()) {
      ADD_FAILURE() << name << ": " << failure;
      return {};
    }
    return findHeldRegisters(block, *typed.types, methodBody, *layout, typed.types->at(f));
  }
  ADD_FAILURE() << name << ": no body of f";
  return {};
}

TEST(HeldInstancesTest, OnlyRegistersThatNoRouteLetsOutAreHeld) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
  // identifies it.
  for (const Case& test : kCases) EXPECT_EQ(!heldOfBody(test.name, test.body).empty(), test.held) << test.name;
}

// A maker call that takes a held temporary makes a held register of its own: both are held.
TEST(HeldInstancesTest, AMakerOfHeldValuesMakesAHeldRegister) {
  const std::vector<HeldRegister> held = heldOfBody("chain", "var t:V = a.minus(b).unit(); return t.x + t.dot(b);");
  // Stops the test on a wrong count, since the lines below index both entries.
  ASSERT_EQ(held.size(), 2u);
  // The result of a.minus(b) comes first, then t, which receives the result of unit().
  EXPECT_TRUE(held[0].temporary);
  EXPECT_FALSE(held[1].temporary);
  // The two reads are t.x and the call t.dot(b).
  EXPECT_EQ(held[1].reads.size(), 2u);
}

}  // namespace
}  // namespace lsaotc
