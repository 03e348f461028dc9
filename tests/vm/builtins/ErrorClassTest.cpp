// The error classes: construction, names and messages, the prototype chain, stack traces and the
// errors the VM throws.

#include <string>

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/ClassClosure.h"

namespace vexcore::testing {
namespace {

// A row of the table below. The source puts its answer in the script variable result, and expected
// is that answer as text, so booleans and numbers are written as "true" or "12". The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct ErrorCase {
    const char* name;
    const char* source;
    const char* expected;
};

class ErrorClassTest : public ToplevelTest, public ::testing::WithParamInterface<ErrorCase> {};

// When the script throws, run sets the flag and returns the thrown value, so the failed assertion
// prints the error's own text in place of a result.
TEST_P(ErrorClassTest, ComputesTheValue) {
    bool threw = false;
    const Atom value = run(GetParam().source, &threw);
    ASSERT_FALSE(threw) << utf8(core().atomToString(value));
    EXPECT_EQ(utf8(core().atomToString(value)), GetParam().expected);
}

// A package error and a core error differ in the name an instance shows: an EOFError instance
// reads "Error" while its prototype reads "EOFError", but a TypeError instance reads "TypeError".
const ErrorCase kCases[] = {
    {"Fields", "var e:TypeError = new TypeError('m', 5); result = e.name + '|' + e.message + '|' + e.errorID;",
     "TypeError|m|5"},
    {"ToStringJoinsNameAndMessage", "result = String(new RangeError('out'));", "RangeError: out"},
    {"EmptyMessageShowsTheName", "result = String(new Error());", "Error"},
    {"ErrorPrototypeIsAnError", "result = (Error.prototype is Error) + '|' + Error.prototype.name;", "true|Error"},
    {"SubclassPrototypeIsPlain", "result = (TypeError.prototype is Error) + '|' + TypeError.prototype.name;",
     "false|TypeError"},
    {"SubclassesAreErrors", "result = (new VerifyError() is Error) + ',' + (new EvalError() instanceof Error);",
     "true,true"},
    {"PackageErrorsKeepTheErrorName",
     "import lumio.errors.*; var e:Error = new EOFError('end'); result = e.name + '|' + EOFError.prototype.name + '|' + (e is IOError);",
     "Error|EOFError|true"},
    {"LengthIsOne", "result = Error.length + TypeError.length;", "2"},
    {"IdIsConvertedToInt", "result = new Error('x', '12').errorID;", "12"},
    {"MessageTextOfANumber", "result = Error.getErrorMessage(1009).indexOf('1009') >= 0;", "true"},
    {"StackTraceStartsWithTheTextAndNamesTheScript",
     "var t:String = new Error('here').getStackTrace(); result = t.indexOf('Error: here\\n') + ',' + (t.indexOf('global$init') > 0);",
     "0,true"},
    {"CaughtVmErrorsAreTypeErrors",
     "var o:* = null; try { o.x; } catch (e:TypeError) { result = e.errorID + '|' + e.name; }", "1009|TypeError"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ErrorClassTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Runs on the plain fixture because it takes no table row. The id and the class name are what is
// compared, so other wording of the message can change without breaking the test.
TEST_F(ToplevelTest, ThrowErrorFillsTheMessageArguments) {
    bool threw = false;
    const Atom value = run("Error.throwError(ReferenceError, 1069, 'p', 'T');", &threw);
    ASSERT_TRUE(threw);
    EXPECT_EQ(errorIdOf(value), 1069);
    const std::string text = utf8(core().atomToString(value));
    EXPECT_NE(text.find("ReferenceError"), std::string::npos) << text;
}

TEST_F(ToplevelTest, ToplevelThrowersMakeInstancesOfTheirClasses) {
    // The lambdas capture nothing, which lets them convert to plain function pointers, and they
    // get the toplevel as their argument instead.
    struct Thrower {
        BuiltinClassId expected;
        void (*raise)(Toplevel&);
    };
    // StackOverflow appears under three classes: the class of the error comes from the thrower
    // that is called, not from the error id.
    const Thrower throwers[] = {
        {BuiltinClassId::RangeError, [](Toplevel& t) { t.throwRangeError(ErrorId::StackOverflow); }},
        {BuiltinClassId::TypeError, [](Toplevel& t) { t.throwTypeErrorNullParameter("name"); }},
        {BuiltinClassId::ArgumentError, [](Toplevel& t) { t.throwArgumentError(ErrorId::CoerceArgumentCount, "2"); }},
        {BuiltinClassId::VerifyError, [](Toplevel& t) { t.throwVerifyError(ErrorId::CorruptBlock); }},
        {BuiltinClassId::EOFError, [](Toplevel& t) { t.throwEOFError(ErrorId::StackOverflow); }},
        {BuiltinClassId::IllegalOperationError, [](Toplevel& t) { t.throwIllegalOperationError(ErrorId::StackOverflow); }},
    };
    for (const Thrower& thrower : throwers) {
        // Starting again from undefined for each row keeps a thrower that returns normally from
        // being judged by the object of the row before.
        Atom thrown = kUndefinedAtom;
        (void)catchScriptException(
            core(), [&] { thrower.raise(toplevel()); }, [&](ScriptException* exception) { thrown = exception->value(); });
        ClassClosure* expected = toplevel().builtinClass(thrower.expected);
        EXPECT_EQ(toplevel().instanceOf(thrown, expected->toAtom()), kTrueAtom) << builtinClassIndex(thrower.expected);
        // The instanceof test would also accept an object of a derived class. Comparing the traits
        // pins the exact class.
        EXPECT_EQ(atomObject(thrown)->traits(), expected->instanceTraits()) << builtinClassIndex(thrower.expected);
    }
}

}  // namespace
}  // namespace vexcore::testing
