// Classes, interfaces, scripts and blocks: the entries and traits the VM reads, the class
// order, class creation in script initialisers, initialisers and method flags.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Follows three indices, from instance to multiname to string, and drops the namespace, so classes
// with the same name in two packages would look alike.
std::vector<std::string> classNames(const block::Block& block) {
  std::vector<std::string> names;
  for (const block::InstanceInfo& instance : block.instances) {
    names.push_back(block.pools.strings[block.pools.multinames[instance.name].name]);
  }
  return names;
}

// The source lists Leaf, Middle, Root, Marked, Lone. Leaf needs Middle, which needs Root and then
// Marked, so these come out first and Lone keeps its place at the end. With Lone and Root listed,
// those two lead, and Leaf again pulls in what is still missing: Marked, then Middle.
TEST(ClassCodegenTest, BasesComeBeforeTheirSubclassesAndTheManifestFixesTheRest) {
  const char* source =
      "package { public class Leaf extends Middle {} public class Middle extends Root implements Marked {}\n"
      "public class Root {} public interface Marked {} public class Lone {} }\n";
  const Compiled natural = compileSource(source);
  ASSERT_TRUE(natural.block) << natural.errors;
  EXPECT_THAT(classNames(*natural.block), ElementsAre("Root", "Marked", "Middle", "Leaf", "Lone"));
  const Compiled listed = compileSources({{"test.ls", source}}, {}, {"Lone", "Root"});
  ASSERT_TRUE(listed.block) << listed.errors;
  EXPECT_THAT(classNames(*listed.block), ElementsAre("Lone", "Root", "Marked", "Middle", "Leaf"));
}

// Operands of getlex are printed as raw multiname indices: 2 is the name of Object, 1 that of B.
// For C the script pushes Object and then B, hence two popscope instructions after newclass. The
// getlocal0 that opens each class stays on the stack as the object that initproperty stores into.
TEST(ClassCodegenTest, ScriptCreatesClassesWithTheirAncestorsOnTheScopeStack) {
  const Compiled compiled = compileSource("package a { public class B {} public class C extends B {} }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("global$init"),
              ElementsAre("getlocal0", "pushscope",                                            //
                          "getlocal0", "getlex 2", "pushscope", "getlex 2", "newclass a::B$",  //
                          "popscope", "initproperty a::B",                                     //
                          "getlocal0", "getlex 2", "pushscope", "getlex 1", "pushscope", "getlex 1", "newclass a::C$",
                          "popscope", "popscope", "initproperty a::C", "returnvoid"));
}

TEST(ClassCodegenTest, TraitsCarryKindsFlagsNamespacesAndConstantDefaults) {
  const Compiled compiled = compileSource(
      "package a {\n"
      "public interface I { function run(n:int):void; }\n"
      "public dynamic class B { protected var p:int = 7; public function run(n:int):void {}\n"
      "  public function get v():Number { return 1; } public function set v(x:Number):void {} }\n"
      "public final class C extends B implements I {\n"
      "  private var list:Array = [1];\n"
      "  public static const MAX:uint = 4000000000;\n"
      "  override public final function run(n:int):void {}\n"
      "  override public function get v():Number { return 2; }\n"
      "} }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  const std::string dump = compiled.dump();
  // The flags are bits: 1 for sealed, 2 for final, 4 for interface. The interface has 1 + 4, the
  // final class 1 + 2, and the dynamic class none.
  EXPECT_THAT(dump, HasSubstr("class[0] a::I flags=0x05"));
  EXPECT_THAT(dump, HasSubstr("class[1] a::B extends Object flags=0x00 protected_ns=\"a:B\""));
  EXPECT_THAT(dump, HasSubstr("class[2] a::C extends a::B implements a::I flags=0x03 protected_ns=\"a:C\""));
  // A constant initialiser is stored in the trait itself, so no code is needed for it. An array
  // literal is not a constant, hence the value none on the next slot.
  EXPECT_THAT(dump, HasSubstr("slot a:B::p slot_id=0 type=int value=int 7"));
  EXPECT_THAT(dump, HasSubstr("slot a:C::list slot_id=0 type=Array value=none"));
  // The number is above the signed 32-bit maximum, so the value must be kept in the unsigned pool.
  EXPECT_THAT(dump, HasSubstr("const MAX slot_id=0 type=uint value=uint 4000000000"));
  // The number in brackets is a position in the method table, so adding a method to the source can
  // change it.
  EXPECT_THAT(dump, HasSubstr("method run disp_id=0 method[8] a::C/run final override"));
  EXPECT_THAT(dump, HasSubstr("getter v disp_id=0 method[9] a::C/get v override"));
  // The interface method has no body; the array initialiser runs in the constructor.
  EXPECT_THAT(dump, Not(HasSubstr("body of method[0] a::I/run")));
  // Field initialisers come before the superclass constructor call. The field p from B does not
  // appear, since its value sits in a trait.
  EXPECT_THAT(compiled.body("a::C"),
              ElementsAre("getlocal0", "pushscope", "getlocal0", "pushbyte 1", "newarray 1", "initproperty a:C::list",
                          "getlocal0", "constructsuper 0", "returnvoid"));
}

// Tags are numbered as their definitions are completed, members before the class, so Native is
// written first but gets index 2. The traits hold only these indices, which is why the list and
// the references are both checked.
TEST(ClassCodegenTest, MetadataTagsGoToTheirDefinitionsTraits) {
  const Compiled compiled = compileSource(
      "package p {\n[Native(cls=\"PointClass\", \"bare\")]\npublic class Pt {\n"
      "  [Tuning] public var x:int;\n  [Signal(name=\"e\")] public native function f():void;\n} }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  const std::string dump = compiled.dump();
  EXPECT_THAT(dump, HasSubstr("metadata[0] Tuning()\n  metadata[1] Signal(name=\"e\")\n"
                              "  metadata[2] Native(cls=\"PointClass\",\"bare\")"));
  EXPECT_THAT(dump, HasSubstr("slot x slot_id=0 type=int value=none metadata=(0)"));
  EXPECT_THAT(dump, HasSubstr("method f disp_id=0 method[0] p::Pt/f metadata=(1)"));
  EXPECT_THAT(dump, HasSubstr("class p::Pt slot_id=1 class=0 metadata=(2)"));
  // The native method has the flag 0x20 and takes its type and name from the declaration.
  EXPECT_THAT(dump, HasSubstr("method[0] p::Pt/f () : void name=\"f\" flags=0x20"));
}

// The assignment to k must run before the super call because the argument reads k. Of the two
// getlocal0 in a row, the first is the receiver for constructsuper and the second the object that
// k is read from. No extra constructsuper is added, since the source has its own.
TEST(ClassCodegenTest, ExplicitSuperCallStaysWhereItIsWritten) {
  const Compiled compiled = compileSource(
      "class B { function B(n:int) {} }\nclass C extends B { var k:int; function C() { k = 1; super(k); } }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("file0::C"),
              ElementsAre("getlocal0", "pushscope", "getlocal0", "pushbyte 1", "setproperty file0::k", "getlocal0",
                          "getlocal0", "getproperty file0::k", "constructsuper 1", "returnvoid"));
}

// There is no code for b, because its constant 3 needs none. What remains keeps source order: a is
// stored, the trace statement reads it, then c copies it.
TEST(ClassCodegenTest, StaticInitialisersAndClassStatementsRunInOrderInTheClassInitialiser) {
  const Compiled compiled =
      compileSource("class K { static var a:Array = []; trace(a); static var b:int = 3; static var c:Object = a; }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("file0::K$cinit"),
              ElementsAre("getlocal0", "pushscope", "getlocal0", "newarray 0", "initproperty file0::a",
                          "findpropstrict trace", "getlocal0", "getproperty file0::a", "callpropvoid trace 1",
                          "getlocal0", "getlocal0", "getproperty file0::a", "initproperty file0::c", "returnvoid"));
}

TEST(ClassCodegenTest, ClassInitialiserReachesItsOwnClassThroughItsReceiver) {
  // The script stores the class only after newclass has run the class initialiser.
  const Compiled compiled = compileSource(
      "class S { static var one:S = new S(); static var n:int = S.count; "
      "static var count:int; }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  // In the first statement the two getlocal0 have different roles: one is the object that receives
  // the field, the other the class that construct calls. A lookup of S by name would depend on a
  // property that the script has not yet filled.
  EXPECT_THAT(compiled.body("file0::S$cinit"),
              ElementsAre("getlocal0", "pushscope", "getlocal0", "getlocal0", "construct 0", "initproperty file0::one",
                          "getlocal0", "getlocal0", "getproperty file0::count", "initproperty file0::n", "returnvoid"));
}

// The bits tested are 1 for use of arguments, 2 for an activation and 4 for a rest parameter.
// Optional parameters set none of them here: plain stays at 0x00, and its defaults show in the
// signature. The rest parameter is missing from the printed types, so rest lists only int.
TEST(ClassCodegenTest, MethodFlagsFollowParametersAndClosures) {
  const Compiled compiled = compileSource(
      "function plain(a:int, b:String = \"x\", c:Boolean = true, d:* = null):void {}\n"
      "function rest(first:int, ...more):int { return more.length; }\n"
      "function args():int { return arguments.length; }\n"
      "function outer():Function { var n:int = 1; return function():int { return n; }; }\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  const std::string dump = compiled.dump();
  EXPECT_THAT(dump, HasSubstr("(int, String = utf8 \"x\", Boolean = true, * = null) : void name=\"plain\" flags=0x00"));
  EXPECT_THAT(dump, HasSubstr("(int) : int name=\"rest\" flags=0x04"));
  EXPECT_THAT(dump, HasSubstr("() : int name=\"args\" flags=0x01"));
  EXPECT_THAT(dump, HasSubstr("() : Function name=\"outer\" flags=0x02"));
  // The closure outlives the call, so n lives in slot 1 of an activation object and not in a
  // register. Scope 0 is the receiver and scope 1 the activation, hence getscopeobject 1. The
  // block has six methods, the script initialiser, four named functions and the closure, which is
  // the last at index 5.
  EXPECT_THAT(compiled.body("file0::outer"), ElementsAre("getlocal0", "pushscope", "newactivation", "dup", "setlocal1",
                                                         "pushscope", "getscopeobject 1", "pushbyte 1", "setslot 1",
                                                         "newfunction method_id=5 <anonymous>", "returnvalue"));
  EXPECT_THAT(dump, HasSubstr("slot n slot_id=1 type=int"));
  // The closure finds the variable on its scope chain, in the public namespace.
  EXPECT_THAT(compiled.body("<anonymous>"), ElementsAre("getlex 11", "returnvalue"));
  // Ties the raw index 11 to its name. The line end keeps the text from matching a longer name
  // that begins with n.
  EXPECT_THAT(dump, HasSubstr("[11] qname n\n"));
}

// Scripts follow the order of the sources, so main.ls must be passed last to be the entry. Method
// 1, between the two initialisers, is the function twice.
TEST(ClassCodegenTest, EachFileIsAScriptAndTheLastIsTheEntry) {
  const Compiled compiled =
      compileSources({{"lib.ls", "package lib { public function twice(n:int):int { return 2 * n; } }\n"},
                      {"main.ls", "import lib.twice;\ntrace(twice(2));\n"}});
  ASSERT_TRUE(compiled.block) << compiled.errors;
  ASSERT_EQ(compiled.block->scripts.size(), 2u);
  const std::string dump = compiled.dump();
  EXPECT_THAT(dump, HasSubstr("script[0] init method[0] global$init\n    traits (count 1)\n      method lib::twice"));
  EXPECT_THAT(dump, HasSubstr("script[1] init method[2] global$init\n"));
  // The call uses the package name found through the import. The offsets are part of the text:
  // pushbyte takes two bytes, so the call after it starts at 8.
  EXPECT_THAT(dump, HasSubstr("findpropstrict lib::twice\n      6:pushbyte 2\n      8:callproperty lib::twice 1"));
}

TEST(ClassCodegenTest, DependencyBlocksDeclareClassesToExtendAndOverride) {
  const Compiled base = compileSource(
      "package dep { public class Shape { public function area():Number { return 0; }\n"
      "  public final function id():int { return 1; } } }\n");
  // Must pass before the block is dereferenced below; an empty optional there would be undefined
  // behaviour.
  ASSERT_TRUE(base.block) << base.errors;
  const Compiled good = compileSources({{"use.ls",
                                         "package app { import dep.Shape; public class Square extends Shape {\n"
                                         "  override public function area():Number { return 4; } } }\n"}},
                                       {*base.block});
  ASSERT_TRUE(good.block.has_value()) << good.errors;
  // Square is class 0, so the dependency's Shape is referred to by name and not copied into the
  // new block.
  EXPECT_THAT(good.dump(), HasSubstr("class[0] app::Square extends dep::Shape"));
  EXPECT_EQ(roundTripFailure(*good.block), "");
  const Compiled bad = compileSources({{"use.ls",
                                        "package app { import dep.*; public class Square extends Shape {\n"
                                        "  override public function id():int { return 2; } } }\n"}},
                                      {*base.block});
  // The compiler sees the base class only as a block, so the final mark has to survive in the
  // traits. Column 3 is where the override line begins after its two spaces, and the exact
  // comparison rules out further messages.
  EXPECT_EQ(bad.errors, "use.ls:2:3: error: [L1308] 'id' cannot override a final method\n");
}

// The qualifiers are known to the second program only as constants in the dependency's traits, one
// on the package and one static in Box. Their values, not the names extra and inner, must end up
// in the multinames of the calls.
TEST(ClassCodegenTest, DependencyBlocksDeclareTheirNamespaceConstants) {
  const Compiled base = compileSource(
      "package dep { public namespace extra = \"urn:extra\";\n"
      "  public class Box { public static namespace inner = \"urn:inner\";\n"
      "    extra function size():int { return 1; }\n"
      "    inner function depth():int { return 2; } } }\n");
  ASSERT_TRUE(base.block) << base.errors;
  const Compiled user = compileSources({{"use.ls",
                                         "package app { import dep.*; use namespace extra;\n"
                                         "  public class Crate extends Box {\n"
                                         "    public function total():int { return size() + extra::size() + inner::depth(); } } }\n"}},
                                       {*base.block});
  ASSERT_TRUE(user.block.has_value()) << user.errors;
  // The plain size() is found as an inherited member through the opened namespace, so it is called
  // on getlocal0. The two calls with a written qualifier search the scope chain with
  // findpropstrict instead, even though the first of them names the same method.
  EXPECT_THAT(user.body("app::Crate/total"),
              ElementsAre("getlocal0", "pushscope", "getlocal0", "callproperty urn:extra::size 0",
                          "findpropstrict urn:extra::size", "callproperty urn:extra::size 0", "add",
                          "findpropstrict urn:inner::depth", "callproperty urn:inner::depth 0", "add", "returnvalue"));
  EXPECT_EQ(roundTripFailure(*user.block), "");
}

}  // namespace
}  // namespace lsc::compiler::testing
