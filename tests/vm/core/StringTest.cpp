/*
 * Follows strings through their life: creation from Latin-1 and UTF-16 input, sharing of short
 * text, copying to another heap, and release. Static strings point at the caller's text, dynamic
 * ones own a buffer on the GC heap, and dependent ones view a master. Later tests turn static and
 * dependent strings into dynamic ones in place, then check that the text is unchanged and that the
 * buffer is the string's own.
 */
#include "vm/core/String.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gc/GC.h"
#include "tests/vm/core/StringTestFixture.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

// Pointer equality is the point here: empty and one-unit ASCII text come from the core's shared
// strings, while each request for 0xE9 makes a new string.
TEST_F(StringTest, OneUnitAsciiTextIsSharedAndOtherBytesAreNot) {
    EXPECT_EQ(latin1("a"), latin1("a"));
    EXPECT_EQ(latin1("a"), core()->oneUnitString('a'));
    EXPECT_EQ(latin1(""), core()->emptyString());

    String* first = latin1("\xE9");
    String* second = latin1("\xE9");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->is8Bit());
    EXPECT_EQ(first->codeUnitAt(0), 0xE9);
}

TEST_F(StringTest, Latin1CreationKinds) {
    static const char constant[] = "constant text";
    // The first -1 asks for the length to be measured and the second leaves the width open. The
    // static request stores the caller's pointer without copying, so the array has to outlive the
    // string, and there is no owned block.
    String* fixed = String::createLatin1(core(), constant, -1, -1, true);
    EXPECT_TRUE(fixed->isStatic());
    EXPECT_EQ(fixed->flags() & String::kKindMask, String::kStaticKind);
    EXPECT_EQ(fixed->text8(), reinterpret_cast<const uint8_t*>(constant));
    EXPECT_EQ(fixed->length(), 13);
    EXPECT_EQ(fixed->ownedBlock(), nullptr);

    String* copy = latin1("copied");
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_FALSE(copy->isKnown7Bit());  // this path never asserts 7-bit text
    EXPECT_EQ(copy->ownedBlock(), copy->text8());

    String* widened = String::createLatin1(core(), "w\xE9", 2, 1);
    EXPECT_TRUE(widened->is16Bit());
    EXPECT_EQ(unitsOf(widened), u"w\u00E9");
}

TEST_F(StringTest, DynamicStringsCountTheWholeBlockAsSpareRoom) {
    String* string = roomy("abc", 10);
    // The allocator may hand out more than was asked for. The whole slot counts as room, so spare
    // units are its size less the 3 in use; for 16-bit text the size is halved first.
    const uint32_t usable = pelgc::GC::headerOf(string->text8())->itemSize;
    EXPECT_GE(string->spareUnits(), 10);
    EXPECT_EQ(string->spareUnits(), static_cast<int32_t>(usable) - 3);
    EXPECT_EQ(string->bytesUsed(), sizeof(String) + usable);

    String* wideString = String::createDynamic(&gc(), u"ab", 2, 1, false, 5);
    EXPECT_EQ(wideString->spareUnits(),
              static_cast<int32_t>(pelgc::GC::headerOf(wideString->text16())->itemSize / 2) - 2);
    // The 7-bit mark repeats what the caller passed. It stays false here although both units are
    // ASCII.
    EXPECT_FALSE(wideString->isKnown7Bit());
    EXPECT_TRUE(String::createDynamic(&gc(), "ab", 2, 0, true, 0)->isKnown7Bit());
}

struct Utf16Case {
    const char* name;
    std::u16string units;
    // -1 picks the narrowest width that fits, 0 accepts 8-bit or returns null, and 1 forces
    // 16-bit.
    int32_t widthRequest;
    // Strict input refuses a high surrogate with no low one after it. A low surrogate on its own
    // still passes.
    bool strict;
    // narrow7Bit also expects the 7-bit mark, which narrow and wide expect to be absent.
    enum { null, narrow, narrow7Bit, wide } expected;
};

TEST_F(StringTest, Utf16CreationChoosesTheWidth) {
    // One literal is split after \xD800 because a hex escape takes every hex digit that follows,
    // and the A would become part of it.
    const Utf16Case cases[] = {
        {"ascii", u"AB", -1, false, Utf16Case::narrow7Bit},
        {"latin1", u"A\u00E9", -1, false, Utf16Case::narrow},
        {"beyond latin1", u"A\u0100", -1, false, Utf16Case::wide},
        {"8-bit only refused", u"\u0100", 0, false, Utf16Case::null},
        {"8-bit only accepted", u"\u00FF", 0, false, Utf16Case::narrow},
        {"forced wide", u"AB", 1, false, Utf16Case::wide},
        {"lone high at end, lenient", u"A\xD800", -1, false, Utf16Case::wide},
        {"lone high at end, strict", u"A\xD800", -1, true, Utf16Case::null},
        {"high before non-low, strict", u"\xD800" u"A", -1, true, Utf16Case::null},
        {"lone low, strict", u"\xDC00", -1, true, Utf16Case::wide},
        {"pair, strict", u"\xD83D\xDE00", -1, true, Utf16Case::wide},
        {"pair refused as 8-bit", u"\xD83D\xDE00", 0, false, Utf16Case::null},
    };
    for (const Utf16Case& c : cases) {
        SCOPED_TRACE(c.name);
        String* string = String::createUTF16(core(), c.units.data(), static_cast<int32_t>(c.units.size()),
                                             c.widthRequest, false, c.strict);
        if (c.expected == Utf16Case::null) {
            EXPECT_EQ(string, nullptr);
            continue;
        }
        // A fatal check, since the lines below dereference the string.
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(string->is16Bit(), c.expected == Utf16Case::wide);
        EXPECT_EQ(string->isKnown7Bit(), c.expected == Utf16Case::narrow7Bit);
        EXPECT_EQ(unitsOf(string), c.units);
    }
}

TEST_F(StringTest, Utf16CreationMeasuresAndSharesShortText) {
    static const char16_t constant[] = u"\u0100static";
    String* fixed = String::createUTF16(core(), constant, -1, 1, true);
    EXPECT_TRUE(fixed->isStatic());
    // The low three flag bits hold the kind and the width together, so both are checked at once.
    EXPECT_EQ(fixed->flags() & 7, String::kStaticKind | String::kWidthBit);
    EXPECT_EQ(fixed->length(), 7);
    EXPECT_EQ(String::createUTF16(core(), u"z", 1), core()->oneUnitString('z'));
    EXPECT_EQ(String::createUTF16(core(), nullptr, 5), core()->emptyString());
}

// Leaves the core without its shared strings, so that creation is exercised before they exist.
class StringBeforeSharedStringsTest : public StringTest {
protected:
    bool withSharedStrings() const override { return false; }
};

TEST_F(StringBeforeSharedStringsTest, OrdinaryStringsAreMadeUntilTheCoreHasItsSharedStrings) {
    String* a = latin1("a");
    EXPECT_NE(a, latin1("a"));
    EXPECT_EQ(unitsOf(a), u"a");
    // With no shared empty string to return, an empty cut must still give a usable string of
    // length 0.
    String* empty = latin1("abc")->substring(1, 1);
    EXPECT_EQ(empty->length(), 0);
    core()->makeSharedStrings();
    EXPECT_EQ(latin1("a"), core()->oneUnitString('a'));
}

TEST_F(StringTest, CopyToCoreMakesAnEqualStringInTheOtherHeap) {
    std::unique_ptr<pelgc::GC> otherGC(new pelgc::GC(heap(), pelgc::GCConfig{}));
    {
        // The inner block ends this context while its GC is still alive.
        StringContext other(otherGC.get());
        other.makeSharedStrings();
        for (String* source : {latin1("caf\xE9"), wide(u"\u0416ab")}) {
            String* copy = source->copyToCore(&other);
            EXPECT_EQ(copy->gc(), otherGC.get());
            EXPECT_EQ(copy->width(), source->width());
            EXPECT_TRUE(copy->equals(source));
        }
    }
}

TEST_F(StringTest, MakeDynamicGivesADependentStringItsOwnExactCopy) {
    String* master = latin1("0123456789");
    String* part = master->substring(2, 6);
    part->makeDynamic();
    EXPECT_TRUE(part->isDynamic());
    EXPECT_EQ(part->master(), nullptr);
    // The copy takes exactly the 4 units of the view and reports no spare room, unlike strings
    // from createDynamic, which count the rest of their slot.
    EXPECT_EQ(part->spareUnits(), 0);
    EXPECT_EQ(unitsOf(part), u"2345");
    EXPECT_NE(part->text8(), master->text8() + 2);
}

// A static string is copied only if its text lies in the given range. The dependent one is copied
// although its text is outside block, and the dynamic one keeps its buffer.
TEST_F(StringTest, DetachFromRangeCopiesOnlyStringsThatUseTheRange) {
    char block[16] = "inside block";
    char elsewhere[8] = "outside";
    String* inside = String::createLatin1(core(), block + 2, 4, 0, true);
    String* outside = String::createLatin1(core(), elsewhere, 7, 0, true);
    String* dependent = latin1("some text")->substring(1, 4);
    String* dynamic = latin1("dynamic");
    const uint8_t* dynamicText = dynamic->text8();

    for (String* string : {inside, outside, dependent, dynamic}) string->detachFromRange(block, sizeof block);
    // Overwriting the block after the detach shows that inside now reads its own copy; detaching
    // later would copy the overwritten bytes.
    std::memset(block, 'x', sizeof block);

    EXPECT_TRUE(inside->isDynamic());
    EXPECT_EQ(unitsOf(inside), u"side");
    EXPECT_TRUE(outside->isStatic());
    EXPECT_TRUE(dependent->isDynamic());
    EXPECT_EQ(unitsOf(dependent), u"ome");
    EXPECT_EQ(dynamic->text8(), dynamicText);
}

// A view keeps its whole master in use, so 3 units would hold on to 100. That view, 97 units
// shorter, gets a copy, while the one of 70 units, 30 shorter, stays a view.
TEST_F(StringTest, PruneDependentCopiesOnlyShortViewsOfLongMasters) {
    const std::string hundred(100, 'n');
    String* master = latin1(hundred);
    String* shortView = master->substring(10, 13);
    String* longView = master->substring(10, 80);
    shortView->pruneDependent();
    longView->pruneDependent();
    EXPECT_TRUE(shortView->isDynamic());
    EXPECT_TRUE(longView->isDependent());
    EXPECT_EQ(longView->master(), master);

    // 16-bit masters keep views down to 20 units shorter.
    String* wideMaster = wide(std::u16string(50, u'\u0416'));
    // This is the exact limit: 50 - 30 = 20 units shorter stays a view, and the cut of 29 below,
    // 21 shorter, is copied.
    String* wideView = wideMaster->substring(0, 30);
    wideView->pruneDependent();
    EXPECT_TRUE(wideView->isDependent());
    String* shorterWideView = wideMaster->substring(0, 29);
    shorterWideView->pruneDependent();
    EXPECT_TRUE(shorterWideView->isDynamic());
}

TEST_F(StringTest, DeletingADynamicStringFreesItsBufferAtOnce) {
    String* string = roomy("buffer owner", 0);
    // The address is taken before the delete, because the string cannot be asked for it
    // afterwards.
    const void* buffer = string->text8();
    delete string;
    // Reads the collector's own bits for the slot, not the freed text, and no collection has to
    // run first.
    EXPECT_EQ(pelgc::GC::objectBits(buffer) & pelgc::ObjectBits::kFreeSlot, pelgc::ObjectBits::kFreeSlot);
}

TEST_F(StringTest, AtomWordCarriesTheStringTag) {
    String* string = latin1("atom");
    // The tag occupies low address bits, where small integers carry 6 instead of 2.
    EXPECT_EQ(string->toAtom(), reinterpret_cast<uint64_t>(string) | 2);
}

// Empty text counts as whitespace. Space, tab, carriage return and line feed qualify, but form
// feed and the no-break space do not.
TEST_F(StringTest, WhitespaceOnlyText) {
    EXPECT_TRUE(latin1("")->isWhitespace());
    EXPECT_TRUE(latin1(" \t\r\n")->isWhitespace());
    EXPECT_FALSE(latin1(" \f")->isWhitespace());
    EXPECT_FALSE(wide(u" \u00A0")->isWhitespace());
}

}  // namespace
}  // namespace vexcore
