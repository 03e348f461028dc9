// Function objects and method closures as script code sees them: receivers of calls, call and
// apply, construction, prototypes, length and text, and the errors of each.

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/builtins/FunctionClass.h"
#include "vm/core/FunctionObject.h"

namespace vexcore::testing {
namespace {

class FunctionTest : public ScriptFixture {};

// The function returns its own receiver, so identity with global shows what was substituted. A
// direct call, call without arguments, call(undefined) and apply(null) must agree, and callOther
// shows that a real object is passed through unchanged.
TEST_F(FunctionTest, NullOrUndefinedReceiverIsTheGlobalObjectOfTheClosure) {
    // run returns the text of an error that escaped the script. The assertion stops the test
    // there, before it reads globals that a failed script may not have set.
    ASSERT_EQ(run({"var global:* = this;\n"
                   "var self:Function = function():* { return this; };\n"
                   "var plain:Boolean = self() === global;\n"
                   "var callNone:Boolean = self.call() === global;\n"
                   "var callUndefined:Boolean = self.call(undefined) === global;\n"
                   "var callNull:Boolean = self.apply(null) === global;\n"
                   "var other:Object = {};\n"
                   "var callOther:Boolean = self.call(other) === other;\n"}),
              "");
    for (const char* name : {"plain", "callNone", "callUndefined", "callNull", "callOther"}) {
        EXPECT_EQ(globalText(name), "true") << name;
    }
}

// The body gives the argument count, a colon and the arguments joined by commas, so call(null, 1,
// 2) reads "2:1,2". The receiver is not counted, and a null argument array stands for no arguments
// at all.
TEST_F(FunctionTest, CallAndApplyPassTheirArguments) {
    ASSERT_EQ(run({"var count:Function = function(...rest):String { return rest.length + \":\" + rest; };\n"
                   "var called:String = count.call(null, 1, 2);\n"
                   "var applied:String = count.apply(null, [3, 4, 5]);\n"
                   "var appliedNothing:String = count.apply({}, null);\n"}),
              "");
    EXPECT_EQ(globalText("called"), "2:1,2");
    EXPECT_EQ(globalText("applied"), "3:3,4,5");
    EXPECT_EQ(globalText("appliedNothing"), "0:");
}

// A length and an indexed property do not make an object an array for apply. Null, as the test
// above shows, is the accepted way to pass nothing.
TEST_F(FunctionTest, ApplyRefusesArrayLikeObjects) {
    EXPECT_EQ(run({"var f:Function = function():void {};\n"
                   "f.apply(null, {length: 1, 0: \"x\"});\n"}),
              "TypeError: Error #1116: second argument to Function.prototype.apply must be an array.");
}

// Reading who from an instance binds that instance to the closure. The receiver named "other" and
// the null receiver are both ignored, so here null does not lead to the global object as it does
// for a plain function.
TEST_F(FunctionTest, MethodClosureIgnoresTheGivenReceiver) {
    ASSERT_EQ(run({"class Named { public var name:String; public function Named(n:String) { name = n; }\n"
                   "  public function who():String { return name; } }\n"
                   "var m:Function = new Named(\"bound\").who;\n"
                   "var viaCall:String = m.call(new Named(\"other\"));\n"
                   "var viaApply:String = m.apply(null, []);\n"
                   "var direct:String = m();\n"}),
              "");
    EXPECT_EQ(globalText("viaCall"), "bound");
    EXPECT_EQ(globalText("viaApply"), "bound");
    EXPECT_EQ(globalText("direct"), "bound");
}

// A number returned by the body is dropped and the object under construction is kept, which madeIt
// proves through the property set on this. A returned object or null replaces it. The shared
// property is added after the first construction and before the second, which finds it through the
// prototype.
TEST_F(FunctionTest, ConstructionKeepsObjectsAndNullReturnedByTheBody) {
    ASSERT_EQ(run({"var replacement:Object = {marker: 1};\n"
                   "var returnsNumber:Function = function():* { this.made = true; return 5; };\n"
                   "var returnsObject:Function = function():* { return replacement; };\n"
                   "var returnsNull:Function = function():* { return null; };\n"
                   "var fromNumber:* = new returnsNumber();\n"
                   "var madeIt:Boolean = fromNumber.made;\n"
                   "var fromObject:Boolean = new returnsObject() === replacement;\n"
                   "var fromNull:Boolean = new returnsNull() === null;\n"
                   "returnsNumber.prototype.shared = \"proto\";\n"
                   "var inherits:String = new returnsNumber().shared;\n"
                   "var constructorIs:Boolean = returnsNumber.prototype.constructor === returnsNumber;\n"}),
              "");
    for (const char* name : {"madeIt", "fromObject", "fromNull", "constructorIs"}) EXPECT_EQ(globalText(name), "true") << name;
    EXPECT_EQ(globalText("inherits"), "proto");
}

// Only functions made by a function expression can be constructed in these tests; a method taken
// from an instance is refused when new is applied to it.
TEST_F(FunctionTest, ConstructingAMethodClosureIsATypeError) {
    const std::string thrownText = run({"class K { public function m():void {} }\n"
                                        "var m:Function = new K().m;\n"
                                        "new m();\n"});
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The part of the message between the prefix and the method's name is left unchecked.
    EXPECT_EQ(thrownText.rfind("TypeError: Error #1064: Cannot call method ", 0), 0u) << thrownText;
    EXPECT_NE(thrownText.find("m as constructor."), std::string::npos) << thrownText;
}

// An optional parameter counts like a required one, so a, b and c = 1 give 3. The rest parameter
// adds nothing, so a with ...rest gives 1.
TEST_F(FunctionTest, LengthCountsDeclaredParametersWithoutRest) {
    ASSERT_EQ(run({"var three:int = function(a:*, b:*, c:* = 1):void {}.length;\n"
                   "var withRest:int = function(a:*, ...rest):void {}.length;\n"
                   "var none:int = function():void {}.length;\n"}),
              "");
    EXPECT_EQ(globalText("three"), "3");
    EXPECT_EQ(globalText("withRest"), "1");
    EXPECT_EQ(globalText("none"), "0");
}

// The prototype can be called like a function and gives undefined. Constructing Function without
// arguments works as well, in contrast to the next test, where one argument holding a body is
// refused.
TEST_F(FunctionTest, FunctionPrototypeIsAnEmptyCallableFunction) {
    ASSERT_EQ(run({"var result:* = Function.prototype();\n"
                   "var resultIsUndefined:Boolean = result === undefined;\n"
                   "var text:String = Function.prototype.toString();\n"
                   "var classLength:int = Function.length;\n"
                   "var made:Function = new Function();\n"
                   "var madeIsFunction:Boolean = made is Function;\n"}),
              "");
    EXPECT_EQ(globalText("resultIsUndefined"), "true");
    EXPECT_EQ(globalText("text"), "function Function() {}");
    EXPECT_EQ(globalText("classLength"), "1");
    EXPECT_EQ(globalText("madeIsFunction"), "true");
}

// The constructor does not compile source text at run time: a body string raises an EvalError
// instead of producing a function.
TEST_F(FunctionTest, FunctionBodyTextIsRefused) {
    EXPECT_EQ(run({"var f:* = new Function(\"return 1\");"}),
              "EvalError: Error #1066: The form function('function body') is not supported.");
}

// The order of the script matters. Null is stored as no prototype and reads back as undefined,
// which has to be seen before new f(), because that construction gives the function a fresh
// prototype object. The number is refused inside a try block, so the script still ends normally.
TEST_F(FunctionTest, PrototypeMustBeAnObjectOrNothing) {
    ASSERT_EQ(run({"var f:Function = function():void {};\n"
                   "f.prototype = null;\n"
                   "var cleared:Boolean = f.prototype === undefined;\n"
                   "var again:* = new f();\n"
                   "var remade:Boolean = f.prototype is Object;\n"
                   "var refused:String;\n"
                   "try { f.prototype = 5; } catch (e:*) { refused = e.toString(); }\n"}),
              "");
    EXPECT_EQ(globalText("cleared"), "true");
    EXPECT_EQ(globalText("remade"), "true");
    EXPECT_EQ(globalText("refused"), "TypeError: Error #1049: Prototype objects must be vanilla Objects.");
}

// The prototype of a method closure reads as null, not as the undefined of a function whose
// prototype was cleared. Writing it raises a ReferenceError even when the value is a plain object.
TEST_F(FunctionTest, MethodClosurePrototypeIsReadOnly) {
    ASSERT_EQ(run({"class K { public function m():void {} }\n"
                   "var m:Function = new K().m;\n"
                   "var before:* = m.prototype;\n"
                   "var refused:String;\n"
                   "try { m.prototype = {}; } catch (e:*) { refused = e.toString(); }\n"}),
              "");
    EXPECT_EQ(globalText("before"), "null");
    EXPECT_EQ(globalText("refused"),
              "ReferenceError: Error #1074: Illegal write to read-only property prototype on MethodClosure.");
}

// The object-to-text form names the method: every closure of one method gives the same text.
TEST_F(FunctionTest, ObjectTextNamesTheMethodIndex) {
    // Object's toString is called explicitly because Function's own form is different, as in
    // "function Function() {}". The two calls of make give separate closures of the same method.
    ASSERT_EQ(run({"function make():Function { return function():void {}; }\n"
                   "var first:String = Object.prototype.toString.call(make());\n"
                   "var second:String = Object.prototype.toString.call(make());\n"}),
              "");
    // The anonymous function is method 2 of the block (after the script initialiser and make).
    EXPECT_EQ(globalText("first"), "[object Function-2]");
    EXPECT_EQ(globalText("second"), "[object Function-2]");
}

// Slot 0 of argv holds the receiver and the count covers what follows it, so the same two-slot
// array serves for zero arguments and for one. Construction and a plain call both give the null
// object, with no error raised.
TEST_F(FunctionTest, MethodClosureClassMakesNothing) {
    ClassClosure* closures = toplevel_->methodClosureClass();
    ASSERT_NE(closures, nullptr);
    Atom argv[2] = {closures->toAtom(), VmCore::intToAtom(1)};
    EXPECT_EQ(closures->construct(0, argv), kNullObjectAtom);
    EXPECT_EQ(closures->construct(1, argv), kNullObjectAtom);
    EXPECT_EQ(closures->call(1, argv), kNullObjectAtom);
}

// The cast is needed to reach createEmptyFunction, and it relies on the toplevel's function class
// really being a FunctionClass. Two calls must give two objects, since a shared one would let
// properties set on one function appear on another. The argument passed to the call has no effect
// on the result.
TEST_F(FunctionTest, EmptyFunctionsAreDistinctAndReturnUndefined) {
    auto* functions = static_cast<FunctionClass*>(toplevel_->functionClass());
    FunctionObject* first = functions->createEmptyFunction();
    FunctionObject* second = functions->createEmptyFunction();
    EXPECT_NE(first, second);
    Atom argv[2] = {kUndefinedAtom, VmCore::intToAtom(1)};
    EXPECT_EQ(first->call(1, argv), kUndefinedAtom);
    EXPECT_EQ(first->length(), 0);
}

}  // namespace
}  // namespace vexcore::testing
