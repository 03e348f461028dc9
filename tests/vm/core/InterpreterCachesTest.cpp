// The interpreter's caches (global definitions, name bindings) and its inline arithmetic must answer
// exactly what the general paths answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvBindingCache.h"
#include "vm/core/BlockEnvCallCache.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/BlockEnvNameSiteCache.h"
#include "vm/core/BlockEnvScopeSearchCache.h"
#include "vm/core/PoolObject.h"

namespace vexcore::testing {
namespace {

using InterpreterCachesTest = ScriptFixture;

// The remembered scope searches of the block's names that pass test (an entry and its name's index).
template <typename Test>
uint32_t rememberedSearches(BlockEnv* block, Test test) {
    uint32_t count = 0;
    for (uint32_t index = 1; index < block->pool()->multinameCount(); ++index) {
        const BlockEnvScopeSearchCache::Entry* pair = block->scopeSearchCache()->pairFor(index);
        for (const BlockEnvScopeSearchCache::Entry* entry = pair; entry != pair + 2; ++entry) {
            count += entry->index == index && test(*entry);
        }
    }
    return count;
}

TEST_F(InterpreterCachesTest, DefinitionSlotsAreDroppedWhenTheDefinitionsChange) {
    ASSERT_EQ(run({"var x:int = 1;\n"}), "");
    ScriptObject* global = lastScript_->global();
    uint64_t generation = 0;
    BlockEnvDefinitionCache* cache = BlockEnvDefinitionCache::create(gc_.get(), 4, &generation);
    cache->set(2, global);
    EXPECT_EQ(cache->get(2), global);
    EXPECT_EQ(cache->get(1), nullptr);
    // A noted slot goes with its object, when the slot takes another one and when the slots drop.
    const uint32_t descriptor = makeSlotDescriptor(16, SlotStorage::kInt);
    cache->noteSlot(2, descriptor);
    EXPECT_EQ(cache->notedSlot(2), descriptor);
    cache->set(2, global);
    EXPECT_EQ(cache->notedSlot(2), 0U);
    cache->noteSlot(2, descriptor);
    // A block was parsed or entered into a domain since the slot was filled.
    ++generation;
    EXPECT_EQ(cache->get(2), nullptr);
    EXPECT_EQ(cache->notedSlot(2), 0U);
}

// The number of the block's remembered definitions with a placed slot noted.
uint32_t notedGlobalSlots(BlockEnv* block) {
    BlockEnvDefinitionCache* definitions = block->definitionCache();
    uint32_t noted = 0;
    for (uint32_t index = 0; index < definitions->count(); ++index) {
        noted += definitions->get(index) != nullptr && isSlotPlaced(definitions->notedSlot(index));
    }
    return noted;
}

// A package function that reads an int, a Number and a String variable, a constant and itself by name
// (the package's members), and the script code that runs it three times.
constexpr std::string_view kSteppedVariables = "  public var count:int = 0;\n"
                                               "  public var ratio:Number = 0.5;\n"
                                               "  public var label:String = \"a\";\n"
                                               "  public const PARTS:Array = [\"x\", \"y\"];\n";
constexpr std::string_view kStepFunction = "  public function step():String {\n"
                                           "    count = count + 1;\n"
                                           "    ratio = ratio * 3;\n"
                                           "    label = label + PARTS[count % 2];\n"
                                           "    return count + \":\" + ratio + \":\" + label + \":\" + (step is Function);\n"
                                           "  }\n";
constexpr std::string_view kThreeSteps = "var steps:String = [step(), step(), step()].join(\" \");\n";
constexpr std::string_view kThreeStepsText = "1:1.5:ay:true 2:4.5:ayx:true 3:13.5:ayxy:true";

std::string inPackage(std::string_view members) { return "package {\n" + std::string(members) + "}\n"; }

TEST_F(InterpreterCachesTest, ScriptLevelReadsOfGlobalSlotsReadTheSlotsTheirFirstReadsNoted) {
    // The variables another script of the block defines: every read after the first ones takes the
    // slot they noted in the block's definitions and sees the value the last write left there (a
    // Number slot's fraction too); the function's own name binds no slot and reads as its closure
    // each time.
    ASSERT_EQ(run({inPackage(kSteppedVariables), inPackage(kStepFunction) + std::string(kThreeSteps)}), "");
    EXPECT_EQ(globalText("steps"), kThreeStepsText);
    EXPECT_EQ(notedGlobalSlots(lastScript_->blockEnv()), 4U);
}

TEST_F(InterpreterCachesTest, PackageFunctionsReadTheSlotsOfTheirOwnScriptsGlobalAtOnce) {
    // The same variables in the function's own package: its reads take the slots of the global object
    // at the bottom of its scopes (the global slot form), which note nothing, and see the same values.
    ASSERT_EQ(run({inPackage(std::string(kSteppedVariables) + std::string(kStepFunction)) + std::string(kThreeSteps)}),
              "");
    EXPECT_EQ(globalText("steps"), kThreeStepsText);
    EXPECT_EQ(notedGlobalSlots(lastScript_->blockEnv()), 0U);
}

TEST_F(InterpreterCachesTest, ANameRemembersTheBindingsOfItsLastTwoReceiverTraits) {
    ASSERT_EQ(run({"class A {} class B {} class C {}\nvar a:A = new A(); var b:B = new B(); var c:C = new C();\n"}), "");
    Traits* a = atomObject(global("a"))->traits();
    Traits* b = atomObject(global("b"))->traits();
    Traits* c = atomObject(global("c"))->traits();
    BlockEnvBindingCache* cache = BlockEnvBindingCache::create(gc_.get(), 4);
    EXPECT_EQ(cache->count(), 4U);
    cache->remember(2, a, kNoBinding);
    cache->remember(2, b, kNoBinding);
    EXPECT_NE(cache->find(2, a), nullptr);
    EXPECT_NE(cache->find(2, b), nullptr);
    // Remembering the newer again moves nothing; a third traits pushes out the older, a.
    cache->remember(2, b, kNoBinding);
    cache->remember(2, c, kNoBinding);
    EXPECT_EQ(cache->find(2, a), nullptr);
    EXPECT_NE(cache->find(2, b), nullptr);
    EXPECT_NE(cache->find(2, c), nullptr);
    // The neighbouring names hold nothing, and null traits match no entry.
    EXPECT_EQ(cache->find(1, c), nullptr);
    EXPECT_EQ(cache->find(3, b), nullptr);
    EXPECT_EQ(cache->find(3, nullptr), nullptr);
}

TEST_F(InterpreterCachesTest, RememberedCallsHoldOnlyTheBlocksOwnGlobalsAndClasses) {
    // Calls by name on a class of the block, on the block's global object, on an instance, and on a
    // global object given up because its initialiser threw after calling its own function and a
    // method of its own class by name (nothing calls those names again; the class captured the
    // global in its scopes): only the first two may stay remembered, since an entry keeps its object
    // alive. (The give-up empties the whole cache, so the remembered calls come after it; calls on the
    // given-up global afterwards do not remember it again.)
    ASSERT_EQ(run({"package { public class Keep { public static var dropped:* = null; public static var made:* = null; } }\n",
                   "package {\n"
                   "  public var ready:Boolean = start();\n"
                   "  function start():Boolean {\n"
                   "    Keep.dropped = this; Keep.made = Made; bump(); Made.touch(); throw new Error(\"no\");\n"
                   "  }\n"
                   "  public function bump():void {}\n"
                   "  public class Made { public static function touch():void {} }\n"
                   "}\n",
                   "class A { public static function make():int { return 1; } public function build():int { return 3; } }\n"
                   "function twice(n:int):int { return n * 2; }\n"
                   "var self:* = this;\n"
                   "var instance:A = new A();\n"
                   "var total:int = 0;\n"
                   "try { total += int(ready); } catch (e:Error) { total += 100; }\n"
                   "for (var i:int = 0; i < 2; i++) total += A.make() + instance.build() + self.twice(i);\n"
                   "var dropped:* = Keep.dropped;\n"
                   "dropped.bump(); dropped.bump();\n"
                   "var made:* = Keep.made;\n"}),
              "");
    ASSERT_EQ(globalText("total"), "110");
    ASSERT_TRUE(isObjectAtom(global("dropped")));
    BlockEnv* block = lastScript_->blockEnv();
    const uint32_t entries = block->pool()->multinameCount();
    const auto rememberedFor = [&](Atom receiver) {
        uint32_t found = 0;
        for (uint32_t entry = 0; entry < entries; ++entry) found += block->callCache()->find(entry, receiver) != nullptr;
        return found;
    };
    EXPECT_EQ(rememberedFor(global("A")), 1U);
    EXPECT_EQ(rememberedFor(lastScript_->global()->toAtom()), 1U);
    EXPECT_EQ(rememberedFor(global("instance")), 0U);
    EXPECT_EQ(rememberedFor(global("dropped")), 0U);
    ASSERT_TRUE(isObjectAtom(global("made")));
    EXPECT_EQ(rememberedFor(global("made")), 0U);
    // The empty entries (all but two) hold no object: a null or undefined receiver finds nothing.
    EXPECT_EQ(rememberedFor(kNullObjectAtom), 0U);
    EXPECT_EQ(rememberedFor(kUndefinedAtom), 0U);
}

TEST_F(InterpreterCachesTest, NamesFoundWhileAnInitialiserRanAreLookedUpAgainAfterItThrew) {
    // The first run of the second script's initialiser finds bump and counter in its global object,
    // then throws; the second run has a new global object, which the same lookups must find.
    ASSERT_EQ(run({"package { public class Attempts { public static var count:int = 0; } }\n",
                   "package {\n"
                   "  public var counter:int = 0;\n"
                   "  public var ready:Boolean = start();\n"
                   "  function start():Boolean {\n"
                   "    bump();\n"
                   "    if (Attempts.count++ == 0) throw new Error(\"first\");\n"
                   "    return true;\n"
                   "  }\n"
                   "  public function bump():void { counter = counter + 1; }\n"
                   "}\n",
                   "var first:String;\n"
                   "try { first = String(ready); } catch (e:Error) { first = e.message; }\n"
                   "var second:String = String(ready);\n"
                   "var count:int = counter;\n"}),
              "");
    EXPECT_EQ(globalText("first"), "first");
    EXPECT_EQ(globalText("second"), "true");
    EXPECT_EQ(globalText("count"), "1");
}

TEST_F(InterpreterCachesTest, OnePropertySiteServesObjectsOfDifferentTypes) {
    // One read, one write and one call site each see receivers of several types, some of them twice
    // in a row (the second a hit of the binding the first remembered). The call site sees, in turn,
    // a declared method (twice), a function in a slot, a getter's function, a dynamic function, a
    // value that is no function, null and undefined, a base method then a subclass that overrides it,
    // an interface's implementer (twice, untyped here; a site typed as the interface is its own), and
    // the first method again.
    ASSERT_EQ(run({"class A { public var v:String = \"a\"; }\n"
                   "class B { public var pad:int = 7; public var v:String = \"b\"; }\n"
                   "class C { public function get v():String { return \"c\"; } public function set v(s:String):void {} }\n"
                   "function read(o:*):String { return o.v; }\n"
                   "function write(o:*, s:String):void { o.v = s; }\n"
                   "var a:A = new A();\n"
                   "var b:B = new B();\n"
                   "var reads:String = read(a) + read(a) + read(b) + read(new C()) + read(a) + read({v: \"d\"});\n"
                   "write(a, \"x\"); write(b, \"y\"); write(b, \"w\"); write(new C(), \"z\");\n"
                   "var written:String = a.v + b.v + b.pad;\n"
                   "interface I { function f(n:int):int; }\n"
                   "class M { public function f(n:int):int { return n + 1; } }\n"
                   "class S { public var f:Function = function(n:int):int { return n + 2; }; }\n"
                   "class G { public function get f():Function { return function(n:int):int { return n + 3; }; } }\n"
                   "class N { public var f:int = 4; }\n"
                   "class Base { public function f(n:int):int { return n + 6; } }\n"
                   "class Derived extends Base { override public function f(n:int):int { return n + 7; } }\n"
                   "class Implementer implements I { public function f(n:int):int { return n + 8; } }\n"
                   "function callF(o:*):String {\n"
                   "  try { return String(o.f(10)); } catch (e:TypeError) { return \"E\" + e.errorID; }\n"
                   "}\n"
                   "function callThroughInterface(o:I):int { return o.f(20); }\n"
                   "var calls:String = \"\";\n"
                   "for each (var r:* in [new M(), new M(), new S(), new G(), {f: function(n:int):int { return n + 5; }},\n"
                   "                      new N(), null, undefined, new Base(), new Derived(), new Implementer(),\n"
                   "                      new Implementer(), new M()]) {\n"
                   "  calls += callF(r) + \",\";\n"
                   "}\n"
                   "var viaInterface:String = [callThroughInterface(new Implementer()), callThroughInterface(new Implementer())].join(\" \");\n"
                   "var voidCalls:int = 0;\n"
                   "class V { public function f(n:int):int { return ++voidCalls; } }\n"
                   "function callVoid(o:*):void { o.f(0); }\n"
                   "var v:V = new V();\n"
                   "callVoid(v); callVoid(v); callVoid(new M()); callVoid(v);\n"}),
              "");
    EXPECT_EQ(globalText("reads"), "aabcad");
    EXPECT_EQ(globalText("written"), "xw7");
    EXPECT_EQ(globalText("calls"), "11,11,12,13,15,E1006,E1009,E1010,16,17,18,18,11,");
    EXPECT_EQ(globalText("viaInterface"), "28 28");
    EXPECT_EQ(globalText("voidCalls"), "3");
}

TEST_F(InterpreterCachesTest, ABindingOfABaseClassServesEveryClassThatExtendsIt) {
    // One call, one read and one write site each see objects of four subclasses of one base in turn
    // (more than a name remembers traits for), an unrelated class with a method and a field of the same
    // names between them, and a subclass whose override of a getter adds a setter: the method each
    // overrides (or inherits), the base's field, and the accessors each class declares answer every
    // time (D4's setter, which the accessor site runs, stores twice its value into the field).
    ASSERT_EQ(run({"class Base { public var x:int = 1; public function f():int { return 10; }\n"
                   "             public function get g():int { return x; } }\n"
                   "class D1 extends Base { override public function f():int { return 11; } }\n"
                   "class D2 extends Base { }\n"
                   "class D3 extends D1 { override public function f():int { return 13; } }\n"
                   "class D4 extends Base { override public function f():int { return 14; }\n"
                   "                        override public function get g():int { return -x; }\n"
                   "                        public function set g(v:int):void { x = v * 2; } }\n"
                   "class Other { public var x:String = \"o\"; public function f():String { return \"of\"; } }\n"
                   "function call(o:*):String { return String(o.f()); }\n"
                   "function bump(o:*):String { o.x = o.x + 1; return String(o.x); }\n"
                   "function accessor(o:*):String {\n"
                   "  try { o.g = 5; } catch (e:ReferenceError) { return \"R\" + e.errorID; }\n"
                   "  return String(o.g);\n"
                   "}\n"
                   "var objects:Array = [new D1(), new D2(), new D3(), new D4(), new Other(), new Base()];\n"
                   "var calls:String = \"\"; var fields:String = \"\"; var accessors:String = \"\";\n"
                   "for (var round:int = 0; round < 2; round++) {\n"
                   "  for each (var o:* in objects) {\n"
                   "    calls += call(o) + \",\"; fields += bump(o) + \",\";\n"
                   "    if (o is Base) accessors += accessor(o) + \",\";\n"
                   "  }\n"
                   "}\n"}),
              "");
    EXPECT_EQ(globalText("calls"), "11,10,13,14,of,10,11,10,13,14,of,10,");
    EXPECT_EQ(globalText("fields"), "2,2,2,2,o1,2,3,3,3,11,o11,3,");
    EXPECT_EQ(globalText("accessors"), "R1074,R1074,R1074,-10,R1074,R1074,R1074,R1074,-10,R1074,");
}

TEST_F(InterpreterCachesTest, CallsByNameReachTheDefinitionOrTheScopeThatShadowsIt) {
    // A package function (not script-level, so its search goes through its captured scopes) calls
    // package-level functions and variables by name, and inside a with scope that shadows one.
    // Script-level code calls twice by name until its definition is remembered, then inside a with
    // scope that shadows it (the scope depth alone keeps the remembered definition from answering
    // there), then outside it again. It then reads another script's variable and getter by name,
    // rewriting the variable between the reads (the remembered global's slot is read again each time).
    ASSERT_EQ(run({"package {\n"
                   "  public function twice(n:int):int { return n * 2; }\n"
                   "  public var viaVar:Function = function(n:int):int { return n + 100; };\n"
                   "  public var notFunction:int = 3;\n"
                   "  public var counter:int = 1;\n"
                   "  public function get doubled():int { return counter * 2; }\n"
                   "  public function byName(n:int):String {\n"
                   "    var text:String = String(twice(n)) + \" \" + String(viaVar(n));\n"
                   "    try { notFunction(n); } catch (e:TypeError) { text += \" \" + e.errorID; }\n"
                   "    with ({twice: function(n:int):int { return -n; }}) { text += \" \" + String(twice(n)); }\n"
                   "    return text + \" \" + String(twice(n));\n"
                   "  }\n"
                   "}\n",
                   "var named:String = byName(4) + \" / \" + byName(5);\n"
                   "var shadowed:String = twice(1) + \" \" + twice(2);\n"
                   "with ({twice: function(n:int):int { return -n; }}) { shadowed += \" \" + twice(3); }\n"
                   "shadowed += \" \" + twice(4);\n"
                   "var seen:String = \"\";\n"
                   "for (var i:int = 0; i < 3; i++) { seen += counter + \",\" + doubled + \" \"; counter += 10; }\n"}),
              "");
    EXPECT_EQ(globalText("named"), "8 104 1006 -4 8 / 10 105 1006 -5 10");
    EXPECT_EQ(globalText("shadowed"), "2 4 -3 8");
    EXPECT_EQ(globalText("seen"), "1,2 11,22 21,42 ");
}

TEST_F(InterpreterCachesTest, ScopeSearchesOfMethodsAnswerAsTheFullSearchUnderEveryShape) {
    // One name, LIMIT, read by a class method (its search misses `this` and the class and ends among
    // the definitions, so it is remembered), right after it by a method of the same class inside a
    // with scope that has the name, by a subclass instance (which declares the name) through the first
    // method, in a closure that does not capture the name, in a closure that captures a local of that
    // name, and as a catch block's variable; each reader runs several times, interleaved, so every
    // remembered search meets the other shapes between its uses.
    ASSERT_EQ(run({"package {\n"
                   "  public const LIMIT:int = 7;\n"
                   "  public class Reader {\n"
                   "    public function plain():int { return LIMIT; }\n"
                   "    public function caught():int {\n"
                   "      try { throw new Error(\"x\"); } catch (LIMIT:Error) { return LIMIT.message.length * 100; }\n"
                   "      return 0;\n"
                   "    }\n"
                   "    public function shadowing():int {\n"
                   "      var LIMIT:int = 3; var f:Function = function():int { return LIMIT; }; return f();\n"
                   "    }\n"
                   "    public function capturing():int {\n"
                   "      var other:int = 1; var f:Function = function():int { return LIMIT + other; }; return f();\n"
                   "    }\n"
                   "    public function within():int { with ({LIMIT: 40}) { return LIMIT; } return 0; }\n"
                   "  }\n"
                   "  public class Later extends Reader { public var LIMIT:int = 50; }\n"
                   "}\n"
                   "var r:Reader = new Reader();\n"
                   "var later:Reader = new Later();\n"
                   "var seen:String = \"\";\n"
                   "for (var i:int = 0; i < 3; i++) {\n"
                   "  seen += r.plain() + \",\" + r.within() + \",\" + later.plain() + \",\" + r.capturing() + \",\" +\n"
                   "          r.plain() + \",\" + r.shadowing() + \",\" + r.caught() + \",\" + r.plain() + \" \";\n"
                   "}\n"}),
              "");
    EXPECT_EQ(globalText("seen"), "7,40,7,8,7,3,100,7 7,40,7,8,7,3,100,7 7,40,7,8,7,3,100,7 ");
    // The class method's search is remembered, keyed by its name.
    EXPECT_GE(rememberedSearches(lastScript_->blockEnv(), [](const BlockEnvScopeSearchCache::Entry&) { return true; }),
              1U);
}

TEST_F(InterpreterCachesTest, ASearchThatFoundItsNameInACapturedScopeAnswersTheScopeOfEachClosure) {
    // Closures of one code over two activations, read in turn: the search is remembered once, by the
    // captured scope's position, and each closure reads its own activation. A closure inside a
    // `with` block (a captured `with` scope) sees the object gain and lose the name.
    ASSERT_EQ(run({"package {\n"
                   "  public function counterFrom(start:int):Function {\n"
                   "    var count:int = start; return function():int { count += 1; return count; };\n"
                   "  }\n"
                   "  public function within(scope:Object):Function {\n"
                   "    var tag:String = \"local\"; with (scope) { return function():String { return tag; }; }\n"
                   "    return null;\n"
                   "  }\n"
                   "}\n"
                   "var first:Function = counterFrom(0); var second:Function = counterFrom(10);\n"
                   "var scope:Object = {}; var inside:Function = within(scope);\n"
                   "var seen:String = \"\";\n"
                   "for (var i:int = 0; i < 3; i++) {\n"
                   "  if (i == 1) scope.tag = \"with\"; if (i == 2) delete scope.tag;\n"
                   "  seen += first() + \",\" + second() + \",\" + inside() + \" \";\n"
                   "}\n"}),
              "");
    EXPECT_EQ(globalText("seen"), "1,11,local 2,12,with 3,13,local ");
    // count's search only: tag's runs under a `with` scope, never remembered.
    EXPECT_EQ(rememberedSearches(lastScript_->blockEnv(),
                                 [](const BlockEnvScopeSearchCache::Entry& entry) {
                                     return entry.found.kind == ScopePlace::Kind::kCaptured;
                                 }),
              1U);
}

TEST_F(InterpreterCachesTest, AnInstructionsRememberedSearchFindsTheDefinitionThatReplacedItsOwn) {
    // A class method reads and writes a package variable by name, four times in each run of its
    // script's initialiser: the first run throws, and its global object is given up; the second run
    // has a new global object, which the same instructions must find (their remembered definition is
    // no longer the block's). Then a method of a class of another script reads the variable again.
    ASSERT_EQ(run({"package { public class Attempts { public static var count:int = 0; } }\n",
                   "package {\n"
                   "  public var counter:int = 0;\n"
                   "  public class Bumper { public function bump():int { counter = counter + 1; return counter; } }\n"
                   "  public var ready:Boolean = start();\n"
                   "  function start():Boolean {\n"
                   "    var bumper:Bumper = new Bumper();\n"
                   "    for (var i:int = 0; i < 4; i++) bumper.bump();\n"
                   "    if (Attempts.count++ == 0) throw new Error(\"first\");\n"
                   "    return true;\n"
                   "  }\n"
                   "}\n",
                   "package { public class Peeker { public function peek():int { return counter * 10; } } }\n",
                   "var first:String;\n"
                   "try { first = String(ready); } catch (e:Error) { first = e.message; }\n"
                   "var second:String = String(ready);\n"
                   "var count:int = counter;\n"
                   "var peeker:Peeker = new Peeker();\n"
                   "var peeked:int = peeker.peek() + peeker.peek() + peeker.peek();\n"}),
              "");
    EXPECT_EQ(globalText("first"), "first");
    EXPECT_EQ(globalText("second"), "true");
    EXPECT_EQ(globalText("count"), "4");
    EXPECT_EQ(globalText("peeked"), "120");
    // The reads were remembered by their instructions.
    const BlockEnvNameSiteCache* sites = lastScript_->blockEnv()->nameSiteCache();
    uint32_t remembered = 0;
    for (uintptr_t place = 0; place < BlockEnvNameSiteCache::kMostEntries; ++place) {
        const BlockEnvNameSiteCache::Entry& entry = sites->entryFor(reinterpret_cast<const uint8_t*>(place));
        remembered += entry.site != nullptr && entry.definition != nullptr;
    }
    EXPECT_GE(remembered, 1U);
}

TEST_F(InterpreterCachesTest, ACallRemembersItsMethodForTheGlobalOrClassItWasCalledOn) {
    // One call site sees, in turn, a class's static method (twice, the second a remembered call),
    // another class's static method of the same name, the first again, an instance of the first
    // class (whose own method of that name differs), the first class again, an instance without the
    // method, and null. The script's global object then calls its own function by name through a
    // value, twice, then with too few arguments (the remembered method still checks its arguments),
    // and a function remembered there throws through the call (its error's trace starts in the
    // callee's frame).
    ASSERT_EQ(run({"package {\n"
                   "  public class A {\n"
                   "    public static function make(n:int):String { return \"A\" + n; }\n"
                   "    public function make(n:int):String { return \"a\" + n; }\n"
                   "  }\n"
                   "  public class B { public static function make(n:int):String { return \"B\" + n; } }\n"
                   "  public function fails(n:int):int { if (n > 1) throw new Error(\"at \" + n); return n; }\n"
                   "}\n",
                   "function callMake(o:*, n:int):String {\n"
                   "  try { return o.make(n); } catch (e:Error) { return \"E\" + e.errorID; }\n"
                   "}\n"
                   "var made:String = \"\";\n"
                   "for each (var r:* in [A, A, B, A, new A(), A, new B(), null]) made += callMake(r, 1) + \",\";\n"
                   "function twice(n:int):int { return n * 2; }\n"
                   "var self:* = this;\n"
                   "var viaGlobal:String = String(self.twice(3)) + \" \" + String(self.twice(4));\n"
                   "try { self.twice(); } catch (e:ArgumentError) { viaGlobal += \" \" + e.errorID; }\n"
                   "var thrown:String = \"\";\n"
                   "for (var i:int = 1; i <= 2; i++) {\n"
                   "  try { thrown += String(fails(i)) + \" \"; } catch (e:Error) { thrown += e.message + \" \" + e.getStackTrace().split(\"\\n\")[1]; }\n"
                   "}\n"}),
              "");
    EXPECT_EQ(globalText("made"), "A1,A1,B1,A1,a1,A1,E1069,E1009,");
    EXPECT_EQ(globalText("viaGlobal"), "6 8 1063");
    EXPECT_EQ(globalText("thrown"), "1 at 2 \tat global/fails()");
}

TEST_F(InterpreterCachesTest, PlacedSlotsReadAndWriteAsTheGeneralPathsDo) {
    // One read site and one write site per property. Each property's name is looked up once first in
    // P's traits (the miss that remembers its binding there, for every site of the name), so that the
    // values whose conversion differs all take the cached path: a Number slot reads back -0, the int
    // bounds, values beyond them, NaN and a coerced string unchanged; int and uint slots wrap; a
    // constant read first (so its binding is remembered) still refuses a write.
    ASSERT_EQ(run({"class P { public var n:Number = 0; public var i:int = 0; public var u:uint = 0; public const k:int = 3; }\n"
                   "function readN(o:*):* { return o.n; }\n"
                   "function writeN(o:*, v:*):void { o.n = v; }\n"
                   "function writeI(o:*, v:*):* { o.i = v; return o.i; }\n"
                   "function writeU(o:*, v:*):* { o.u = v; return o.u; }\n"
                   "var p:P = new P();\n"
                   "writeN(p, 1); readN(p); writeI(p, 1); writeU(p, 1);\n"
                   "var numbers:String = \"\";\n"
                   "for each (var v:* in [-0, 0.5, 2147483647, -2147483648, 2147483648, -2147483649, NaN, 1e300, \"7\"]) {\n"
                   "  writeN(p, v); var r:* = readN(p);\n"
                   "  numbers += String(r) + (r === 0 ? String(1 / r) : \"\") + \",\";\n"
                   "}\n"
                   "var big:* = 1048576 * 1048576;\n"
                   "var ints:String = [writeI(p, 4294967295), writeI(p, big + 5), writeI(p, 2.7), writeI(p, -0),\n"
                   "                   writeU(p, -1), writeU(p, big + 6), writeU(p, \"9\")].join(\" \");\n"
                   "var o:* = p;\n"
                   "var constant:String = String(o.k);\n"
                   "try { o.k = 9; } catch (e:ReferenceError) { constant += \" \" + e.errorID; }\n"
                   "constant += \" \" + String(o.k);\n"}),
              "");
    EXPECT_EQ(globalText("numbers"), "0-Infinity,0.5,2147483647,-2147483648,2147483648,-2147483649,NaN,1e+300,7,");
    EXPECT_EQ(globalText("ints"), "-1 5 2 0 4294967295 6 9");
    EXPECT_EQ(globalText("constant"), "3 1074 3");
}

TEST_F(InterpreterCachesTest, InlineArithmeticKeepsTheGeneralResults) {
    ASSERT_EQ(run({"function mul(a:*, b:*):* { return a * b; }\n"
                   "function sub(a:*, b:*):* { return a - b; }\n"
                   "function add(a:*, b:*):* { return a + b; }\n"
                   "function bitAnd(a:*, b:*):* { return a & b; }\n"
                   "var negativeZero:String = String(1 / mul(0, -5)) + String(1 / mul(-3, 0));\n"
                   "var big:String = String(mul(1073741824, 1073741824)) + \" \" + String(mul(3037000500, 3037000500));\n"
                   "var exact:String = String(mul(67108863, 67108863));\n"
                   "var mixed:String = String(mul(3, 0.5)) + \" \" + String(sub(1, 0.25)) + \" \" + String(add(0.5, 2));\n"
                   "var bits:String = String(bitAnd(mul(100000, 100000), 0xFFFFFF)) + \" \" + String(bitAnd(-1, 4294967295));\n"
                   "var n:Number = 2147483647; var m:int = n * 2;\n"
                   "var wrapped:String = String(m);\n"}),
              "");
    EXPECT_EQ(globalText("negativeZero"), "-Infinity-Infinity");
    EXPECT_EQ(globalText("big"), "1152921504606847000 9223372037000250000");
    EXPECT_EQ(globalText("exact"), "4503599493152769");
    EXPECT_EQ(globalText("mixed"), "1.5 0.75 2.5");
    EXPECT_EQ(globalText("bits"), "779264 -1");
    EXPECT_EQ(globalText("wrapped"), "-2");
}

}  // namespace
}  // namespace vexcore::testing
