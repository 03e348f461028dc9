/*
 * Runs a core through the places where it meets its host and its collector: thrown records, error
 * texts, compatibility records, interrupt requests, name and attribute rules, and shared strings.
 * Most tests use the fixture's core(). The two hook tests build a HostCore on the same collector,
 * whose overrides give answers the default hooks would not, so the result shows which hook ran.
 * Records thrown here stay with the core's scriptThrower until a catcher takes them, so each catch
 * block calls takeException().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/platform/gc/TestObjects.h"
#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/ErrorId.h"

namespace vexcore::testing {
namespace {

using pelgc::testing::isLive;

// A host core with its own error texts and compatibility records.
class HostCore final : public VmCore {
public:
    explicit HostCore(pelgc::GC* gc) : VmCore(gc, 0) {}

    int32_t defaultApiVersion() override { return 0; }
    // No test here should time out or overflow the stack, so reaching either hook ends the process
    // at once.
    void interrupt(InterpreterToplevel*, int32_t) override { std::abort(); }
    void stackOverflow(InterpreterToplevel*) override { std::abort(); }
    String* getErrorMessage(int32_t id) override {
        // The %1 stays in the returned text for the core to fill: id 1009 gives "host #1009 about
        // %1", and the argument "y" then makes it "host #1009 about y".
        return newStringLatin1(("host #" + std::to_string(id) + " about %1").c_str());
    }
    const CompatibilityFlags* createCompatibilityFlags(int32_t level) override {
        requestedLevel = level;
        return &hostRecord;
    }

    // createCompatibilityFlags hands out this member's address, so the record lives exactly as
    // long as the core that asked for it.
    CompatibilityFlags hostRecord{0x1234, 0x56};
    int32_t requestedLevel = -1;
};

class CoreWiringTest : public ThrowTest {};

// Compares contents, because the records being compared are separate objects with different
// addresses.
bool sameRecord(const CompatibilityFlags& a, const CompatibilityFlags& b) {
    return a.flags == b.flags && a.flags2 == b.flags2;
}

// A fresh string that nothing but the thrown record refers to once this frame is gone.
[[gnu::noinline]] void throwFreshString(VmCore& core) { core.throwAtom(stringAtom(core.newStringLatin1("thrown text"))); }

TEST_F(CoreWiringTest, TheRecordInFlightLivesInTheCoreThroughACollection) {
    try {
        throwFreshString(core());
    } catch (const ScriptExceptionUnwind&) {
        // Only the core holds the record until the catcher takes it.
        gc().collect();
        // Must come after the collection: taking the record first would move it out of the core,
        // and the test would no longer show that the core alone keeps it alive.
        ScriptException* exception = core().scriptThrower().takeException();
        ASSERT_NE(exception, nullptr);
        EXPECT_TRUE(isLive(gc(), exception));
        ASSERT_TRUE(isStringAtom(exception->value()));
        EXPECT_TRUE(isLive(gc(), atomString(exception->value())));
        EXPECT_EQ(utf8(atomString(exception->value())), "thrown text");
        // Leaves before the FAIL below, which is reached only when the throw returned normally.
        return;
    }
    FAIL() << "throwAtom returned";
}

TEST_F(CoreWiringTest, ErrorsTakeTheirMessageFromTheHostHook) {
    // A core lives in memory of the platform allocator.
    auto owner = std::make_unique<HostCore>(&gc());
    HostCore& host = *owner;
    RecordingErrorClass typeError(host.scriptThrower());
    try {
        // ErrorId::TypeCoercionFailed is number 1034, so the hook yields "host #1034 about %1" and
        // the error class receives the text with "x" already filled in.
        host.throwErrorV(typeError, ErrorId::TypeCoercionFailed, host.newStringLatin1("x"));
    } catch (const ScriptExceptionUnwind&) {
        (void)host.scriptThrower().takeException();
    }
    ASSERT_EQ(typeError.made.size(), 1u);
    EXPECT_EQ(typeError.made[0].message, "host #1034 about x");
    EXPECT_EQ(typeError.made[0].id, 1034);
    EXPECT_EQ(utf8(host.formatErrorMessage(1009, host.newStringLatin1("y"))), "host #1009 about y");

    // The core's own hook: the number, and the table's text once a debugger is attached.
    EXPECT_EQ(utf8(core().getErrorMessage(1009)), "Error #1009");
}

TEST_F(CoreWiringTest, CompatibilityRecordsComeFromTheHostHook) {
    // The default hook has to agree with forLevel for a negative and a very large level too, not
    // only for small ones.
    for (int32_t level : {-3, 0, 4, 5, 9, 12, 35, 1000}) {
        EXPECT_TRUE(sameRecord(*core().createCompatibilityFlags(level), CompatibilityFlags::forLevel(level))) << level;
    }

    auto owner = std::make_unique<HostCore>(&gc());
    HostCore& host = *owner;
    // A virtual call made while VmCore's constructor runs would not reach HostCore's override, so
    // the default record is requested by a separate call once the object is complete.
    host.initDefaultCompatibilityFlags();
    EXPECT_EQ(host.requestedLevel, CompatibilityFlags::kDefaultLevel);
    // Compares addresses: the core runs under the very record the hook returned, not a copy of it.
    EXPECT_EQ(host.currentCompatibilityFlags(), &host.hostRecord) << "code outside any context runs under it";
}

TEST_F(CoreWiringTest, TakeInterruptReadsAndClearsInOneStep) {
    EXPECT_EQ(core().takeInterrupt(), VmCore::kNoInterrupt);
    core().requestInterrupt(VmCore::kScriptTimeout);
    // Taking the request also clears it, so one request is delivered once: the second take below
    // gets kNoInterrupt again.
    EXPECT_EQ(core().takeInterrupt(), VmCore::kScriptTimeout);
    EXPECT_FALSE(core().interruptPending());
    EXPECT_EQ(core().takeInterrupt(), VmCore::kNoInterrupt);
}

TEST_F(CoreWiringTest, XmlNameAndAttributeEscapingOfAnyValue) {
    // Null and undefined are refused as values, even though the text "null" would be a well-formed
    // name. Other atoms are judged by their text: 5 fails because a name cannot start with a
    // digit, while true passes.
    EXPECT_FALSE(core().isXMLName(kNullObjectAtom));
    EXPECT_FALSE(core().isXMLName(kUndefinedAtom));
    EXPECT_FALSE(core().isXMLName(VmCore::intToAtom(5)));
    EXPECT_FALSE(core().isXMLName(stringAtom(core().emptyString())));
    EXPECT_TRUE(core().isXMLName(stringAtom(text("_a-b.c"))));
    EXPECT_TRUE(core().isXMLName(kTrueAtom)) << "\"true\" is a name";

    // The quote, '<', '&' and the tab are replaced, while '>' and the space stay as they are.
    EXPECT_EQ(utf8(core().escapeAttributeValue(stringAtom(text("a\"<>&\t b")))), "a&quot;&lt;>&amp;&#x9; b");
    EXPECT_EQ(utf8(core().escapeAttributeValue(VmCore::intToAtom(-12))), "-12");
    EXPECT_EQ(utf8(core().escapeAttributeValue(kNullObjectAtom)), "null");
}

TEST_F(CoreWiringTest, SharedAndCoreStringsSurviveReapsAndRootOnlyCollections) {
    gc().reap(false);
    gc().collect(false);
    EXPECT_TRUE(isLive(gc(), core().oneUnitString('a'))) << "sticky shared strings are passed over by reaps";
    EXPECT_TRUE(isLive(gc(), core().emptyString()));
    // A one-character string is interned as the shared one-unit string, so the two pointers must
    // be equal and not just their texts.
    EXPECT_EQ(core().internStringLatin1("a"), core().oneUnitString('a'));
    String* length = core().constant(CoreString::kLength);
    EXPECT_TRUE(isLive(gc(), length));
    EXPECT_EQ(core().internStringLatin1("length"), length) << "still the interned copy";
}

}  // namespace
}  // namespace vexcore::testing
