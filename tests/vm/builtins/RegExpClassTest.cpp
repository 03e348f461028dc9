// The RegExp class and its objects as the rest of the VM uses them: the prototype, sharing of
// compiled expressions, the replacement-function protocol the String class relies on, subclass
// instances and a compilation stopped by an interrupt.

#include "platform/gc/GCObserver.h"
#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/RegExpClass.h"
#include "vm/builtins/RegExpObject.h"

namespace vexcore::testing {
namespace {

class RegExpClassTest : public ScriptFixture {
protected:
    RegExpClass& regExpClass() { return *static_cast<RegExpClass*>(toplevel_->builtinClass(BuiltinClassId::RegExp)); }
    RegExpObject* regexp(std::string_view name) { return RegExpObject::fromAtom(global(name)); }
};

TEST_F(RegExpClassTest, PrototypeIsTheEmptyExpressionWithoutFlags) {
    RegExpObject* prototype = RegExpObject::fromAtom(regExpClass().prototypePtr()->toAtom());
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(text(prototype->source()), "(?:)");
    EXPECT_FALSE(prototype->flags().global);
    EXPECT_EQ(prototype->flags().options, RegExpFlags::kUtf);
}

TEST_F(RegExpClassTest, CopiesShareTheCompiledExpressionButNotLastIndex) {
    ASSERT_EQ(run({"var original:RegExp = new RegExp(\"a+\", \"gi\");\n"
                   "original.lastIndex = 3;\n"
                   "var copy:RegExp = new RegExp(original);\n"
                   "var called:RegExp = RegExp(original);\n"}),
              "");
    RegExpObject* original = regexp("original");
    RegExpObject* copy = regexp("copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->compiled(), original->compiled());
    EXPECT_EQ(copy->source(), original->source());
    EXPECT_EQ(copy->lastIndex(), 0);
    EXPECT_EQ(original->lastIndex(), 3);
    EXPECT_EQ(regexp("called"), original);
}

// Counts the sweeps of a collector: every collection empties the cache of compiled expressions.
class SweepCounter final : public pelgc::GCObserver {
public:
    using GCObserver::GCObserver;
    void presweep() override { ++sweeps; }
    int32_t sweeps = 0;
};

TEST_F(RegExpClassTest, TheSameStringObjectsShareOneCompilation) {
    String* source = latin1("(\\w+)@");
    String* flags = latin1("g");
    const SweepCounter counter(gc_.get());
    // Counted from before the first construction: the collection that empties the cache can run
    // while that construction allocates its object, after its compilation filled the cache.
    const int32_t sweepsBefore = counter.sweeps;
    RegExpObject* first = regExpClass().newRegExp(source, flags);
    RegExpObject* second = regExpClass().newRegExp(source, flags);
    EXPECT_NE(first, second);
    // Unless a collection emptied the cache in between (under collector stress one may run at
    // any allocation).
    if (counter.sweeps == sweepsBefore) {
        EXPECT_EQ(first->compiled(), second->compiled());
    }
    // Equal texts in other string objects compile on their own.
    EXPECT_NE(regExpClass().newRegExp(latin1("(\\w+)@"), flags)->compiled(), first->compiled());
}

TEST_F(RegExpClassTest, ReplacementFunctionGetsGroupsIndexAndSubject) {
    ASSERT_EQ(run({"var seen:Array = [];\n"
                   "var f:Function = function(...rest):* {\n"
                   "  seen.push(rest.join(\"|\"));\n"
                   "  return rest[2] == \"\" ? \"<\" + rest[0] + \">\" : null;\n"
                   "};\n"}),
              "");
    // A subject with a character above U+007F before the matches: indexes are UTF-16 indexes;
    // an unset group is passed as the empty text; a null answer is the text "null".
    const char16_t units[] = {u'\u00e9', u'b', u'-', u'b', u'y'};
    String* subject = String::createUTF16(core_.get(), units, 5);
    RegExpObject* expression = regExpClass().newRegExp(latin1("(b)(y)?"), latin1("g"));
    ScriptObject* function = atomObject(global("f"));
    std::string result;
    EXPECT_EQ(thrown([&] { result = text(expression->replace(subject, function)); }), "");
    EXPECT_EQ(result, "\xE9<b>-null");
    EXPECT_EQ(globalText("seen"), "b|b||1|\xE9" "b-by,by|b|y|3|\xE9" "b-by");
    EXPECT_EQ(expression->lastIndex(), 0);
}

TEST_F(RegExpClassTest, NullReplacementFunctionIsNotAFunction) {
    RegExpObject* expression = regExpClass().newRegExp(latin1("a"), latin1(""));
    EXPECT_EQ(thrown([&] { (void)expression->replace(latin1("a"), static_cast<ScriptObject*>(nullptr)); }),
              "TypeError: Error #1006: value is not a function.");
}

TEST_F(RegExpClassTest, SubclassInstancesAreRegExpObjects) {
    ASSERT_EQ(run({"class Pattern extends RegExp {}\n"
                   "var p:Pattern = new Pattern();\n"
                   "var matchesEmpty:Boolean = p.test(\"\");\n"}),
              "");
    RegExpObject* instance = regexp("p");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(text(instance->source()), "");
    EXPECT_EQ(globalText("matchesEmpty"), "true");
}

TEST_F(RegExpClassTest, CompilationStoppedByAnInterruptThrowsFromTheConstructor) {
    Atom argv[2] = {kNullObjectAtom, stringAtom(latin1("((a)b)"))};
    core_->requestInterrupt(VmCore::kScriptTimeout);
    const std::string error = thrown([&] { (void)regExpClass().construct(1, argv); });
    EXPECT_NE(error.find("#1502"), std::string::npos) << error;
    // The interrupt was served: the next construction compiles.
    RegExpObject* expression = nullptr;
    EXPECT_EQ(thrown([&] { expression = RegExpObject::fromAtom(regExpClass().construct(1, argv)); }), "");
    ASSERT_NE(expression, nullptr);
    EXPECT_TRUE(expression->compiled()->isValid());
}

TEST_F(RegExpClassTest, SplitStopsAtTheLimitInsideOneMatchsGroups) {
    RegExpObject* expression = regExpClass().newRegExp(latin1("(-)(x)?"), latin1(""));
    const auto pieces = [&](uint32_t limit) {
        ArrayObject* array = expression->split(latin1("a-b-c"), limit);
        std::string out;
        for (uint32_t i = 0; i < array->getLength(); ++i) {
            out += (i > 0 ? "," : "") + describe(array->getUintProperty(i));
        }
        return out;
    };
    EXPECT_EQ(pieces(0xFFFFFFFF), "a,-,undefined,b,-,undefined,c");
    EXPECT_EQ(pieces(2), "a,-");
    EXPECT_EQ(pieces(3), "a,-,undefined");
    EXPECT_EQ(pieces(4), "a,-,undefined,b");
}

}  // namespace
}  // namespace vexcore::testing
