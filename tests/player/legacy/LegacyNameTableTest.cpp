#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/legacy/LegacyNameTable.h"
#include "player/legacy/LegacyValueConversions.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio::testing {
namespace {

class LegacyNameTableTest : public LegacyRuntimeFixture {
protected:
    [[nodiscard]] LegacyNameTable& table() { return runtime().nameTable(); }
    [[nodiscard]] static StringRep16* rep(ScriptAtom name) { return name.stringValue(); }
    [[nodiscard]] static std::u16string units(const StringRep16* name) {
        return std::u16string(const_cast<StringRep16*>(name)->getBuffer(), name->length());
    }
    [[nodiscard]] StringRep16* newRep(const std::u16string& text, bool legacy) {
        return new (&gc()) StringRep16(text.c_str(), static_cast<uint32_t>(text.size()), legacy);
    }
};

// One text is one name, whatever path made it; case twins are names of their own that share one
// lower-case twin; code-page and UTF-16 texts are one name only when both are ASCII.
TEST_F(LegacyNameTableTest, EqualTextsAreOneNameAndTwinsShareTheirLowerCase) {
    const ScriptAtom mixed = name("onEnterFrame");
    EXPECT_EQ(mixed.kind(), ScriptAtom::Kind::kName);
    EXPECT_EQ(rep(mixed), rep(name("onEnterFrame")));
    EXPECT_EQ(rep(mixed), table().clipEventName(1));
    EXPECT_EQ(rep(mixed), table().internString16(newRep(u"onEnterFrame", false)));
    EXPECT_EQ(rep(mixed), table().internUnits(u"onEnterFrame", 12, true));

    const ScriptAtom lower = name("onenterframe");
    EXPECT_NE(rep(mixed), rep(lower));
    EXPECT_EQ(rep(mixed)->lowerTwin(), rep(lower));
    EXPECT_EQ(rep(name("ONENTERFRAME"))->lowerTwin(), rep(lower));
    EXPECT_EQ(rep(lower)->lowerTwin(), rep(lower));

    // Content before LMV 6 decodes C text as code-page units: ASCII names are the same names, others
    // are names of their own kind.
    runtime().version = 5;
    EXPECT_EQ(rep(name("onEnterFrame")), rep(mixed));
    StringRep16* codePageName = rep(name("\xE9t\xE9"));
    runtime().version = 10;
    StringRep16* utf8Name = rep(name("\xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(codePageName->legacyCodePage());
    EXPECT_FALSE(utf8Name->legacyCodePage());
    EXPECT_EQ(units(codePageName), u"\u00e9t\u00e9");
    EXPECT_EQ(units(utf8Name), u"\u00e9t\u00e9");
    EXPECT_NE(codePageName, utf8Name);

    const struct {
        std::u16string text;
        bool sameAcrossKinds;
    } kinds[] = {{u"plain", true}, {u"caf\u00e9", false}, {u"\u00e9", false}};
    for (const auto& row : kinds) {
        StringRep16* utf16 = table().internString16(newRep(row.text, false));
        StringRep16* codePage = table().internString16(newRep(row.text, true));
        EXPECT_EQ(utf16 == codePage, row.sameAcrossKinds) << std::string(row.text.begin(), row.text.end());
        EXPECT_EQ(table().internUnits(row.text.c_str(), static_cast<uint32_t>(row.text.size()), true), codePage);
    }

    // The empty text is the player's one empty string, its own twin.
    StringRep16& empty = emptyStringRep16(runtime().player());
    EXPECT_EQ(rep(name("")), &empty);
    EXPECT_EQ(rep(name(nullptr)), &empty);
    EXPECT_EQ(empty.lowerTwin(), &empty);
    EXPECT_EQ(table().clipEventName(17), &empty);
}

// A string value names by its own units: a code-page string of non-ASCII units is not read as UTF-8;
// nor is the text a String object holds.
TEST_F(LegacyNameTableTest, AStringValueNamesByItsOwnUnits) {
    StringRep16* codePage = newRep(u"\u00e9t\u00e9", true);
    ScriptAtom value;
    value.makeString16(LumioString16(*codePage));
    const ScriptAtom named = toNameAtom(runtime(), value);
    EXPECT_EQ(rep(named), codePage);
    EXPECT_TRUE(rep(named)->legacyCodePage());
    EXPECT_EQ(rep(toNameAtom(runtime(), value)), rep(named));

    ScriptObject* boxed = newObject();
    boxed->setKind(static_cast<uint8_t>(ScriptObjectKind::kString));
    boxed->setNativeData(codePage);
    ScriptAtom boxedValue;
    boxedValue.makeObject(boxed);
    EXPECT_EQ(rep(toNameAtom(runtime(), boxedValue)), codePage);
    EXPECT_EQ(rep(toNameAtomStrict(runtime(), boxedValue)), codePage);
}

// Names whose whole text is a decimal integer keep it, read in 32 bits (a longer one wraps); any other
// text keeps none.
TEST_F(LegacyNameTableTest, IntegerNamesKeepTheirValue) {
    const struct {
        const char* text;
        bool isInteger;
        int32_t value;
    } rows[] = {
        {"42", true, 42},         {"-7", true, -7},     {"0", true, 0},          {"2147483647", true, 2147483647},
        {"2147483648", true, -2147483647 - 1}, {"4294967297", true, 1},
        {"42a", false, 0},        {"4.5", false, 0},    {"abc", false, 0},       {"-", false, 0},
    };
    for (const auto& row : rows) {
        const int32_t* cached = rep(name(row.text))->cachedInteger();
        ASSERT_EQ(cached != nullptr, row.isInteger) << row.text;
        if (row.isInteger) {
            EXPECT_EQ(*cached, row.value) << row.text;
        }
    }
    EXPECT_EQ(*rep(runtime().nameForIndex(12))->cachedInteger(), 12);
    EXPECT_EQ(rep(runtime().nameForNumber(12.0)), rep(name("12")));
    EXPECT_EQ(units(rep(runtime().nameForNumber(0.5))), u"0.5");
}

// The index names are cached below the cache's size, which grows by a quarter only for an index just
// past its end, never past 999999.
TEST_F(LegacyNameTableTest, TheIndexCacheGrowsByAQuarterForTheNextIndicesOnly) {
    EXPECT_EQ(table().indexCacheSize(), LegacyNameTable::kInitialIndexCacheSize);
    EXPECT_EQ(table().nameForIndex(200), rep(name("200")));
    EXPECT_EQ(table().indexCacheSize(), 100);
    EXPECT_EQ(table().nameForIndex(100), rep(name("100")));
    EXPECT_EQ(table().indexCacheSize(), 125);
    EXPECT_EQ(table().nameForIndex(150), rep(name("150")));
    EXPECT_EQ(table().indexCacheSize(), 156);
    EXPECT_EQ(units(table().nameForIndex(-3)), u"-3");
    EXPECT_EQ(table().indexCacheSize(), 156);
    for (int32_t index = 0; index < 156; ++index) ASSERT_EQ(table().nameForIndex(index), rep(name(std::to_string(index).c_str())));
    // Asking for the index at the end each time grows the cache to its bound and no further.
    for (int32_t size = 0; size != table().indexCacheSize();) {
        size = table().indexCacheSize();
        (void)table().nameForIndex(size);
    }
    EXPECT_GT(table().indexCacheSize(), LegacyNameTable::kLargestCachedIndex);
    EXPECT_LE(table().indexCacheSize(), LegacyNameTable::kLargestCachedIndex / 4 * 5 + 5);
}

// A table filled past its first size doubles and still finds every name.
TEST_F(LegacyNameTableTest, ATableGrownPastItsFirstSizeFindsEveryName) {
    constexpr int kNames = 3000;
    std::vector<StringRep16*> names;
    for (int i = 0; i < kNames; ++i) names.push_back(rep(name(("name" + std::to_string(i)).c_str())));
    EXPECT_GE(table().capacity(), 4096u);
    EXPECT_GE(table().liveCount(), static_cast<uint32_t>(kNames));
    for (int i = 0; i < kNames; ++i) ASSERT_EQ(rep(name(("name" + std::to_string(i)).c_str())), names[i]) << i;
}

// Names something refers to survive a collection, with their twins; names nothing refers to go, their
// slots become tombstones, and the same text then makes a working name again.
TEST_F(LegacyNameTableTest, ReferencedNamesSurviveACollectionAndOthersGo) {
    // Counted, so that the reap leaves it, and rooted, so that marking reaches it.
    ScriptObject* holder[1] = {newObject()};
    pelgc::GCRoot root(&gc(), holder, sizeof holder);
    ScopedRCScriptAtom count;
    count.setObject(holder[0]);
    (void)holder[0]->setVariable(name("SlotName"), name("ValueName"), 0);
    // The weak references are collected objects too: the root keeps them.
    enum { kSlotName, kSlotTwin, kValueName, kKept, kDropped, kDroppedIndex, kRefs };
    pelgc::GCWeakRef* refs[kRefs] = {
        gc().getWeakRef(rep(name("SlotName"))),  gc().getWeakRef(rep(name("slotname"))),
        gc().getWeakRef(rep(name("ValueName"))), gc().getWeakRef(table().playerName(LegacyPlayerName::kPrototype)),
        gc().getWeakRef(rep(name("DroppedName"))), gc().getWeakRef(table().nameForIndex(7)),
    };
    pelgc::GCRoot refsRoot(&gc(), refs, sizeof refs);
    pelgc::GCWeakRef* slotName = refs[kSlotName];
    pelgc::GCWeakRef* slotTwin = refs[kSlotTwin];
    pelgc::GCWeakRef* valueName = refs[kValueName];
    pelgc::GCWeakRef* kept = refs[kKept];
    pelgc::GCWeakRef* dropped = refs[kDropped];
    pelgc::GCWeakRef* droppedIndex = refs[kDroppedIndex];
    const uint32_t liveBefore = table().liveCount();
    const uint32_t tombstonesBefore = table().tombstoneCount();

    gc().collect(false);

    EXPECT_NE(slotName->get(), nullptr);
    EXPECT_NE(slotTwin->get(), nullptr);
    EXPECT_NE(valueName->get(), nullptr);
    EXPECT_NE(kept->get(), nullptr);
    EXPECT_EQ(dropped->get(), nullptr);
    EXPECT_EQ(droppedIndex->get(), nullptr);
    // "DroppedName", its twin and "7" at least.
    EXPECT_LE(table().liveCount() + 3, liveBefore);
    EXPECT_EQ(table().tombstoneCount() - tombstonesBefore, liveBefore - table().liveCount());

    EXPECT_EQ(rep(name("SlotName")), slotName->get());
    EXPECT_EQ(rep(name("slotname")), slotTwin->get());
    EXPECT_EQ(rep(name("prototype")), kept->get());
    ScriptVariable* slot = holder[0]->findVariable("SlotName");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(rep(slot->value), valueName->get());
    EXPECT_EQ(units(rep(name("DroppedName"))), u"DroppedName");
    EXPECT_EQ(units(table().nameForIndex(7)), u"7");
    EXPECT_EQ(*table().nameForIndex(7)->cachedInteger(), 7);
}

// Names made and dropped again and again leave tombstones, which rebuilds at the same size clear: the
// table does not grow for names that are gone.
TEST_F(LegacyNameTableTest, TombstonesAreClearedByARebuildAtTheSameSize) {
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 700; ++i) (void)name(("gone" + std::to_string(round) + "_" + std::to_string(i)).c_str());
        gc().collect(false);
    }
    EXPECT_LT(table().liveCount(), 200u);
    EXPECT_EQ(table().capacity(), LegacyNameTable::kInitialCapacity);
    EXPECT_EQ(rep(name("gone3_5")), rep(name("gone3_5")));
}

}  // namespace
}  // namespace lumio::testing
