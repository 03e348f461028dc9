#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCPageHeader.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/NamespaceSet.h"

namespace vexcore {
namespace {

using testing::CoreTest;
using testing::QuietCoreTest;

TEST_F(CoreTest, SameTextFromEveryFormIsOneString) {
    String* fromLatin1 = core().internStringLatin1("interned name");
    EXPECT_TRUE(fromLatin1->isInterned());
    EXPECT_EQ(core().internStringUTF16(u"interned name"), fromLatin1);
    EXPECT_EQ(core().internString(latin1("interned name")), fromLatin1);
    EXPECT_EQ(core().internString(wide(u"interned name")), fromLatin1);
    EXPECT_EQ(core().internStringUTF8("interned name"), fromLatin1);
    EXPECT_EQ(core().internConstantStringLatin1("interned name"), fromLatin1);

    // Text beyond Latin-1 keeps its 16-bit form and is found from UTF-8 and UTF-16 alike.
    String* wideName = core().internStringUTF16(u"\u0101\u4E2D");
    EXPECT_TRUE(wideName->is16Bit());
    EXPECT_EQ(core().internStringUTF8("\xC4\x81\xE4\xB8\xAD"), wideName);
    EXPECT_EQ(core().findInternedUTF8("\xC4\x81\xE4\xB8\xAD"), wideName);
    // Latin-1 text from UTF-8.
    EXPECT_EQ(core().internStringUTF8("caf\xC3\xA9"), core().internStringLatin1("caf\xE9"));
}

TEST_F(CoreTest, ConstantsAndSharedStringsAreInterned) {
    for (int32_t i = 0; i < kCoreStringCount; ++i) {
        String* constant = core().constant(static_cast<CoreString>(i));
        ASSERT_NE(constant, nullptr) << i;
        if (static_cast<CoreString>(i) == CoreString::kAnonymous) {
            EXPECT_FALSE(constant->isInterned());
            EXPECT_TRUE(constant->isStatic());
        } else {
            EXPECT_TRUE(constant->isInterned()) << i;
            EXPECT_EQ(core().internString(latin1(text(constant))), constant) << i;
        }
    }
    EXPECT_EQ(text(core().constant(CoreString::kXmlNamespaceUri)), "http://www.w3.org/XML/1998/namespace");
    EXPECT_EQ(core().constant(CoreString::kEmpty), core().emptyString());
    EXPECT_EQ(core().constant(CoreString::kZero), core().oneUnitString('0'));
    EXPECT_EQ(core().internStringLatin1("x"), core().oneUnitString('x'));
    EXPECT_EQ(core().booleanString(false), core().constant(CoreString::kFalse));
    EXPECT_EQ(core().booleanString(true), core().constant(CoreString::kTrue));
    EXPECT_EQ(core().internStringLatin1("toString"), core().constant(CoreString::kToString));
}

TEST_F(CoreTest, IntegersInternAsTheirDecimalText) {
    EXPECT_EQ(core().internInt(7), core().internStringLatin1("7"));
    EXPECT_EQ(core().internInt(-2147483647 - 1), core().internStringLatin1("-2147483648"));
    EXPECT_EQ(core().internUint(4294967295u), core().internDouble(4294967295.0));
    EXPECT_EQ(text(core().internUint(4294967295u)), "4294967295");
    EXPECT_EQ(core().internUint(12), core().internInt(12));
    EXPECT_EQ(text(core().internDouble(1.5)), "1.5");

    EXPECT_EQ(core().findInternedUint(987654), nullptr);
    String* made = core().internUint(987654);
    EXPECT_EQ(core().findInternedUint(987654), made);
    EXPECT_EQ(core().findInternedUint(3000000000u), nullptr);
    EXPECT_EQ(core().findInternedUTF8("never interned"), nullptr);
}

TEST_F(CoreTest, LookupsCreateNothing) {
    const int32_t live = core().internTableLiveCount();
    (void)core().findInternedUTF8("absent text");
    (void)core().findInternedUTF8("absent \xC3\xA9");
    (void)core().findInternedUint(123456789);
    EXPECT_EQ(core().internTableLiveCount(), live);
}

TEST_F(CoreTest, SubstringsInternWithoutKeepingTheirMaster) {
    std::string longText(200, 'a');
    longText += "needle";
    String* master = latin1(longText);
    String* needle = core().internSubstring(master, 200, 206);
    EXPECT_EQ(text(needle), "needle");
    EXPECT_FALSE(needle->isDependent());
    EXPECT_EQ(core().internStringLatin1("needle"), needle);
    // Out-of-range positions are clamped.
    EXPECT_EQ(core().internSubstring(master, 203, 999), core().internStringLatin1("dle"));
    EXPECT_EQ(core().internSubstring(master, 5, 2), core().emptyString());

    // A dependent string handed to internString is made independent first.
    String* dependent = master->substring(0, 10);
    ASSERT_TRUE(dependent->isDependent());
    String* interned = core().internString(dependent);
    EXPECT_EQ(interned, dependent);
    EXPECT_FALSE(interned->isDependent());
}

// A string interned with no equal text in the table becomes the table's copy itself; with one, the
// answer is that copy, of either width, and the string stays as it was. Either way interning the
// string again answers the same copy.
TEST_F(CoreTest, InterningAStringAdoptsItOrAnswersItsTwin) {
    String* master = latin1(std::string(200, 'm') + "stretch");
    String* twinnedStretch = master->substring(198, 207);
    String* freshStretch = master->substring(197, 207);
    ASSERT_TRUE(twinnedStretch->isDependent() && freshStretch->isDependent());
    struct Case {
        const char* what;
        String* twin;  // the table's copy made first; null: the string itself becomes the copy
        String* string;
    };
    const Case cases[] = {
        {"fresh 8-bit text", nullptr, latin1("fresh narrow")},
        {"fresh 16-bit text", nullptr, wide(u"fresh \u4E2D")},
        {"already interned", nullptr, core().internStringLatin1("already interned")},
        {"8-bit text, 8-bit twin", core().internStringLatin1("narrow twin"), latin1("narrow twin")},
        {"16-bit units of Latin-1 text, 8-bit twin", core().internStringLatin1("mixed twin"),
         String::createLatin1(&core(), "mixed twin", -1, 1)},
        {"8-bit text, 16-bit twin", core().internString(String::createLatin1(&core(), "wide twin", -1, 1)),
         latin1("wide twin")},
        {"16-bit text, 16-bit twin", core().internStringUTF16(u"\u0101 twin"), wide(u"\u0101 twin")},
        {"a dependent stretch, 8-bit twin", core().internStringLatin1("mmstretch"), twinnedStretch},
        {"a dependent stretch, no twin", nullptr, freshStretch},
    };
    for (const Case& c : cases) {
        const bool wasInterned = c.string->isInterned();
        const int32_t width = c.string->width();
        const int32_t live = core().internTableLiveCount();
        String* copy = core().internString(c.string);
        String* expected = c.twin != nullptr ? c.twin : c.string;
        EXPECT_EQ(copy, expected) << c.what;
        EXPECT_TRUE(copy->isInterned()) << c.what;
        EXPECT_EQ(c.string->isInterned(), c.twin == nullptr) << c.what;
        EXPECT_EQ(c.string->width(), width) << c.what;
        EXPECT_EQ(core().internTableLiveCount(), live + (c.twin == nullptr && !wasInterned ? 1 : 0)) << c.what;
        EXPECT_EQ(core().internString(c.string), expected) << c.what;
        EXPECT_TRUE(copy->equals(c.string)) << c.what;
    }
}

TEST_F(CoreTest, StrictUtf8RefusesInvalidText) {
    const int32_t live = core().internTableLiveCount();
    EXPECT_EQ(core().internStringUTF8("bad \xC3", -1, false, true), nullptr);
    EXPECT_EQ(core().internTableLiveCount(), live);
    EXPECT_EQ(core().newStringUTF8("bad \xFF", -1, true), nullptr);
    EXPECT_NE(core().internStringUTF8("lenient \xC3", -1, false, false), nullptr);
}

// Adds distinct strings until the table holds target live entries.
void fillInternTable(VmCore& core, int32_t target) {
    for (int32_t i = 0; core.internTableLiveCount() < target; ++i) {
        const std::string name = "filler" + std::to_string(i);
        (void)core.internStringLatin1(name.c_str());
    }
}

// Quiet: the fillers are kept by nothing, so a collection would drop them.
TEST_F(QuietCoreTest, TableDoublesWhenTheNextLookupWouldPassEightyPercent) {
    ASSERT_EQ(core().internTableCapacity(), 1024);
    fillInternTable(core(), 818);
    (void)core().findInternedUTF8("probe");
    EXPECT_EQ(core().internTableCapacity(), 1024);  // 4 * 1024 = 4096 >= 818 * 5 + 5 = 4095
    fillInternTable(core(), 819);
    (void)core().findInternedUTF8("probe");
    EXPECT_EQ(core().internTableCapacity(), 2048);  // 4096 < 819 * 5 + 5 = 4100
    EXPECT_EQ(core().internTableLiveCount(), 819);
    EXPECT_EQ(core().internStringLatin1("filler3"), core().internStringLatin1("filler3"));
}

// Sets or clears the mark bit of everything the core keeps in its fields.
void markCoreHoldings(VmCore& core, bool marked) {
    auto mark = [marked](const void* object) {
        uint8_t& bits = pelgc::GC::objectBits(object);
        bits = marked ? (bits | pelgc::ObjectBits::kMarked) : (bits & ~pelgc::ObjectBits::kMarked);
    };
    for (int32_t i = 0; i < kCoreStringCount; ++i) mark(core.constant(static_cast<CoreString>(i)));
    mark(core.emptyString());
    for (uint32_t unit = 0; unit < 128; ++unit) mark(core.oneUnitString(unit));
    for (int32_t i = 0; i < core.publicNamespaceSet()->count(); ++i) mark(core.publicNamespaceSet()->at(i));
}

// Quiet: the test stages the marks a collection would leave.
TEST_F(QuietCoreTest, PresweepLeavesDeletedMarkersThatLaterInsertionsReuse) {
    String* survivor = core().internStringLatin1("survivor");
    String* victim = core().internStringLatin1("victim");
    const int32_t live = core().internTableLiveCount();
    markCoreHoldings(core(), true);
    pelgc::GC::objectBits(survivor) |= pelgc::ObjectBits::kMarked;

    core().presweep();

    EXPECT_EQ(core().internTableLiveCount(), live - 1);
    EXPECT_EQ(core().internTableDeletedCount(), 1);
    // Lookups pass over the marker.
    EXPECT_EQ(core().internStringLatin1("survivor"), survivor);
    EXPECT_EQ(core().findInternedUTF8("victim"), nullptr);
    // Interning the same text again probes the same slot first and reuses the marker.
    String* again = core().internStringLatin1("victim");
    EXPECT_NE(again, victim);
    EXPECT_EQ(core().internTableDeletedCount(), 0);
    EXPECT_EQ(core().internTableLiveCount(), live);
    markCoreHoldings(core(), false);
    pelgc::GC::objectBits(survivor) &= ~pelgc::ObjectBits::kMarked;
}

// Quiet: the test stages the marks a collection would leave.
TEST_F(QuietCoreTest, PresweepDropsDeadNamespacesAndKeepsTheRestReachable) {
    Namespace* dead = core().internNamespace(core().newNamespaceFromString(latin1("http://dead"), Namespace::kPublic));
    const int32_t count = core().namespaceTableCount();
    markCoreHoldings(core(), true);

    core().presweep();

    EXPECT_EQ(core().namespaceTableCount(), count - 1);
    Namespace* fresh = core().newNamespaceFromString(latin1("http://dead"), Namespace::kPublic);
    EXPECT_EQ(core().internNamespace(fresh), fresh);
    EXPECT_NE(fresh, dead);
    for (int32_t i = 0; i < ApiVersions::kIndexCount; ++i) {
        Namespace* ns = core().publicNamespaceForVersion(i);
        EXPECT_EQ(core().internNamespace(core().newPublicNamespace(core().emptyString(), Namespace::kPublic, i)), ns);
    }
    markCoreHoldings(core(), false);
}

}  // namespace
}  // namespace vexcore

namespace vexcore {
namespace {

// A real collection with the marking invariant checked.
class CollectingCoreTest : public testing::CoreTest {
protected:
    pelgc::GCConfig config() const override {
        pelgc::GCConfig settings;
        settings.verifyMarking = true;
        return settings;
    }
    // Interns a constant text that nothing else refers to once this returns.
    [[gnu::noinline]] void internUnreferenced(const char* text) { (void)core().internConstantStringLatin1(text); }
    // Interns text through a string of its own twice: both answers are the table's copy.
    [[gnu::noinline]] void internTwiceThrough(String* string, const char* text) {
        String* copy = core().internConstantStringLatin1(text);
        EXPECT_NE(copy, string);
        EXPECT_EQ(core().internString(string), copy);
        EXPECT_EQ(core().internString(string), copy);
    }
    // Interns a namespace of a fresh URI that nothing else refers to once this returns.
    [[gnu::noinline]] void internUnreferencedNamespace(const char* uri) {
        (void)core().internNamespace(
            core().newNamespaceFromString(core().internConstantStringLatin1(uri), Namespace::kPublic));
    }
};

TEST_F(CollectingCoreTest, ADeadNamespaceAndItsUriDieInOneCollection) {
    internUnreferencedNamespace("urn:short-lived");
    const int32_t namespaces = core().namespaceTableCount();
    const int32_t strings = core().internTableLiveCount();

    gc().collect(false);

    EXPECT_EQ(core().namespaceTableCount(), namespaces - 1);
    EXPECT_EQ(core().internTableLiveCount(), strings - 1);
    EXPECT_EQ(core().findInternedUTF8("urn:short-lived"), nullptr);
    // The table works on after its rebuild.
    Namespace* again = core().newNamespaceFromString(latin1("urn:short-lived"), Namespace::kPublic);
    EXPECT_EQ(core().internNamespace(again), again);
    EXPECT_EQ(core().namespaceTableCount(), namespaces);
}

// A string interned again and again is answered from memory; across a collection the answer
// is still the table's copy of the text, whether the copy survived or the string took its place.
TEST_F(CollectingCoreTest, ARememberedInternAnswerIsTheTablesCopyAfterACollection) {
    String* string = latin1("remembered text");
    internTwiceThrough(string, "remembered text");

    gc().collect(false);

    String* answer = core().internString(string);
    EXPECT_TRUE(answer->isInterned());
    EXPECT_EQ(answer, core().findInternedUTF8("remembered text"));
    EXPECT_EQ(text(answer), "remembered text");
    // Another string of other text is answered with its own copy.
    String* other = core().internString(latin1("other text"));
    EXPECT_EQ(other, core().findInternedUTF8("other text"));
}

// Once the table's copy of a text has died, a string of that text interned becomes the copy itself.
TEST_F(CollectingCoreTest, AStringWhoseTwinDiedBecomesTheTablesCopy) {
    internUnreferenced("short-lived twin");
    gc().collect(false);
    ASSERT_EQ(core().findInternedUTF8("short-lived twin"), nullptr);

    String* string = latin1("short-lived twin");
    EXPECT_EQ(core().internString(string), string);
    EXPECT_TRUE(string->isInterned());
    EXPECT_EQ(core().findInternedUTF8("short-lived twin"), string);
}

TEST_F(CollectingCoreTest, CollectionDropsDeadInternedStringsAndKeepsTheCoreHoldings) {
    internUnreferenced("nothing refers to this");
    const int32_t live = core().internTableLiveCount();

    gc().collect(false);

    EXPECT_EQ(core().internTableLiveCount(), live - 1);
    EXPECT_EQ(core().internTableDeletedCount(), 1);
    EXPECT_EQ(core().findInternedUTF8("nothing refers to this"), nullptr);
    // What the core holds survived: its constants, shared strings, public namespaces and NaN.
    for (int32_t i = 0; i < kCoreStringCount; ++i) {
        if (static_cast<CoreString>(i) == CoreString::kAnonymous) continue;
        String* constant = core().constant(static_cast<CoreString>(i));
        EXPECT_EQ(core().findInternedUTF8(text(constant).c_str()), constant) << i;
    }
    EXPECT_EQ(core().internStringLatin1("q"), core().oneUnitString('q'));
    for (int32_t i = 0; i < ApiVersions::kIndexCount; ++i) {
        Namespace* ns = core().publicNamespaceForVersion(i);
        EXPECT_TRUE(ns->isPublic());
        EXPECT_EQ(core().internNamespace(core().newPublicNamespace(core().emptyString(), Namespace::kPublic, i)), ns);
    }
    EXPECT_TRUE(std::isnan(atomDouble(core().nanAtom())));
}

}  // namespace
}  // namespace vexcore
