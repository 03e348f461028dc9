/*
 * Throws script values and numbered errors through the core's thrower and checks the record that
 * reaches the catcher, along with what the debugger and telemetry are told on the way. A throw
 * stores a ScriptException in the thrower and unwinds as a C++ exception; the catcher then takes
 * the record out, and may throw that same record again. Flags on the record carry over to such a
 * rethrow and control whether it is reported or caught again. The last part searches handler
 * tables directly, without throwing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/ErrorArguments.h"
#include "vm/core/ExceptionHandlerSearch.h"

namespace vexcore::testing {
namespace {

class ScriptExceptionTest : public ThrowTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the error class is built on the core's thrower.
        ThrowTest::SetUp();
        typeError_ = std::make_unique<RecordingErrorClass>(core().thrower);
    }
    RecordingErrorClass& typeError() { return *typeError_; }
    std::unique_ptr<RecordingErrorClass> typeError_;
};

class TestDebugger final : public ExceptionDebugger {
public:
    bool reportsCaughtExceptions() const override { return reportCaught; }
    // Keeps the value and the prediction for the test to read. The answer decides whether the
    // record keeps its kDebuggerConsulted flag.
    bool reportException(ScriptException& exception, bool willBeCaught) override {
        reports.push_back({exception.value(), willBeCaught});
        return keep;
    }
    bool reportCaught = false;
    bool keep = true;
    std::vector<std::pair<Atom, bool>> reports;
};

class TestTelemetry final : public ExceptionTelemetry {
public:
    bool isEnabled() const override { return enabled; }
    void reportException(const char* metric, String* text) override {
        metrics.push_back(metric);
        // The text is copied out as UTF-8 at once, so the test holds no pointer to a collected
        // String.
        texts.push_back(RecordingErrorClass::toUtf8(text));
    }
    bool enabled = true;
    std::vector<std::string> metrics;
    std::vector<std::string> texts;
};

// Hooks whose handler search answers what the test says.
class CatchingHooks final : public CoreThrowHooks {
public:
    using CoreThrowHooks::CoreThrowHooks;
    // A fixed answer replaces the real handler search, so a test can have a throw treated as
    // caught without setting up script frames.
    bool willExceptionBeCaught(const ScriptException&) override { return caught; }
    bool caught = false;
};

TEST_F(ScriptExceptionTest, NumberedErrorWithoutDebuggerCarriesOnlyTheNumber) {
    ScriptException* thrown = catchThrow([&] { typeError().throwError(ErrorId::ConvertNullToObject); });
    ASSERT_NE(thrown, nullptr);
    ASSERT_EQ(typeError().made.size(), 1u);
    EXPECT_EQ(typeError().made[0].message, "Error #1009");
    EXPECT_EQ(typeError().made[0].id, 1009);
    // The thrown value is a plain integer atom here, so the error's text and number are read from
    // the error class's own records instead.
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(0));
    EXPECT_EQ(thrown->flags(), 0);
    EXPECT_EQ(core().thrower.currentException(), nullptr) << "the catcher took the record";
}

TEST_F(ScriptExceptionTest, NumberedErrorWithDebuggerShowsTheFilledText) {
    TestDebugger debugger;
    // An attached debugger is what turns the bare "Error #1034" into the full message with its
    // arguments filled in.
    core().hooks.setDebugger(&debugger);
    (void)catchThrow([&] { typeError().throwError(ErrorId::TypeCoercionFailed, text("String"), text("Foo")); });
    (void)catchThrow([&] { typeError().throwError(ErrorId::WrongArgumentCount, text("f()")); });
    ASSERT_EQ(typeError().made.size(), 2u);
    EXPECT_EQ(typeError().made[0].message, "Error #1034: Type Coercion failed: cannot convert String to Foo.");
    // Only the first of three arguments was given. The other two places are filled with empty
    // text, which leaves "Expected , got .".
    EXPECT_EQ(typeError().made[1].message, "Error #1063: Argument count mismatch on f(). Expected , got .");
    EXPECT_EQ(typeError().made[1].id, 1063);
}

TEST_F(ScriptExceptionTest, UnwindsThroughNativeFramesRunningDestructors) {
    std::vector<int> destroyed;
    struct Guard {
        std::vector<int>& log;
        int id;
        // Each guard logs its number when destroyed, so the log shows both that the frame was
        // unwound and when.
        ~Guard() { log.push_back(id); }
    };
    // Three native frames between the catcher and the throw, each with a local to destroy.
    auto innermost = [&] {
        Guard guard{destroyed, 3};
        core().thrower.throwAtom(core().newStringLatin1("boom")->toAtom());
    };
    auto middle = [&] {
        Guard guard{destroyed, 2};
        innermost();
    };
    auto outer = [&] {
        Guard guard{destroyed, 1};
        middle();
    };
    ScriptException* thrown = catchThrow(outer);
    ASSERT_NE(thrown, nullptr);
    // Unwinding destroys the innermost frame's guard first, hence 3, 2, 1.
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
    ASSERT_TRUE(isStringAtom(thrown->value()));
    EXPECT_EQ(utf8(atomString(thrown->value())), "boom");
}

TEST_F(ScriptExceptionTest, RethrownRecordReachesTheOuterCatcher) {
    ScriptException* inner = nullptr;
    ScriptException* outer = catchThrow([&] {
        try {
            core().thrower.throwAtom(VmCore::intToAtom(7));
        } catch (const ScriptExceptionUnwind&) {
            // The record has to be taken from the thrower before it can be changed and thrown
            // again. Throwing the record rather than its value keeps its identity and flags, which
            // the pointer comparison below relies on.
            inner = core().thrower.takeException();
            inner->setFlag(ScriptException::kUncatchable);
            core().thrower.throwException(inner);
        }
    });
    EXPECT_EQ(outer, inner);
    EXPECT_TRUE(outer->isUncatchable());
    EXPECT_EQ(outer->value(), VmCore::intToAtom(7));
}

TEST_F(ScriptExceptionTest, ScriptThrowsAreNotLibraryExceptions) {
    bool caughtAsStd = false;
    (void)catchThrow([&] {
        try {
            // The unwind type does not derive from std::exception, so the inner handler is passed
            // over and the throw ends in catchThrow. Native code that catches library exceptions
            // therefore does not swallow script throws.
            core().thrower.throwAtom(kUndefinedAtom);
        } catch (const std::exception&) {
            caughtAsStd = true;
        }
    });
    EXPECT_FALSE(caughtAsStd);
}

TEST_F(ScriptExceptionTest, DebuggerIsToldOnceUnlessTheThrowWillBeCaught) {
    CatchingHooks hooks(core());
    TestDebugger debugger;
    hooks.setDebugger(&debugger);
    // These hooks replace the core's own for this test, so the debugger is attached to them and
    // not to core().hooks.
    core().thrower.setHooks(hooks);

    // Uncaught: reported, and the debugger's true answer keeps the consulted flag.
    ScriptException* first = catchThrow([&] { core().thrower.throwAtom(VmCore::intToAtom(1)); });
    ASSERT_EQ(debugger.reports.size(), 1u);
    EXPECT_FALSE(debugger.reports[0].second);
    EXPECT_TRUE(first->hasFlag(ScriptException::kDebuggerConsulted));
    // Rethrowing the same record does not ask again.
    (void)catchThrow([&] { core().thrower.throwException(first); });
    EXPECT_EQ(debugger.reports.size(), 1u);

    // Caught, and the debugger does not want caught exceptions: not told, flag cleared.
    hooks.caught = true;
    // The number of reports stays at 1, which shows that the debugger was not asked, rather than
    // asked and ignored.
    ScriptException* second = catchThrow([&] { core().thrower.throwAtom(VmCore::intToAtom(2)); });
    EXPECT_EQ(debugger.reports.size(), 1u);
    EXPECT_FALSE(second->hasFlag(ScriptException::kDebuggerConsulted));

    // Caught and wanted; a false answer clears the flag.
    debugger.reportCaught = true;
    debugger.keep = false;
    // The second report arrives with willBeCaught true, and the false answer alone clears the flag
    // this time.
    ScriptException* third = catchThrow([&] { core().thrower.throwAtom(VmCore::intToAtom(3)); });
    ASSERT_EQ(debugger.reports.size(), 2u);
    EXPECT_TRUE(debugger.reports[1].second);
    EXPECT_FALSE(third->hasFlag(ScriptException::kDebuggerConsulted));
    // The hooks and the debugger are locals, so the thrower goes back to the core's hooks before
    // they are destroyed.
    core().thrower.setHooks(core().hooks);
}

TEST_F(ScriptExceptionTest, TelemetryGetsTheExceptionUnlessSuppressed) {
    TestTelemetry telemetry;
    core().hooks.setTelemetry(&telemetry);
    ScriptException* thrown = catchThrow([&] { core().thrower.throwAtom(VmCore::intToAtom(42)); });
    ASSERT_EQ(telemetry.metrics.size(), 1u);
    EXPECT_EQ(telemetry.metrics[0], ".ls.exception");
    // Telemetry receives the value as text followed by a newline.
    EXPECT_EQ(telemetry.texts[0], "42\n");

    // Two separate ways to stay silent are tried: a flag on one record, then telemetry switched
    // off for a fresh throw. The count of 1 at the end covers both.
    thrown->setFlag(ScriptException::kNotReportedToTelemetry);
    (void)catchThrow([&] { core().thrower.throwException(thrown); });
    telemetry.enabled = false;
    (void)catchThrow([&] { core().thrower.throwAtom(VmCore::intToAtom(43)); });
    EXPECT_EQ(telemetry.metrics.size(), 1u);
}

// A stand-alone handler entry, covering the program counters from "from" up to but not including
// "to".
struct Handler {
    int32_t from;
    int32_t to;
    int32_t acceptsBelow;  // the handler's "type": integer values below this; 0 accepts everything
};

int32_t handlerFor(const std::vector<Handler>& handlers, int32_t pc, const ScriptException& exception) {
    // Passes the table and a type test to the search, which returns the index of the first entry
    // that fits both the position and the value, or -1 when none does.
    return findExceptionHandlerIndex(std::span<const Handler>(handlers), pc, exception,
                                     [](const Handler& handler, Atom value) {
                                         // Zero is checked first, so an entry that accepts
                                         // everything does not read the value as an integer.
                                         return handler.acceptsBelow == 0 ||
                                                atomIntegerValue(value) < handler.acceptsBelow;
                                     });
}

TEST_F(ScriptExceptionTest, HandlerSearchHonoursRangesTypesAndUncatchable) {
    // The first two ranges overlap from 10 to 19, so table order decides there: value 1 takes
    // entry 0, while value 9 is not below 5 and falls to entry 1.
    const std::vector<Handler> handlers = {{10, 20, 5}, {10, 30, 0}, {0, 10, 0}};
    ScriptException* small = ScriptException::create(core(), VmCore::intToAtom(1), nullptr);
    ScriptException* large = ScriptException::create(core(), VmCore::intToAtom(9), nullptr);
    EXPECT_EQ(handlerFor(handlers, 10, *small), 0);
    EXPECT_EQ(handlerFor(handlers, 10, *large), 1) << "the first entry's type refuses the value";
    // Position 9 lies only in the third range, which ends before 10, while position 10 already
    // belongs to the first two.
    EXPECT_EQ(handlerFor(handlers, 9, *small), 2);
    EXPECT_EQ(handlerFor(handlers, 20, *small), 1) << "a range excludes its end";
    EXPECT_EQ(handlerFor(handlers, 30, *small), -1);
    small->setFlag(ScriptException::kUncatchable);
    // Positions 0, 10 and 15 found a handler by range and type before; the flag overrides the
    // table and gives -1 at each.
    for (int32_t pc : {0, 10, 15, 25}) EXPECT_EQ(handlerFor(handlers, pc, *small), -1) << pc;
}

TEST_F(ScriptExceptionTest, ArgumentPrinters) {
    // A null C string prints as empty text, as a null multiname does below, so an error message
    // can be built without checking its arguments first.
    EXPECT_EQ(utf8(ErrorArguments::fromCString(core(), nullptr)), "");
    EXPECT_EQ(utf8(ErrorArguments::fromCString(core(), "label")), "label");
    EXPECT_EQ(utf8(ErrorArguments::fromAtom(core(), VmCore::intToAtom(-12))), "-12");
    EXPECT_EQ(utf8(ErrorArguments::fromMultiname(core(), nullptr)), "");
}

}  // namespace
}  // namespace vexcore::testing
