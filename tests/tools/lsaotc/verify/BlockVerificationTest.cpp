#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "builtin_glue.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsaotc/verify/BlockVerification.h"
#include "tools/lsaotc/verify/OverriddenMethods.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/core/Binding.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/runtime/AotValue.h"

namespace lsaotc {
namespace {

std::vector<std::uint8_t> compileBytes(const std::string& source) {
  lsc::compiler::Compiler compiler;
  compiler.addSource("test.ls", source);
  std::optional<lsc::block::Block> block = compiler.compile();
  EXPECT_TRUE(block.has_value()) << compiler.errors();
  if (!block) return {};
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes = lsc::block::BlockWriter::write(*block);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? std::move(bytes).value() : std::vector<std::uint8_t>();
}

// How many times part occurs in text.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The bound calls with an int result of a verified block, in code order.
std::vector<const BoundCall*> intCallsOf(const VerifiedBlock& types) {
  std::vector<const BoundCall*> calls;
  for (const auto& [method, verified] : types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      if (instruction.hasCall && instruction.call.resultForm == TypedForm::Int) calls.push_back(&instruction.call);
    }
  }
  return calls;
}

// The slot defaults a construction or a base constructor call records, picked from an instruction:
// the call's argument count, whether its constructor stores every default first, how many there are.
struct RecordedDefaults {
  std::uint32_t argc = 0;
  bool storedFirst = false;
  std::size_t count = 0;
};
using DefaultsByArgumentCount = std::map<std::uint32_t, std::pair<bool, std::size_t>>;

// The source compiled and verified, and of each instruction that pick records defaults for, those
// defaults by the call's argument count (empty, after a failed expectation, when a step fails).
DefaultsByArgumentCount recordedDefaults(const std::string& source,
                                         const std::function<std::optional<RecordedDefaults>(const VerifiedInstruction&)>& pick) {
  const std::vector<std::uint8_t> bytes = compileBytes(source);
  std::string failure;
  const std::optional<VerifiedBlock> types = bytes.empty() ? std::nullopt : verifyBlockTypes(bytes, {}, failure);
  EXPECT_TRUE(types.has_value()) << failure;
  DefaultsByArgumentCount seen;
  if (!types) return seen;
  for (const auto& [method, verified] : *types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      if (const std::optional<RecordedDefaults> recorded = pick(instruction)) {
        seen[recorded->argc] = {recorded->storedFirst, recorded->count};
      }
    }
  }
  return seen;
}

// A source compiled, verified and translated twice: typed (with the verifier's record) and untyped
// (without it). Both empty, after a failed expectation, when a step fails.
struct Translations {
  BlockTranslation typed;
  BlockTranslation untyped;
};
Translations translateBothWays(const std::string& source) {
  const std::vector<std::uint8_t> bytes = compileBytes(source);
  std::string failure;
  const std::optional<VerifiedBlock> types = bytes.empty() ? std::nullopt : verifyBlockTypes(bytes, {}, failure);
  EXPECT_TRUE(types.has_value()) << failure;
  const lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::read(bytes);
  EXPECT_TRUE(block.ok());
  if (!types || !block.ok()) return {};
  return {translateBlock(block.value(), bytes, {"typed", "", &*types}), translateBlock(block.value(), bytes, {"untyped", ""})};
}

// The definition of the generated method function (a line "TYPE mN(...) {" up to its closing brace)
// whose body holds marker; empty when none does.
std::string definitionHolding(const std::string& code, const std::string& marker) {
  for (std::size_t at = code.find(" m"); at != std::string::npos; at = code.find(" m", at + 1)) {
    const std::size_t lineStart = code.rfind('\n', at) + 1;
    const std::size_t lineEnd = code.find('\n', at);
    if (code.compare(lineEnd - 3, 3, ") {") != 0 || code.find('(', lineStart) < at) continue;
    const std::string definition = code.substr(lineStart, code.find("\n}\n", lineStart) - lineStart);
    if (definition.find(marker) != std::string::npos) return definition;
  }
  return std::string();
}

// What the verifier proved, as the translator reads it: native forms of typed locals and operands,
// properties bound to slots (with their offsets, reference slots included) and calls bound to dispatch
// slots (direct when every parameter has a native or the any type, is an Object parameter with a
// typed argument, or is a String or class-typed parameter whose argument is proven of its type or
// null before the call: a `*` or Object argument is left to the callee's own coercion).
TEST(BlockVerificationTest, RecordsFormsSlotsAndBoundCalls) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "class P {\n"
      "  public var x:Number = 0;\n"
      "  public var n:int = 0;\n"
      "  public var name:String;\n"
      "  public function twice(k:int):int { return k * 2; }\n"
      "  public function named(s:String):String { return s; }\n"
      "}\n"
      "function f(p:P):int {\n"
      "  var i:int = 3;\n"
      "  p.x = 1.5;\n"
      "  p.name = p.named(\"a\");\n"
      "  p.n = p.twice(i);\n"
      "  return p.n;\n"
      "}\n"
      "function g(p:P, u:*, o:Object):void {\n"
      "  p.name = p.named(u);\n"
      "  p.name = p.named(null);\n"
      "  f(null);\n"
      "  f(o);\n"
      "}\n"
      "f(new P());\n"
      "g(new P(), 1, 2);\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;

  constexpr auto kString = static_cast<std::uint8_t>(vexcore::AotValueKind::kString);
  constexpr auto kObject = static_cast<std::uint8_t>(vexcore::AotValueKind::kObject);
  bool intLocal = false;
  bool numberSlot = false;
  bool stringSlot = false;
  int intCalls = 0;
  int stringCalls = 0;  // p.named("a"), p.named(u), p.named(null)
  int objectCalls = 0;  // f(new P()), f(null), f(o)
  int unprovenStringCalls = 0;  // p.named(u)
  int unprovenObjectCalls = 0;  // f(o)
  for (const auto& [method, verified] : *types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      EXPECT_TRUE(instruction.hasAfter) << "method " << method << " offset " << offset;
      for (int i = 0; i < verified.localCount; ++i) intLocal |= instruction.before.local(i) == TypedForm::Int;
      if (instruction.hasSlot && instruction.slot.form == TypedForm::Number) {
        numberSlot = true;
        EXPECT_TRUE(instruction.slot.hasOffset);
        EXPECT_GT(instruction.slot.offset, 0u);
      }
      // p.name: a String slot, read and written at its offset as its untagged pointer.
      if (instruction.hasSlot && instruction.slot.form == TypedForm::Atom &&
          instruction.slot.storage == static_cast<std::uint8_t>(vexcore::SlotStorage::kString)) {
        stringSlot = true;
        EXPECT_TRUE(instruction.slot.hasOffset);
        EXPECT_GT(instruction.slot.offset, 0u);
        EXPECT_TRUE(instruction.slot.typed);
      }
      if (!instruction.hasCall) continue;
      const BoundCall& call = instruction.call;
      if (call.argc == 3) {
        // g(new P(), 1, 2): the int argument reaches the Object parameter as its Atom.
        EXPECT_TRUE(call.direct);
        EXPECT_EQ(call.pointerKinds, (std::vector<std::uint8_t>{kObject, 0, 0}));
        continue;
      }
      ASSERT_EQ(call.argc, 1u);
      ASSERT_EQ(call.pointerKinds.size(), call.params.size());
      if (call.params == std::vector<TypedForm>{TypedForm::Int}) {
        // p.twice(i)
        ++intCalls;
        EXPECT_TRUE(call.direct);
        EXPECT_EQ(call.pointerKinds, std::vector<std::uint8_t>{0});
        continue;
      }
      ASSERT_EQ(call.params, std::vector<TypedForm>{TypedForm::Atom});
      const bool string = call.resultForm == TypedForm::Atom;
      const std::uint8_t proven = call.direct ? (string ? kString : kObject) : 0;
      EXPECT_EQ(call.pointerKinds, std::vector<std::uint8_t>{proven});
      ++(string ? stringCalls : objectCalls);
      if (!call.direct) ++(string ? unprovenStringCalls : unprovenObjectCalls);
    }
  }
  EXPECT_TRUE(intLocal);
  EXPECT_TRUE(numberSlot);
  EXPECT_TRUE(stringSlot);
  EXPECT_EQ(intCalls, 1);
  EXPECT_EQ(stringCalls, 3);
  EXPECT_EQ(objectCalls, 3);
  EXPECT_EQ(unprovenStringCalls, 1);
  EXPECT_EQ(unprovenObjectCalls, 1);
}

// A construction skips the slot defaults that its constructor stores before anything can read the
// instance (parameters and constants stored by its opening instructions, numbers converted on the
// way), and only those: not a default read first, one left unstored, or one stored from an untyped
// value (its valueOf runs code). Constructions are told apart by their argument counts.
TEST(BlockVerificationTest, ConstructionsSkipOnlyDefaultsTheirConstructorStoresFirst) {
  const std::string source =
      "class Full { public var x:Number = 1; public var n:int = 2; public var s:String;\n"
      "  public function Full(x:int, n:Number) { this.x = x; this.n = n; s = \"t\"; } }\n"
      "class Reads { public var x:Number = 1; public var seen:Number;\n"
      "  public function Reads(x:Number) { seen = this.x; this.x = x; } }\n"
      "class Missing { public var x:Number = 1; public var y:Number = 2;\n"
      "  public function Missing(x:Number, y:Number, z:Number) { this.x = x + y; this.y = z; } }\n"
      "class Untyped { public var x:Number = 1;\n"
      "  public function Untyped(a:*, b:*, c:*, d:*) { this.x = a; } }\n"
      "class Bare { public var x:Number; public var y:Boolean = true;\n"
      "  public function Bare(a:Number, b:Boolean, c:Number, d:Number, e:Number) { y = b; x = a; } }\n"
      "var full:Full = new Full(1, 2);\n"
      "var reads:Reads = new Reads(1);\n"
      "var missing:Missing = new Missing(1, 2, 3);\n"
      "var untyped:Untyped = new Untyped(1, 2, 3, 4);\n"
      "var bare:Bare = new Bare(1, true, 3, 4, 5);\n";
  // By argument count: whether the construction skips the defaults, and how many defaults there are.
  const DefaultsByArgumentCount seen = recordedDefaults(source, [](const VerifiedInstruction& instruction) {
    const BoundConstruct& construct = instruction.construct;
    return instruction.hasConstruct ? std::optional<RecordedDefaults>({construct.constructor.argc, construct.storesDefaultsFirst,
                                                                       construct.defaultOffsets.size()})
                                    : std::nullopt;
  });
  const DefaultsByArgumentCount expected = {{2, {true, 2}}, {1, {false, 2}}, {3, {false, 2}}, {4, {false, 1}}, {5, {true, 2}}};
  EXPECT_EQ(seen, expected);
}

// A call that leaves out parameters passes their declared defaults in the callee's forms where no
// override can take the call (a final class's method); a method a subclass may override is called
// through its invoker, which takes the override's defaults.
TEST(BlockVerificationTest, CallsLeavingOutParametersPassDefaultsOnlyToFixedCallees) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "final class F { public function m(a:int, b:Number = 2.5, c:Boolean = true, d:F = null, e:* = 7):int { return a; } }\n"
      "class O { public function m(a:int, b:Number = 2.5):int { return a; } }\n"
      "new F().m(1);\n"
      "new F().m(1, 2, false, null, 3);\n"
      "new O().m(1, 2);\n"
      "new O().m(1);\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  std::vector<std::pair<bool, std::vector<std::uint64_t>>> calls;
  for (const auto& [method, verified] : *types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      if (instruction.hasCall && instruction.call.resultForm == TypedForm::Int) {
        calls.emplace_back(instruction.call.direct, instruction.call.defaults);
      }
    }
  }
  const std::uint64_t twoAndAHalf = std::bit_cast<std::uint64_t>(2.5);
  const std::vector<std::pair<bool, std::vector<std::uint64_t>>> expected = {
      {true, {twoAndAHalf, 1, 0, vexcore::integerAtom(7)}}, {true, {}}, {true, {}}, {false, {}}};
  EXPECT_EQ(calls, expected);
}

// Each bound method call records whether a class of the block overrides its callee: a method
// overridden two levels down, or by a sibling of the receiver's class, is; one no class overrides
// (called on its own class or a subclass that inherits it) is not. A closed block's calls of the
// latter take their callee as fixed; the others keep testing the receiver's table.
TEST(BlockVerificationTest, CallsRecordWhetherTheBlockOverridesTheirCallee) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "class A { public function kept():int { return 1; } public function deep():int { return 2; }\n"
      "  public function sibling():int { return 3; } }\n"
      "class B extends A {}\n"
      "class C extends B { override public function deep():int { return 20; } }\n"
      "class D extends A { override public function sibling():int { return 30; } }\n"
      "var b:B = new C();\n"
      "var total:int = b.kept() * 1000 + b.deep() * 100 + b.sibling() * 10 + new A().kept();\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  const auto calls = [&] {
    std::vector<std::pair<bool, bool>> seen;  // by call in code order: overridden, exact
    for (const BoundCall* call : intCallsOf(*types)) seen.emplace_back(call->calleeOverridden, call->exactCallee);
    return seen;
  };
  const std::vector<std::pair<bool, bool>> open = {{false, false}, {true, false}, {true, false}, {false, false}};
  EXPECT_EQ(calls(), open);
  bindCallsOfClosedHierarchy(*types);
  const std::vector<std::pair<bool, bool>> closed = {{false, true}, {true, false}, {true, false}, {false, true}};
  EXPECT_EQ(calls(), closed);
}

// A call records the methods that override its callee below the callee's class, overrides of
// overrides too, each once; only a closed block says that they are all the slot may hold.
TEST(BlockVerificationTest, CallsRecordTheOverridesOfTheirCallee) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "class A { public function f():int { return 1; } }\n"
      "class B extends A { override public function f():int { return 2; } }\n"
      "class C extends B { override public function f():int { return 3; } }\n"
      "class D extends A { override public function f():int { return 4; } }\n"
      "class E extends D {}\n"
      "var a:A = new C();\n"
      "var b:B = new C();\n"
      "var e:E = new E();\n"
      "var total:int = a.f() * 100 + b.f() * 10 + e.f();\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  const std::vector<const BoundCall*> calls = intCallsOf(*types);
  ASSERT_EQ(calls.size(), 3u);
  const BoundCall& throughA = *calls[0];
  const BoundCall& throughB = *calls[1];
  const BoundCall& throughE = *calls[2];
  // A.f: B's, C's (an override of B's) and D's, each a method of the block other than the callee.
  EXPECT_EQ(throughA.overrides.size(), 3u);
  std::set<std::int32_t> distinct(throughA.overrides.begin(), throughA.overrides.end());
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_EQ(distinct.count(throughA.calleeMethod), 0u);
  EXPECT_EQ(distinct.count(-1), 0u);
  // B.f: C's alone, which A.f's list holds too; D.f, which E inherits, has none.
  ASSERT_EQ(throughB.overrides.size(), 1u);
  EXPECT_EQ(distinct.count(throughB.overrides[0]), 1u);
  EXPECT_EQ(distinct.count(throughB.calleeMethod), 1u);
  EXPECT_TRUE(throughE.overrides.empty());
  EXPECT_FALSE(throughE.calleeOverridden);
  for (const BoundCall* call : calls) EXPECT_FALSE(call->overridesKnown);
  bindCallsOfClosedHierarchy(*types);
  EXPECT_TRUE(throughA.overridesKnown);
  EXPECT_TRUE(throughB.overridesKnown);
  EXPECT_FALSE(throughE.overridesKnown) << "bound exactly instead";
  EXPECT_TRUE(throughE.exactCallee);
}

// A constructsuper whose base is a class of the block is bound to the base's constructor, its
// parameters' forms and left-out defaults recorded; one whose base is Object or an engine class is not.
TEST(BlockVerificationTest, BaseConstructorCallsAreBoundWhereTheBaseIsOfTheBlock) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "class A { public var x:Number; public function A(x:Number, n:int = 3) { this.x = x * n; } }\n"
      "class B extends A { public function B() { super(2.5); } }\n"
      "class C extends Error { public function C() { super(\"c\"); } }\n"
      "var total:Number = new B().x + new C().message.length;\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  std::vector<const BoundCall*> bound;
  int unbound = 0;
  for (const auto& [method, verified] : *types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      if (instruction.hasSuperConstruct) bound.push_back(&instruction.superConstructor);
      else if (instruction.constructsObjectBase) ++unbound;
    }
  }
  // A's (based on Object) and C's (based on Error) are not bound.
  EXPECT_EQ(unbound, 1);
  ASSERT_EQ(bound.size(), 1u);
  const BoundCall& call = *bound[0];
  EXPECT_TRUE(call.direct);
  EXPECT_TRUE(call.exactCallee);
  EXPECT_GE(call.calleeMethod, 0);
  EXPECT_EQ(call.argc, 1u);
  EXPECT_EQ(call.params, (std::vector<TypedForm>{TypedForm::Number, TypedForm::Int}));
  EXPECT_EQ(call.defaults, (std::vector<std::uint64_t>{3}));
}

// A constructsuper records the slot values its base class declares (those a zero-filled instance
// does not hold already) and whether the base constructor stores every one of them before anything
// can read the instance: none for a base without declared values, stored first by a base based on
// Object that stores them from its parameters at once (a String among them), not by one that reads
// one first (a Number declared without a value holds NaN) or by one whose own base is another class.
// Calls are told apart by their argument counts.
TEST(BlockVerificationTest, BaseConstructorCallsRecordTheBaseDefaultsAndWhetherTheBaseStoresThemFirst) {
  const std::string source =
      "class Bare { public var a:int; public var b:String; public var c:Bare;\n"
      "  public function Bare(a:int) { this.a = a; } }\n"
      "class First { public var x:Number = 1; public var s:String = \"d\";\n"
      "  public function First(x:Number, s:String) { this.x = x; this.s = s; } }\n"
      "class Reads { public var x:Number = 1; public var seen:Number;\n"
      "  public function Reads(x:Number, y:Number, z:Number) { seen = this.x; this.x = x; } }\n"
      "class Upper extends Bare { public var u:int = 3;\n"
      "  public function Upper(a:int, b:int, c:int, d:int) { super(a); u = b; } }\n"
      "class OnBare extends Bare { public function OnBare() { super(1); } }\n"
      "class OnFirst extends First { public function OnFirst() { super(2, \"t\"); } }\n"
      "class OnReads extends Reads { public function OnReads() { super(1, 2, 3); } }\n"
      "class OnUpper extends Upper { public function OnUpper() { super(1, 2, 3, 4); } }\n"
      "var made:Array = [new OnBare(), new OnFirst(), new OnReads(), new OnUpper()];\n";
  // By argument count: whether the base stores its values first, and how many it declares.
  const DefaultsByArgumentCount seen = recordedDefaults(source, [](const VerifiedInstruction& instruction) {
    return instruction.hasSuperConstruct
               ? std::optional<RecordedDefaults>({instruction.superConstructor.argc, instruction.baseStoresDefaultsFirst,
                                                  instruction.baseDefaultOffsets.size()})
               : std::nullopt;
  });
  // Upper's own call of Bare (one argument) is recorded as OnBare's is.
  const DefaultsByArgumentCount expected = {{1, {true, 0}}, {2, {true, 2}}, {3, {false, 2}}, {4, {false, 1}}};
  EXPECT_EQ(seen, expected);
}

// A store into a String slot is proven where the value is known to be a string or null (a String
// parameter or result, a joined text, the null literal), and not for a value of another type (an
// untyped value, an Object), which the slot's own write converts. Told apart by the slot's
// offset, in the order of the declarations.
TEST(BlockVerificationTest, StringSlotStoresAreProvenOnlyForStringsAndNull) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "class Holder { public var fromParameter:String; public var fromJoin:String; public var fromNull:String;\n"
      "  public var fromCall:String; public var fromAny:String; public var fromObject:String;\n"
      "  public function text():String { return \"t\"; }\n"
      "  public function Holder(s:String, a:*, o:Object) {\n"
      "    fromParameter = s; fromJoin = s + \"x\"; fromNull = null; fromCall = text();\n"
      "    fromAny = a; fromObject = o; } }\n"
      "var h:Holder = new Holder(\"s\", 1, {});\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  // The proven stores by slot offset, in the order of the slots.
  std::map<std::uint32_t, bool> proven;
  for (const auto& [method, verified] : *types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      if (instruction.hasSlot && instruction.slot.hasOffset &&
          instruction.slot.storage == static_cast<std::uint8_t>(vexcore::SlotStorage::kString) &&
          instruction.after.stackDepth + 2 == instruction.before.stackDepth) {
        proven[instruction.slot.offset] = instruction.slot.storesProvenString;
      }
    }
  }
  std::vector<bool> inOrder;
  for (const auto& [offset, isProven] : proven) inOrder.push_back(isProven);
  EXPECT_EQ(inOrder, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(BlockVerificationTest, TheBuiltinBlockIsRecordedFromItsOwnLoad) {
  const vexcore::CompiledBlockRecord* record = vexcore::glue::builtinGlue().record;
  ASSERT_NE(record, nullptr);
  const std::vector<std::uint8_t> bytes(record->blockBytes, record->blockBytes + record->blockLength);
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  EXPECT_GT(types->size(), 100u);
}

// A block that does not load gives no record and says why; the translation is then untyped.
TEST(BlockVerificationTest, ABlockThatDoesNotLoadGivesTheReason) {
  std::string failure;
  EXPECT_FALSE(verifyBlockTypes({0x10, 0x00, 0x2e, 0x00, 0x07}, {}, failure).has_value());
  EXPECT_FALSE(failure.empty());
  failure.clear();
  const std::vector<std::uint8_t> bytes = compileBytes("function f():int { return 1; }\nf();\n");
  EXPECT_FALSE(verifyBlockTypes(bytes, {{0x01, 0x02}}, failure).has_value()) << "a dependency that does not parse";
  EXPECT_FALSE(failure.empty());
}

// A method the verifier rejects (a pop from an empty stack): no record, the VerifyError's text as
// the reason, and the process goes on.
TEST(BlockVerificationTest, AMethodThatFailsVerificationGivesTheReason) {
  lsc::compiler::Compiler compiler;
  compiler.addSource("test.ls", "function f():void {}\nf();\n");
  std::optional<lsc::block::Block> block = compiler.compile();
  ASSERT_TRUE(block.has_value()) << compiler.errors();
  ASSERT_FALSE(block->bodies.empty());
  lsc::block::MethodBody& body = block->bodies.front();
  body.code = {static_cast<std::uint8_t>(vexcore::Opcode::Pop), static_cast<std::uint8_t>(vexcore::Opcode::ReturnVoid)};
  body.handlers.clear();
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes =
      lsc::block::BlockWriter::write(*block, lsc::block::InstructionCheck::None);
  ASSERT_TRUE(bytes.ok());
  std::string failure;
  EXPECT_FALSE(verifyBlockTypes(bytes.value(), {}, failure).has_value());
  EXPECT_NE(failure.find("VerifyError"), std::string::npos) << failure;
}

// A method that only reads its receiver's native slots runs without a frame of its own: no frame
// entry or exit, no null test of the receiver, and a stack check only in the entry reached by address
// (native code may call it in a loop and poll nowhere else), not in the one its compiled callers call
// by name. Reading another object's slot (which may be null), calling, or looping keeps the frame.
TEST(BlockVerificationTest, InlineAccessorsRunWithoutAFrame) {
  const Translations both = translateBothWays(
      "class P {\n"
      "  public var x:Number = 1;\n"
      "  public var n:int = 2;\n"
      "  public function area():Number { return x * n; }\n"
      "  public function other(p:P):Number { return p.x + 1; }\n"
      "  public function twice():Number { return area() * 2; }\n"
      "  public function sum(k:int):int { var t:int = 0; while (k > 0) { t += n; k--; } return t; }\n"
      "  public function sumTwice(k:int):Number { var t:Number = 0; while (k > 0) { t += twice(); k--; } return t; }\n"
      "}\n"
      "var p:P = new P();\n"
      "p.area(); p.other(p); p.twice(); p.sum(2); p.sumTwice(2);\n");
  const std::string& code = both.typed.source;
  const std::string area = definitionHolding(code, "readIntField(vexcore::aot::typed::provenObject(");
  ASSERT_FALSE(area.empty()) << code;
  EXPECT_EQ(area.find("CallFrame frame(vm, env)"), std::string::npos) << area;
  EXPECT_EQ(area.find("aotCheckStack"), std::string::npos) << area;
  EXPECT_EQ(area.rfind("[[gnu::always_inline]] inline double m", 0), 0u) << "callers inline it\n" << area;
  EXPECT_EQ(area.find("aotExitMethod"), std::string::npos) << area;
  EXPECT_EQ(area.find("boundObject"), std::string::npos) << area;
  EXPECT_EQ(area.find("boundTaggedObject"), std::string::npos) << area;
  // An observed call links the record in an entry of its own, out of line, and runs the same body.
  EXPECT_EQ(area.find("CallFrameRecord"), std::string::npos) << area;
  const std::size_t nameAt = area.find(" m", area.find("double")) + 1;
  const std::string body = area.substr(nameAt, area.find('(') - nameAt);
  const std::string entry = body.substr(0, body.rfind("_unobserved"));
  const std::string observed = definitionHolding(code, "aotEnterObserved(&record");
  EXPECT_EQ(observed.rfind("[[gnu::noinline, gnu::cold]] double " + entry + "_observed(", 0), 0u) << code;
  EXPECT_NE(observed.find("return " + body + "("), std::string::npos) << "still on an observer's call stack\n" << observed;
  EXPECT_NE(definitionHolding(code, "return " + entry + "_observed(").find("inline double " + entry + "("), std::string::npos)
      << code;
  // A body whose null test may raise an error runs without its frame too: the test links it first.
  const std::string tested = definitionHolding(code, "boundObject(st, ");
  ASSERT_FALSE(tested.empty()) << code;
  EXPECT_NE(tested.find("vexcore::UnlinkedFrame frame;\n"), std::string::npos) << tested;
  EXPECT_NE(tested.find("vexcore::aot::MethodState st(env, vm, &frame, sc, 1, true);"), std::string::npos) << tested;
  EXPECT_EQ(tested.find("aotExitMethod"), std::string::npos) << tested;
  // A body that calls a method or loops keeps its frame. It checks the stack before linking it,
  // unless it is small enough to be inlined into its callers (twice, and sum, whose loop calls nothing
  // and polls on a budget): it then runs on their native frames, and its entries reached from
  // elsewhere check instead. A body whose loop calls out (sumTwice) stays out of line.
  for (const auto& [marker, inlinedIntoCallers] : {std::pair{"compiledCode(callee", true},
                                                  std::pair{"backEdge(vm, env, pollBudget)", true},
                                                  std::pair{"backEdge(vm, env);", false}}) {
    const std::string framed = definitionHolding(code, marker);
    ASSERT_FALSE(framed.empty()) << marker << "\n" << code;
    const bool inlined = framed.starts_with("[[gnu::always_inline]]");
    EXPECT_EQ(inlined, inlinedIntoCallers) << framed;
    EXPECT_NE(framed.find(std::string(inlined ? "" : "vexcore::aotCheckStack(env, vm);\n    ") + "vexcore::CallFrame frame(vm, env);\n"),
              std::string::npos)
        << framed;
    EXPECT_EQ(framed.find("aotCheckStack") == std::string::npos, inlined) << framed;
    EXPECT_NE(framed.find("vexcore::aotExitMethod(&frame, vm);"), std::string::npos) << framed;
  }
  // A call by name passes the caller's core, which the callee's entry tests for an observer.
  EXPECT_NE(code.find(entry + "_from(s[0], callee, vm)"), std::string::npos) << code;
  const std::string byAddress = definitionHolding(code, "inline double " + entry + "(");
  EXPECT_NE(byAddress.find("vexcore::aotCheckStack(env, *env->core());\n    return " + body + "("), std::string::npos)
      << byAddress;
  const std::string fromCaller = definitionHolding(code, "inline double " + entry + "_from(");
  EXPECT_NE(fromCaller.find("aotCallerObserved(env, caller)"), std::string::npos) << fromCaller;
  EXPECT_EQ(fromCaller.find("aotCheckStack"), std::string::npos) << fromCaller;
  // Run-time calls read a copy of their operand slots: the operand stack's address never leaves a
  // body, in either form.
  for (const BlockTranslation* translation : {&both.typed, &both.untyped}) {
    EXPECT_EQ(translation->source.find("&s["), std::string::npos) << translation->source;
    EXPECT_NE(translation->source.find("vexcore::Atom passed["), std::string::npos) << translation->source;
  }
}

// A body of inline operations runs without a frame only while its frame stays small: one with
// hundreds of locals keeps its frame and its stack check.
TEST(BlockVerificationTest, OnlyASmallFrameRunsWithoutAFrame) {
  const struct {
    int locals;
    bool frameless;
  } cases[] = {{8, true}, {300, false}};
  for (const auto& c : cases) {
    std::string source = "class P {\n  public var n:int = 2;\n  public function wide():int {\n";
    for (int i = 0; i < c.locals; ++i) source += "    var v" + std::to_string(i) + ":int = n;\n";
    source += "    return v0 + v" + std::to_string(c.locals - 1) + ";\n  }\n}\nnew P().wide();\n";
    const std::string code = translateBothWays(source).typed.source;
    const std::string wide = definitionHolding(code, "readIntField(vexcore::aot::typed::provenObject(");
    ASSERT_FALSE(wide.empty()) << code;
    EXPECT_EQ(wide.find("CallFrame frame(vm, env)") == std::string::npos, c.frameless) << c.locals << "\n" << wide;
    EXPECT_EQ(wide.find("aotCheckStack") == std::string::npos, c.frameless) << c.locals << "\n" << wide;
  }
}

// A body whose only calls beside the inline operations are Math functions over doubles (which call
// nothing back and return in bounded time) runs without a frame; a call of any other Math method
// (random is a native call) needs one.
// Such a function never reads its receiver, the builtin Math class: the getlex before it looks no
// definition up when only the function's arguments are computed between them. A getlex whose value
// anything else may take (another Math getlex between, a native call) still finds it.
TEST(BlockVerificationTest, MathFunctionsOverDoublesRunWithoutAFrame) {
  const struct {
    const char* expression;
    bool frameless;
    std::size_t lookups;
  } cases[] = {{"Math.sin(n) + Math.sqrt(n)", true, 0},
               {"Math.sin(n) + Math.sqrt(n * 2 - 1)", true, 0},
               {"Math.floor(-n / 3)", true, 0},
               {"Math.max(n, Math.abs(n))", true, 1},
               {"Math.random() * n", false, 1}};
  for (const auto& c : cases) {
    const std::string source = std::string("class P {\n  public var n:Number = 2;\n  public function f():Number {\n") +
                               "    return " + c.expression + ";\n  }\n}\nnew P().f();\n";
    const std::string code = translateBothWays(source).typed.source;
    const std::string f = definitionHolding(code, "readNumberField(vexcore::aot::typed::provenObject(");
    ASSERT_FALSE(f.empty()) << code;
    EXPECT_EQ(f.find("CallFrame frame(vm, env)") == std::string::npos, c.frameless) << c.expression << "\n" << f;
    // Every one is small, so inlined into its callers: the body checks no stack, and the entry reached
    // by address checks it for the body without a frame of its own or (as any small framed body's does)
    // for the one inlined with its frame.
    EXPECT_TRUE(f.starts_with("[[gnu::always_inline]] inline double m")) << c.expression << "\n" << f;
    EXPECT_EQ(f.find("aotCheckStack"), std::string::npos) << c.expression << "\n" << f;
    const std::size_t nameAt = f.find(" m", f.find("double")) + 1;
    const std::string entry = f.substr(nameAt, f.find("_unobserved(") - nameAt);
    EXPECT_NE(definitionHolding(code, "inline double " + entry + "(").find("vexcore::aotCheckStack(env, *env->core());\n"),
              std::string::npos)
        << c.expression << "\n" << code;
    // A lookup of the Math class by its name (its class object, kept for the call once found).
    std::size_t lookups = 0;
    for (const std::string lookup : {"vexcore::aot::knownClass(st, ", "vexcore::aot::typed::boundClass(st, "}) {
      for (std::size_t at = f.find(lookup); at != std::string::npos; at = f.find(lookup, at + 1)) ++lookups;
    }
    EXPECT_EQ(lookups, c.lookups) << c.expression << "\n" << f;
  }
}

// The entry compiled callers call by name is emitted only for a method such a caller names.
TEST(BlockVerificationTest, OnlyNamedCalleesHaveACallersEntry) {
  const std::string code = translateBothWays(
      "final class P {\n"
      "  public var n:int = 2;\n"
      "  public function inner():int { return n; }\n"
      "  public function outer():int { return inner() + 1; }\n"
      "}\n"
      "var p:P;\n").typed.source;
  const std::string outer = definitionHolding(code, "_from(s[0], callee, vm)");
  ASSERT_FALSE(outer.empty()) << code;
  const std::size_t callAt = outer.find("_from(s[0], callee, vm)");
  const std::size_t nameAt = outer.rfind(' ', callAt) + 1;
  const std::string inner = outer.substr(nameAt, callAt - nameAt);
  std::size_t callerEntries = 0;
  for (std::size_t at = code.find("_from("); at != std::string::npos; at = code.find("_from(", at + 1)) {
    std::size_t start = at;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(code[start - 1])) != 0 || code[start - 1] == '_')) --start;
    EXPECT_EQ(code.substr(start, at - start), inner) << code;
    ++callerEntries;
  }
  EXPECT_EQ(callerEntries, 3u) << "the declaration, the definition and the call\n" << code;
}

// Where the verifier proved an object (a `new` result kept in a local) a slot access has no null
// test; a parameter that may be null is tested at its first use only, its later copies being of a
// register already tested.
TEST(BlockVerificationTest, ProvenObjectsNeedNoNullTest) {
  const BlockTranslation typed = translateBothWays(
      "class P { public var x:Number = 1; }\n"
      "function f(q:P):Number { var p:P = new P(); p.x = 2; return p.x + q.x + q.x; }\n"
      "f(new P());\n").typed;
  const std::string f = definitionHolding(typed.source, "writeNumberField(");
  ASSERT_FALSE(f.empty()) << typed.source;
  std::size_t tests = 0;
  for (std::size_t at = f.find("boundObject("); at != std::string::npos; at = f.find("boundObject(", at + 1)) ++tests;
  EXPECT_EQ(tests, 1u) << f;
}

// A getter or setter of the receiver's declared class is called through its dispatch slot like a
// method: by name while the slot holds the block's own function, with the int in its native form,
// never through the per-name lookup. A `*` value given to a String setter is no proven String: it
// goes through the callee's own coercion.
TEST(BlockVerificationTest, AccessorsAreCalledThroughTheirDispatchSlots) {
  const BlockTranslation typed = translateBothWays(
      "class P {\n"
      "  private var _n:int = 1;\n"
      "  private var _s:String;\n"
      "  public function get n():int { return _n; }\n"
      "  public function set n(v:int):void { _n = v; }\n"
      "  public function set s(v:String):void { _s = v; }\n"
      "}\n"
      "function bump(p:P, any:*):int { p.n = p.n + 1; p.s = any; return p.n; }\n"
      "function fresh():int { return new P().n; }\n"
      "bump(new P(), 2);\n").typed;
  const std::string& code = typed.source;
  // The function's name: the word before its parameter list, less the suffix of an unobserved body.
  const auto nameOf = [](const std::string& definition) {
    const std::size_t open = definition.find('(');
    const std::size_t start = definition.rfind(' ', open) + 1;
    const std::string name = definition.substr(start, open - start);
    return name.substr(0, name.rfind("_unobserved"));
  };
  const std::string getter = nameOf(definitionHolding(code, "readIntField("));
  const std::string setter = nameOf(definitionHolding(code, "writeIntField("));
  ASSERT_FALSE(getter.empty() || setter.empty()) << code;
  // On a receiver that may be null, the table is read after the null test, and the call remembers
  // the last table that held the getter.
  const std::string bump = definitionHolding(code, "receiverTable(st, ");
  ASSERT_FALSE(bump.empty()) << code;
  EXPECT_NE(bump.find("compiledCode(callee, reinterpret_cast<uintptr_t>(&" + getter + "), table, k"), std::string::npos)
      << bump;
  EXPECT_EQ(bump.find("getProperty("), std::string::npos) << bump;
  EXPECT_EQ(bump.find("setProperty("), std::string::npos) << bump;
  EXPECT_NE(bump.find("int32_t const a0 = "), std::string::npos) << bump;
  EXPECT_NE(bump.find("? " + setter + "_from(s[0], a0, callee, vm) : "), std::string::npos) << bump;
  EXPECT_EQ(bump.find("untaggedArgument"), std::string::npos) << bump;
  // On a receiver proven an object, a subclass may still override the getter: the call remembers the
  // last table that held it, in a variable of its own.
  const std::string fresh = definitionHolding(code, "objectTable(");
  ASSERT_FALSE(fresh.empty()) << code;
  EXPECT_NE(fresh.find("const vexcore::DispatchTable* k"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("compiledCode(callee, reinterpret_cast<uintptr_t>(&" + getter + "), table, k"), std::string::npos)
      << fresh;
}

// A builtin native's inline path on a receiver of a final class (a Vector) is the whole call, after
// the null test; on an Array, which a subclass may override, it follows the test of the binding. An
// int is below a uint where it is negative, else where it is below it as a uint.
TEST(BlockVerificationTest, NativesOfFinalClassesTakeTheirInlinePathUntested) {
  const std::string code = translateBothWays(
      "function sizes(v:Vector.<int>, a:Array):uint { return v.length + a.length; }\n"
      "function below(i:int, v:Vector.<int>):Boolean { return i < v.length; }\n"
      "sizes(new <int>[1], [2]);\n"
      "below(0, new <int>[]);\n").typed.source;
  const std::string sizes = definitionHolding(code, "arrayLength(");
  ASSERT_FALSE(sizes.empty()) << code;
  EXPECT_NE(sizes.find("boundObject(st, "), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("vectorLength<vexcore::IntVectorObject>(object)"), std::string::npos) << sizes;
  EXPECT_EQ(sizes.find("NativeCall::IntVectorLength"), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("NativeCall::ArrayLength"), std::string::npos) << sizes;
  const std::string below = definitionHolding(code, " < 0 || static_cast<uint32_t>(");
  ASSERT_FALSE(below.empty()) << code;
  EXPECT_EQ(below.find("static_cast<double>("), std::string::npos) << below;
  EXPECT_EQ(below.find("NativeCall::"), std::string::npos) << below;
}

// `new Vector.<C>()` and `new Vector.<*>()` make the vector from the class objects in one call; a
// vector made with a length keeps the type application and the construction.
TEST(BlockVerificationTest, EmptyVectorsOfProvenClassesAreMadeDirectly) {
  const std::string code = translateBothWays(
      "class Cell {}\n"
      "function cells():Vector.<Cell> { return new Vector.<Cell>(); }\n"
      "function anything():Vector.<*> { return new Vector.<*>(); }\n"
      "function sized():Vector.<Cell> { return new Vector.<Cell>(4); }\n"
      "cells(); anything(); sized();\n").typed.source;
  std::size_t made = 0;
  for (std::size_t at = code.find("typed::newEmptyVector(st, "); at != std::string::npos;
       at = code.find("typed::newEmptyVector(st, ", at + 1)) {
    ++made;
  }
  EXPECT_EQ(made, 2u) << code;
  const std::string sized = definitionHolding(code, "applyType(st, ");
  ASSERT_FALSE(sized.empty()) << code;
  EXPECT_NE(sized.find("construct(st, passed, 1)"), std::string::npos) << sized;
  EXPECT_EQ(sized.find("newEmptyVector"), std::string::npos) << sized;
}

// A new vector kept in a local or stored into a field of its own type is proven of it after a test of
// its element class object (null before its class is made, which gives a Vector.<*>); kept as a
// Vector.<*> or stored into an untyped field, it takes the general coercion and store.
TEST(BlockVerificationTest, NewVectorsKeptOrStoredAsTheirOwnTypeAreProven) {
  const std::string code = translateBothWays(
      "class Cell {}\n"
      "class Grid { public var cells:Vector.<Cell> = new Vector.<Cell>(); public var loose:* = new Vector.<Cell>(); }\n"
      "function kept():int { var v:Vector.<Cell> = new Vector.<Cell>(); return v.length; }\n"
      "function widened():int { var v:Vector.<*> = new Vector.<Cell>(); return v.length; }\n"
      "kept(); widened(); new Grid();\n").typed.source;
  const std::string grid = definitionHolding(code, "writeProvenObjectField(");
  ASSERT_FALSE(grid.empty()) << code;
  EXPECT_NE(grid.find("[[unlikely]] vexcore::aot::typed::writeAtomSlot(object, "), std::string::npos) << grid;
  const std::string kept = definitionHolding(code, "[[unlikely]] s[");
  ASSERT_FALSE(kept.empty()) << code;
  EXPECT_NE(kept.find(" = vexcore::aot::coerce(st, "), std::string::npos) << kept;
  std::size_t guarded = 0;
  for (std::size_t at = code.find("isNullAtom("); at != std::string::npos; at = code.find("isNullAtom(", at + 1)) ++guarded;
  EXPECT_EQ(guarded, 2u) << code;
}

// Elements of a Vector.<Number> and an Array by an int index: read and written in their forms, never
// through the per-name lookup; the vector's elements through the body's view of the vector its
// register holds, which every call forgets (the Array's store) and an element access does not.
TEST(BlockVerificationTest, ElementsAreAccessedByIndex) {
  const BlockTranslation typed = translateBothWays(
      "function scale(v:Vector.<Number>, a:Array, k:Number):void {\n"
      "  for (var i:int = 0; i < v.length; i++) { v[i] = v[i] * k; a[i] = v[i]; }\n"
      "}\n"
      "function sum(v:Vector.<Number>, w:Vector.<int>):Number {\n"
      "  var s:Number = 0;\n"
      "  for (var i:int = 0; i < w.length; i++) { w[i] = i; s += v[i]; }\n"
      "  return s;\n"
      "}\n"
      "scale(new Vector.<Number>(), [], 2);\n"
      "sum(new Vector.<Number>(), new Vector.<int>());\n").typed;
  const std::string scale = definitionHolding(typed.source, "arraySet(");
  ASSERT_FALSE(scale.empty()) << typed.source;
  EXPECT_NE(scale.find("VectorView<vexcore::DoubleVectorObject> vectorViewN1;"), std::string::npos) << scale;
  EXPECT_NE(scale.find("inView(vectorViewN1, object, si"), std::string::npos) << scale;
  EXPECT_NE(scale.find("vectorViewN1.entries[static_cast<uint32_t>(si"), std::string::npos) << scale;
  EXPECT_NE(scale.find("viewSetOutside<vexcore::DoubleVectorObject>(st, object, "), std::string::npos) << scale;
  EXPECT_NE(scale.find("vectorViewN1.object = nullptr;\n    { vexcore::ScriptObject* const object"), std::string::npos)
      << scale;
  EXPECT_NE(scale.find("vexcore::aot::typed::arraySet(object, "), std::string::npos) << scale;
  EXPECT_EQ(scale.find("vexcore::aot::getProperty("), std::string::npos) << scale;
  EXPECT_EQ(scale.find("vexcore::aot::setProperty("), std::string::npos) << scale;
  // Two vectors, a view each; only the accesses' rare paths and the back edge forget them (the store's
  // in the loop's copy too, which leaves for the body after it).
  const std::string sum = definitionHolding(typed.source, "inView(vectorViewI2, object, ");
  ASSERT_FALSE(sum.empty()) << typed.source;
  EXPECT_NE(sum.find("inView(vectorViewN1, object, "), std::string::npos) << sum;
  EXPECT_NE(sum.find("viewsBackEdgeOnBudget(vm, env, pollBudget, vectorViewI2, vectorViewN1);"), std::string::npos) << sum;
  EXPECT_EQ(occurrences(sum, "vectorViewI2.object = nullptr;"), 3u) << sum;
  EXPECT_EQ(occurrences(sum, "leftLoopCopy = true;"), 1u) << sum;
}

// Outside loops, reads of one vector with nothing called between them go through one view, which the
// call after them forgets; a read alone, or reads a call separates, take the vector's own access.
TEST(BlockVerificationTest, StraightReadsOfOneVectorShareAView) {
  const BlockTranslation typed = translateBothWays(
      "var log:Array = [];\n"
      "function note(x:Number):void { log.push(x); }\n"
      "function pair(v:Vector.<Number>, at:int):Number {\n"
      "  var x:Number = v[at] + v[int(at + 1)];\n"
      "  note(x);\n"
      "  return x;\n"
      "}\n"
      "function apart(v:Vector.<Number>, w:Vector.<int>, at:int):Number {\n"
      "  var x:Number = v[at];\n"
      "  note(x);\n"
      "  return x + v[int(at + 1)] + w[at];\n"
      "}\n"
      "pair(new <Number>[1, 2], 0);\n"
      "apart(new <Number>[1, 2], new <int>[3], 0);\n").typed;
  const std::string pair = definitionHolding(typed.source, "inView(vectorViewN1, object, ");
  ASSERT_FALSE(pair.empty()) << typed.source;
  EXPECT_EQ(occurrences(pair, "inView(vectorViewN1, object, "), 2u) << pair;
  EXPECT_NE(pair.find("vectorViewN1.object = nullptr;\n"), std::string::npos) << pair;
  const std::string apart = definitionHolding(typed.source, "vectorGet<vexcore::IntVectorObject>(");
  ASSERT_FALSE(apart.empty()) << typed.source;
  EXPECT_EQ(apart.find("VectorView<"), std::string::npos) << apart;
}

// With the verifier's record, an int loop is native C++: compares, increments and sums inline, the
// interrupt poll on the back edge (counted down, as the loop calls nothing), no runtime call for the
// arithmetic.
TEST(BlockVerificationTest, TypedTranslationKeepsIntLoopsNative) {
  const Translations translations = translateBothWays(
      "function sum(n:int):int {\n"
      "  var s:int = 0;\n"
      "  for (var i:int = 0; i < n; i++) s = (s + i) | 0;\n"
      "  return s;\n"
      "}\n"
      "sum(3);\n");
  const BlockTranslation& typed = translations.typed;
  EXPECT_EQ(typed.typedMethods, typed.compiledMethods);
  const std::string& code = typed.source;
  for (const char* call : {"vexcore::aot::add(", "vexcore::aot::lessThan(", "vexcore::aot::intOp(", "vexcore::aot::increment"}) {
    EXPECT_EQ(code.find(call), std::string::npos) << call;
  }
  EXPECT_NE(code.find("vexcore::aot::typed::backEdge(vm, env, pollBudget);"), std::string::npos);
  EXPECT_NE(code.find("int32_t ri1 = 0;"), std::string::npos) << "n as a native int";
  // Without the record every value is an Atom again.
  const BlockTranslation& untyped = translations.untyped;
  EXPECT_EQ(untyped.typedMethods, 0);
  EXPECT_NE(untyped.source.find("vexcore::aot::lessThan("), std::string::npos);
}

// A loop that calls nothing runs each iteration in bounded time: its back edge counts the body's poll
// budget down, polling once in so many times. A loop that calls out (here a function with a loop of
// its own) polls at every back edge.
TEST(BlockVerificationTest, TypedTranslationCountsDownThePollsOfLoopsThatCallNothing) {
  const std::string code = translateBothWays(
      "function count(n:int):int { var c:int = 0; while (c < n) c++; return c; }\n"
      "function sums(n:int):int {\n"
      "  var s:int = 0;\n"
      "  for (var i:int = 0; i < n; i++) {\n"
      "    for (var j:int = 0; j < i; j++) s = (s + j) | 0;\n"
      "    s = (s + count(i)) | 0;\n"
      "  }\n"
      "  return s;\n"
      "}\n"
      "sums(3);\n").typed.source;
  const std::string sums = definitionHolding(code, "vexcore::aot::typed::backEdge(vm, env);");
  ASSERT_FALSE(sums.empty()) << code;
  EXPECT_NE(sums.find("int32_t pollBudget = vexcore::aot::typed::kBackEdgePollBudget;\n"), std::string::npos) << sums;
  EXPECT_NE(sums.find("vexcore::aot::typed::backEdge(vm, env, pollBudget);"), std::string::npos) << sums;
}

// Sums, differences and products of ints that end in an int conversion are computed as integers
// (products beyond 2^53 fall back to the double), the two paths of a ternary return each return
// their own native value (nothing is boxed for the join), and compiled methods return int natively.
TEST(BlockVerificationTest, TypedTranslationKeepsIntArithmeticAndReturnsNative) {
  const BlockTranslation typed = translateBothWays(
      "function fib(n:int):int { return n < 2 ? n : fib(n - 1) + fib(n - 2); }\n"
      "function mix(a:int, b:int):int { return (a * b + a) & 0xFFFF; }\n"
      "fib(3);\n"
      "mix(1, 2);\n").typed;
  EXPECT_EQ(typed.typedMethods, typed.compiledMethods);
  const std::string& code = typed.source;
  const auto functionOf = [&](const std::string& marker) { return definitionHolding(code, marker); };
  // fib: the recursive calls take their int arguments and give their results as int32_t; nothing
  // overrides a function of the script's global, so they call fib's own function by name at once.
  const std::string fib = functionOf("static_cast<int64_t>(si0) + static_cast<int64_t>(si1)");
  ASSERT_FALSE(fib.empty()) << code;
  const std::string body = fib.substr(0, fib.find('(')).substr(std::string("int32_t ").size());
  const std::string self = body.substr(0, body.rfind("_unobserved"));
  EXPECT_EQ(fib.find("compiledCode(callee"), std::string::npos) << fib;
  EXPECT_NE(fib.find(" = " + self + "_from(s[0], a0, callee, vm);"), std::string::npos) << fib;
  EXPECT_EQ(fib.find("boxNumber(st, sd0)"), std::string::npos) << "the sum is not boxed for the join\n" << fib;
  EXPECT_EQ(fib.find("numberToInt"), std::string::npos) << fib;
  EXPECT_NE(fib.find("static_cast<int64_t>(si0) + static_cast<int64_t>(si1)"), std::string::npos) << fib;
  // mix: the product may exceed 2^53, so the integer path, its low bits multiplied in 32 bits, is taken
  // only while it is exact.
  const std::string mix = functionOf("isDoubleExact");
  ASSERT_FALSE(mix.empty()) << code;
  EXPECT_NE(mix.find("? static_cast<int32_t>(sw0) : vexcore::aot::typed::numberToInt(sd0)"),
            std::string::npos)
      << mix;
  EXPECT_NE(code.find("thunk_WI_I("), std::string::npos);
  EXPECT_NE(code.find("return vexcore::aotWordOf(fn("), std::string::npos);
}

}  // namespace
}  // namespace lsaotc
