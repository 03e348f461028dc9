// Method environments over a booted builtin toplevel, driven by compiled scripts: argument count
// errors, rest arrays and arguments objects, activations and catch scopes, method closures and their
// cache, name lookup and lazy script initialisation.

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/MethodInfo.h"

namespace vexcore::testing {
namespace {

class MethodEnvTest : public ScriptFixture {};

TEST_F(MethodEnvTest, ScriptRunsAndSetsItsGlobals) {
    ASSERT_EQ(run({"var answer:int = 6 * 7;"}), "");
    EXPECT_EQ(globalText("answer"), "42");
}

// Environments are filed by their method id within the block, also in blocks loaded after the
// builtin one (the table the callstatic instruction reads).
TEST_F(MethodEnvTest, ScriptEnvironmentIsFiledInItsBlockEnvironment) {
    ScriptEnv* env = load({"var x:int = 1;"});
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->blockEnv()->methodEnv(static_cast<uint32_t>(env->method()->methodId())), env);
}

// The required count is named, also when too many arguments were passed.
TEST_F(MethodEnvTest, ArgumentCountErrorNamesRequiredAndGivenCounts) {
    const char* kPrefix = "function f(a:*, b:* = 1):void {}\n";
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"f();", "ArgumentError: Error #1063: Argument count mismatch on global/file0::f. Expected 1, got 0."},
        {"f(1, 2, 3);", "ArgumentError: Error #1063: Argument count mismatch on global/file0::f. Expected 1, got 3."},
        {"f(1); f(1, 2);", ""},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(kPrefix) + c.call;
        EXPECT_EQ(run({source}), c.expected) << c.call;
    }
}

TEST_F(MethodEnvTest, RestArrayHoldsExactlyTheExtraArguments) {
    ASSERT_EQ(run({"function r(a:*, ...rest):String {\n"
                   "  var text:String = rest.length + \":\";\n"
                   "  for (var i:int = 0; i < rest.length; i++) text += rest[i];\n"
                   "  return text;\n"
                   "}\n"
                   "var none:String = r(1);\n"
                   "var some:String = r(1, 2, 3);\n"}),
              "");
    EXPECT_EQ(globalText("none"), "0:");
    EXPECT_EQ(globalText("some"), "2:23");
}

TEST_F(MethodEnvTest, ArgumentsObjectOfAMethodHasItsBoundCalleeHidden) {
    ASSERT_EQ(run({"class C {\n"
                   "  public function m(a:*, b:*):* { return arguments; }\n"
                   "}\n"
                   "var c:C = new C();\n"
                   "var args:* = c.m(\"x\", \"y\");\n"
                   "var count:int = args.length;\n"
                   "var boundToReceiver:Boolean = args.callee === c.m;\n"
                   "var keys:String = \"\";\n"
                   "for (var k:String in args) keys += k;\n"}),
              "");
    EXPECT_EQ(globalText("count"), "2");
    EXPECT_EQ(globalText("boundToReceiver"), "true");
    EXPECT_EQ(globalText("keys"), "01");
}

TEST_F(MethodEnvTest, ArgumentsObjectOfAFunctionNamesTheFunction) {
    ASSERT_EQ(run({"var f:Function = function(a:*, b:*):* { return arguments; };\n"
                   "var args:* = f(1, 2);\n"
                   "var isCallee:Boolean = args.callee === f;\n"
                   "var count:int = args.length;\n"}),
              "");
    EXPECT_EQ(globalText("isCallee"), "true");
    EXPECT_EQ(globalText("count"), "2");
}

TEST_F(MethodEnvTest, ReadingAMethodTwiceGivesTheSameClosure) {
    ASSERT_EQ(run({"class C { public function m():int { return 1; } }\n"
                   "var a:C = new C();\n"
                   "var b:C = new C();\n"
                   "var same:Boolean = a.m === a.m;\n"
                   "var other:Boolean = a.m === b.m;\n"}),
              "");
    EXPECT_EQ(globalText("same"), "true");
    EXPECT_EQ(globalText("other"), "false");
}

// Closures over a method's activation see later writes; each call gets its own activation.
TEST_F(MethodEnvTest, ClosuresShareTheirActivation) {
    ASSERT_EQ(run({"function counter(start:int):Function { var n:int = start; return function():int { return n++; }; }\n"
                   "var c1:Function = counter(5);\n"
                   "var c2:Function = counter(100);\n"
                   "var out:String = c1() + \",\" + c1() + \",\" + c2() + \",\" + c1();\n"}),
              "");
    EXPECT_EQ(globalText("out"), "5,6,100,7");
}

// An initialiser that throws leaves its script uninitialised: the next reference runs it again.
TEST_F(MethodEnvTest, ThrowingScriptInitialiserRunsAgainOnTheNextReference) {
    ASSERT_EQ(run({"package { public class Attempts { public static var count:int = 0; } }\n",
                   "package { public var late:String = Attempts.count++ == 0 ? fail() : \"second\";\n"
                   "  function fail():String { throw new Error(\"first\"); } }\n",
                   "var first:String;\n"
                   "try { first = late; } catch (e:Error) { first = e.message; }\n"
                   "var second:String = late;\n"
                   "var attempts:int = Attempts.count;\n"}),
              "");
    EXPECT_EQ(globalText("first"), "first");
    EXPECT_EQ(globalText("second"), "second");
    EXPECT_EQ(globalText("attempts"), "2");
}

TEST_F(MethodEnvTest, ForInFallsThroughToThePrototypesProperties) {
    ASSERT_EQ(run({"var F:Function = function():void {};\n"
                   "F.prototype.inherited = 1;\n"
                   "var o:* = new F();\n"
                   "var keys:String = \"\";\n"
                   "for (var k:String in o) keys += k;\n"
                   "var values:String = \"\";\n"
                   "for each (var v:* in {a: 1, b: 2}) values += v;\n"}),
              "");
    EXPECT_EQ(globalText("keys"), "inherited");
    EXPECT_TRUE(globalText("values") == "12" || globalText("values") == "21") << globalText("values");
}

TEST_F(MethodEnvTest, SuperReachesTheBaseClassMembers) {
    ASSERT_EQ(run({"class A {\n"
                   "  protected var field:String = \"a-field\";\n"
                   "  public function name():String { return \"A\"; }\n"
                   "  public function get prop():String { return \"a-prop\"; }\n"
                   "  public function set prop(v:String):void { field = v; }\n"
                   "}\n"
                   "class B extends A {\n"
                   "  override public function name():String { return \"B<\" + super.name() + \">\"; }\n"
                   "  override public function get prop():String { return \"b-\" + super.prop; }\n"
                   "  override public function set prop(v:String):void { super.prop = v + \"!\"; }\n"
                   "  public function fieldValue():String { return super.field; }\n"
                   "  public function baseMethod():Function { return super.name; }\n"
                   "}\n"
                   "var b:B = new B();\n"
                   "var called:String = b.name();\n"
                   "var read:String = b.prop;\n"
                   "b.prop = \"set\";\n"
                   "var written:String = b.fieldValue();\n"
                   "var closure:String = b.baseMethod()();\n"}),
              "");
    EXPECT_EQ(globalText("called"), "B<A>");
    EXPECT_EQ(globalText("read"), "b-a-prop");
    EXPECT_EQ(globalText("written"), "set!");
    EXPECT_EQ(globalText("closure"), "A");
}

TEST_F(MethodEnvTest, DeleteOfADeclaredVariableFailsAndOfADynamicOneSucceeds) {
    ASSERT_EQ(run({"dynamic class D { public var fixed:int = 1; }\n"
                   "var d:D = new D();\n"
                   "d.extra = 2;\n"
                   "var fixedGone:Boolean = delete d.fixed;\n"
                   "var extraGone:Boolean = delete d.extra;\n"
                   "var extraLeft:Boolean = \"extra\" in d;\n"}),
              "");
    EXPECT_EQ(globalText("fixedGone"), "false");
    EXPECT_EQ(globalText("extraGone"), "true");
    EXPECT_EQ(globalText("extraLeft"), "false");
}

TEST_F(MethodEnvTest, ObjectLiteralSetsEveryPair) {
    ASSERT_EQ(run({"var o:Object = {a: 1, b: \"two\", c: null};\n"
                   "var out:String = o.a + \",\" + o.b + \",\" + o.c;\n"}),
              "");
    EXPECT_EQ(globalText("out"), "1,two,null");
}

TEST_F(MethodEnvTest, ClassStaticsAndInstancesSeeTheirScopes) {
    ASSERT_EQ(run({"class Base { public function kind():String { return \"base\"; } }\n"
                   "class Derived extends Base {\n"
                   "  public static var made:int = 0;\n"
                   "  public function Derived() { made++; }\n"
                   "  override public function kind():String { return \"derived of \" + super.kind() + \" #\" + made; }\n"
                   "}\n"
                   "var out:String = new Derived().kind();\n"
                   "var isBase:Boolean = new Derived() is Base;\n"}),
              "");
    EXPECT_EQ(globalText("out"), "derived of base #1");
    EXPECT_EQ(globalText("isBase"), "true");
}

}  // namespace
}  // namespace vexcore::testing
