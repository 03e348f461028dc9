/*
 * Checks what an attached observer is told by a method shaped like compiled code, and that the
 * call stack is restored afterwards. RecordingObserver appends entry, file and line reports to one
 * ordered list and notes the top record at entry and at each line. The fixture's runCompiled()
 * plays the compiled method around a body the test supplies and keeps the address of its record,
 * so that a test can compare both sides. An observer must be attached before runCompiled(),
 * because the record is linked on entry.
 */
#include <string>
#include <vector>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/CallStack.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/PoolObject.h"

namespace vexcore::testing {
namespace {

// Writes down what running code reports, with the top call-stack record at each report.
class RecordingObserver final : public ExecutionObserver {
public:
    explicit RecordingObserver(VmCore& core) : core_(core) {}

    void onSafePoint() override { ++safePoints; }
    void onMethodEntry(MethodEnv* env) override {
        events.push_back("enter");
        entered = env;
        topAtEntry = core_.callStack().recordTop();
    }
    void onLineChange(int32_t line) override {
        events.push_back("line " + std::to_string(line));
        lineRecord = core_.callStack().recordTop();
    }
    void onFileChange(String* file) override {
        events.push_back("file");
        reportedFile = file;
    }

    std::vector<std::string> events;
    int safePoints = 0;
    MethodEnv* entered = nullptr;
    CallFrameRecord* topAtEntry = nullptr;
    CallFrameRecord* lineRecord = nullptr;
    String* reportedFile = nullptr;

private:
    VmCore& core_;
};

class AotObservedFramesTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript("result = 1;");
    }
    void TearDown() override {
        // The observer is a local of the test body and no longer exists here, so the core must
        // drop its pointer before the base class tears anything down.
        core().setExecutionObserver(nullptr);
        AotTest::TearDown();
    }

    // A compiled method's shape as lsaotc writes it: the frame, the registers, the record over them
    // (linked while observed), then the body, whose debugline and debugfile instructions report
    // through the record. Answers whether it returned normally.
    template <typename Body>
    bool runCompiled(Body&& body) {
        return catchScriptException(
            core(),
            [&] {
                aotCheckStack(env(), core());
                CallFrame frame(core(), env());
                Atom r[2] = {global(), kUndefinedAtom};
                CallFrameRecord record;
                aotEnterObserved(&record, env(), r, 0);
                // The record dies with the lambda; the saved address is good only for comparing,
                // not for reading through.
                seen = &record;
                linked = record.isLinked();
                if (record.isLinked()) aotReportFile(env(), 1);
                if (record.isLinked()) aotReportLine(env(), 7);
                body(&frame);
                // Tested after the body, so a body that throws skips this report along with the
                // normal exit below.
                if (record.isLinked()) aotReportLine(env(), 8);
                aotExitMethod(&frame, env());
            },
            [](ScriptException*) {});
    }

    CallFrameRecord* seen = nullptr;
    bool linked = false;
};

TEST_F(AotObservedFramesTest, ObservedCallsLinkTheirRecordAndReportTheirLines) {
    RecordingObserver observer(core());
    core().setExecutionObserver(&observer);
    CallFrameRecord* const before = core().callStack().recordTop();

    ASSERT_TRUE(runCompiled([](CallFrame*) {}));
    EXPECT_TRUE(linked);
    EXPECT_EQ(observer.entered, env());
    EXPECT_EQ(observer.topAtEntry, seen) << "the method's record is the top one when its entry is reported";
    EXPECT_EQ(observer.lineRecord, seen);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"enter", "file", "line 7", "line 8"}));
    ASSERT_NE(observer.reportedFile, nullptr);
    EXPECT_EQ(utf8(observer.reportedFile), utf8(env()->method()->pool()->getString(1))) << "pool string 1";
    EXPECT_EQ(observer.safePoints, 2) << "one when linked, one when unlinked";
    EXPECT_EQ(core().callStack().recordTop(), before);
}

// A script exception leaves the method without its normal exit: the record unlinks itself anyway.
TEST_F(AotObservedFramesTest, AnExceptionUnlinksTheRecord) {
    RecordingObserver observer(core());
    core().setExecutionObserver(&observer);
    CallFrameRecord* const before = core().callStack().recordTop();

    // The thrown value is the plain integer 3, not an Error; the handler ignores it and
    // runCompiled() answers false.
    EXPECT_FALSE(runCompiled([](CallFrame* frame) { aotThrow(frame, VmCore::intToAtom(3)); }));
    EXPECT_TRUE(linked);
    EXPECT_EQ(core().callStack().recordTop(), before);
    EXPECT_EQ(observer.events.back(), "line 7") << "nothing after the throw runs";
    // Unlinking through the exception reaches a safe point just as the normal exit does.
    EXPECT_EQ(observer.safePoints, 2);
}

// Without an observer nothing is linked and the debug instructions report nothing.
TEST_F(AotObservedFramesTest, UnobservedCallsLinkNothing) {
    // Constructed but not attached to the core, so its list and counters must keep their initial
    // values.
    RecordingObserver observer(core());
    CallFrameRecord* const before = core().callStack().recordTop();
    // Compared inside the body, while the method's record exists, to show that an unlinked record
    // leaves the top as it was.
    ASSERT_TRUE(runCompiled([&](CallFrame*) { EXPECT_EQ(core().callStack().recordTop(), before); }));
    EXPECT_FALSE(linked);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(observer.safePoints, 0);
}

}  // namespace
}  // namespace vexcore::testing
