#include <gtest/gtest.h>
#include <sys/mman.h>

#include <set>

#include "platform/gc/GC.h"
#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

// Capacity of a buffer owner that nothing has grown into yet.
int32_t capacityOf(const String* owner) { return owner->length() + owner->spareUnits(); }

TEST_F(StringTest, AppendGrowsIntoSpareRoomAsADependentString) {
    String* a = roomy("a", 31);
    const int32_t spare = a->spareUnits();
    String* ab = a->append(latin1("b"));
    EXPECT_TRUE(ab->isDependent());
    EXPECT_EQ(ab->master(), a);
    EXPECT_EQ(ab->text8(), a->text8());
    EXPECT_EQ(unitsOf(ab), u"ab");
    EXPECT_EQ(a->length(), 1);
    EXPECT_EQ(a->spareUnits(), spare - 1);
    // The master stays reachable through the view.
    EXPECT_EQ(ab->ownedBlock(), a);

    // A second append from 'a' must not overwrite the 'b': it makes a new string (short text: inline).
    String* ac = a->append(latin1("c"));
    EXPECT_TRUE(ac->hasInlineText());
    EXPECT_EQ(unitsOf(ac), u"ac");
    EXPECT_EQ(unitsOf(ab), u"ab");

    // The latest result keeps growing in place, still on the first master.
    String* abd = ab->append(latin1("d"));
    EXPECT_EQ(abd->master(), a);
    EXPECT_EQ(unitsOf(abd), u"abd");
}

TEST_F(StringTest, InPlaceGrowthClearsTheSevenBitMarkAndSubstringsDoNotInheritIt) {
    String* a = String::createDynamic(&gc(), "a", 1, 0, true, 8);
    ASSERT_TRUE(a->isKnown7Bit());
    String* grown = a->append(latin1("\xE9"));
    EXPECT_TRUE(grown->isDependent());
    EXPECT_FALSE(grown->isKnown7Bit());
    // A part of the grown text reaches past the master's 7-bit text.
    EXPECT_FALSE(grown->substring(1, 2)->isKnown7Bit());
    EXPECT_TRUE(a->substring(0, 1)->isKnown7Bit());
}

TEST_F(StringTest, JoinsOfSevenBitTextsAreKnownSevenBitInEveryForm) {
    const auto known = [&](std::string_view text, int32_t extra) {
        String* string = String::createDynamic(&gc(), text.data(), static_cast<int32_t>(text.size()), 0, true, extra);
        EXPECT_TRUE(string->isKnown7Bit());
        return string;
    };
    // A new buffer, a view on the grown buffer, and an appendable string grown in place.
    EXPECT_TRUE(String::concat(known("ab", 0), known("cd", 0))->isKnown7Bit());
    String* roomyKnown = known("ab", 16);
    String* view = roomyKnown->append(known("c", 0));
    EXPECT_TRUE(view->isDependent());
    EXPECT_TRUE(view->isKnown7Bit());
    String* appendable = known("ab", 16);
    appendable->markAppendable();
    EXPECT_EQ(appendable->append(known("xy", 0)), appendable);
    EXPECT_TRUE(appendable->isKnown7Bit());
    EXPECT_EQ(unitsOf(appendable), u"abxy");
    // Any piece not known 7-bit (one with a unit of 128 or more, or merely not scanned) leaves the
    // join unknown, in every form.
    EXPECT_FALSE(String::concat(known("ab", 0), latin1("\xE9"))->isKnown7Bit());
    EXPECT_FALSE(known("ab", 16)->append(roomy("cd", 0))->isKnown7Bit());
    EXPECT_FALSE(String::concat(roomy("cd", 0), known("ab", 0))->isKnown7Bit());
    EXPECT_EQ(appendable->append(latin1("\xE9")), appendable);
    EXPECT_FALSE(appendable->isKnown7Bit());
    const String::Piece raw{"zz", 2, 0, nullptr};
    EXPECT_FALSE(known("ab", 0)->appendPieces(&raw, 1)->isKnown7Bit());
}

TEST_F(StringTest, AppendingWiderUnitsMakesANewWideBuffer) {
    // (Text past the inline limit once wide: 17 units of 16 bits.)
    String* narrow = roomy("abcdefghijklmnop", 20);
    String* joined = narrow->append(wide(u"\u0416"));
    EXPECT_TRUE(joined->is16Bit());
    EXPECT_TRUE(joined->isDynamic());
    EXPECT_EQ(unitsOf(joined), u"abcdefghijklmnop\u0416");

    // 8-bit units widen into a 16-bit buffer in place.
    String* wider = joined->append(latin1("\xE9z"));
    EXPECT_TRUE(wider->isDependent());
    EXPECT_EQ(unitsOf(wider), u"abcdefghijklmnop\u0416\u00E9z");
}

TEST_F(StringTest, GrowthReservesDoubleTheLengthAndAtLeast32Units) {
    // Static texts cannot grow in place, so each append makes a new buffer (once past the inline
    // limit: here 17 units of 16 bits).
    String* seventeen = wide(u"abcdefghijklmnop")->append(latin1("q"));
    EXPECT_EQ(seventeen->length(), 17);
    EXPECT_TRUE(seventeen->isDynamic());
    EXPECT_GE(capacityOf(seventeen), 32);
    EXPECT_LT(capacityOf(seventeen), 64);

    const std::string text(39, 'x');
    String* forty = String::createLatin1(core(), text.data(), 39, 0, true)->append(latin1("y"));
    EXPECT_EQ(forty->length(), 40);
    EXPECT_GE(capacityOf(forty), 80);
    EXPECT_LT(capacityOf(forty), 120);
}

TEST_F(StringTest, RepeatedAppendReusesBuffers) {
    String* text = core()->emptyString();
    std::set<const void*> buffers;
    for (int i = 0; i < 2000; ++i) {
        const char16_t unit = static_cast<char16_t>('a' + i % 26);
        text = text->appendChars(&unit, 1, 1);
        // (The first short texts are inline, each in a block of its own that dies with it.)
        if (!text->hasInlineText()) buffers.insert(text->isDependent() ? text->master() : text);
    }
    EXPECT_EQ(text->length(), 2000);
    EXPECT_TRUE(text->is16Bit());
    EXPECT_EQ(text->codeUnitAt(1999), 'a' + 1999 % 26);
    // Doubling: a handful of buffers for 2000 appends.
    EXPECT_LE(buffers.size(), 12u);
}

// Several pieces in one step: in place when they fit the spare room, else one new buffer of the
// widest piece's width; the pieces' strings are located again after that buffer's allocation.
TEST_F(StringTest, AppendingPiecesJoinsThemInOneStep) {
    String* base = roomy("ab", 10);
    String* digits = latin1("42");
    const String::Piece fits[] = {{"cd", 2, 0, nullptr}, {digits->text8(), 2, 0, digits}};
    String* joined = base->appendPieces(fits, 2);
    EXPECT_EQ(joined->master(), base);
    EXPECT_EQ(unitsOf(joined), u"abcd42");

    String* wideText = wide(u"\u0416");
    const String::Piece widens[] = {{"x", 1, 0, nullptr}, {wideText->text16(), 1, 1, wideText}, {"yz", 2, 0, nullptr}};
    String* widened = joined->appendPieces(widens, 3);
    EXPECT_TRUE(widened->is16Bit());
    EXPECT_TRUE(widened->hasInlineText());
    EXPECT_EQ(unitsOf(widened), u"abcd42x\u0416yz");
    // Nothing to append is the string itself; the earlier result is unchanged.
    EXPECT_EQ(widened->appendPieces(fits, 0), widened);
    EXPECT_EQ(unitsOf(joined), u"abcd42");
}

// An appendable string (held by one register only) becomes the longer text itself while its buffer
// has room after it, forgetting its cached readings; without room, or without the mark, the append
// makes a new string and leaves this one as it was.
TEST_F(StringTest, AppendableStringsGrowThemselvesWhileTheirBufferHasRoom) {
    String* text = roomy("12", 4);
    ASSERT_EQ(text->getIntAtom(), latin1("12")->getIntAtom());  // caches the reading
    text->markAppendable();
    const String::Piece three[] = {{"3", 1, 0, nullptr}};
    EXPECT_EQ(text->appendPieces(three, 1), text);
    EXPECT_EQ(unitsOf(text), u"123");
    EXPECT_EQ(text->getIntAtom(), latin1("123")->getIntAtom());
    uint32_t index = 0;
    EXPECT_TRUE(text->parseIndex(index));
    EXPECT_EQ(index, 123u);

    // A view grown past its end by another append: this string no longer ends the used part.
    text->clearAppendable();
    String* other = text->appendPieces(three, 1);
    EXPECT_NE(other, text);
    text->markAppendable();
    String* moved = text->appendPieces(three, 1);
    EXPECT_NE(moved, text);
    EXPECT_EQ(unitsOf(text), u"123");
    EXPECT_EQ(unitsOf(other), u"1233");
    EXPECT_EQ(unitsOf(moved), u"1233");

    // Past the spare room: a new buffer. With no reference on the old string, nothing but the
    // register could read it: its buffer goes back at once and it is left empty.
    String* full = roomy("ab", 0);
    full->markAppendable();
    const std::string tail(40, 'z');
    const String::Piece longer[] = {{tail.data(), 40, 0, nullptr}};
    String* grown = full->appendPieces(longer, 1);
    EXPECT_NE(grown, full);
    EXPECT_EQ(unitsOf(grown), u"ab" + std::u16string(40, u'z'));
    EXPECT_TRUE(full->isEmpty());
    EXPECT_EQ(full->ownedBlock(), nullptr);
}

TEST_F(StringTest, ConcatAndAppendPassThroughEmptyOperands) {
    String* right = latin1("right");
    EXPECT_EQ(String::concat(nullptr, right), right);
    EXPECT_EQ(String::concat(core()->emptyString(), right), right);
    EXPECT_EQ(right->append(nullptr), right);
    EXPECT_EQ(right->append(core()->emptyString()), right);
    EXPECT_EQ(core()->emptyString()->appendChars("q", 1, 0), core()->oneUnitString('q'));
    EXPECT_EQ(unitsOf(String::concat(latin1("left "), right)), u"left right");
}

TEST_F(StringTest, StaticStringsNeverGrowInPlace) {
    static const char constant[] = "const";
    String* fixed = String::createLatin1(core(), constant, 5, 0, true);
    String* joined = fixed->append(latin1("!"));
    EXPECT_TRUE(joined->hasInlineText());
    EXPECT_EQ(unitsOf(joined), u"const!");
    EXPECT_EQ(unitsOf(fixed), u"const");
}

// A join of at most kInlineTextBytes bytes of text is one block: the string with its text after it,
// which owns no other block and never grows in place; parts of it are views that keep it; a longer
// join gets a dynamic buffer with room to double.
TEST_F(StringTest, ShortJoinsKeepTheirTextInlineAndLongerOnesGetRoomToGrow) {
    // (Constant texts, as a block's strings are: no room after them.)
    String* pair = String::concat(String::createLatin1(core(), "ka", 2, 0, true), latin1("lo"));
    ASSERT_TRUE(pair->hasInlineText());
    EXPECT_FALSE(pair->isDynamic());
    EXPECT_EQ(pair->ownedBlock(), nullptr);
    EXPECT_EQ(pair->text8(), reinterpret_cast<const uint8_t*>(pair) + sizeof(String));
    EXPECT_EQ(pair->spareUnits(), 0);
    EXPECT_GE(pair->bytesUsed(), sizeof(String) + 4);
    EXPECT_EQ(unitsOf(pair), u"kalo");
    EXPECT_TRUE(pair->equals(latin1("kalo")));

    String* part = pair->substring(1, 3);
    EXPECT_EQ(part->master(), pair);
    EXPECT_EQ(unitsOf(part), u"al");

    const std::string limit(String::kInlineTextBytes - 4, 'x');
    String* full = pair->append(latin1(limit));
    EXPECT_TRUE(full->hasInlineText());
    EXPECT_EQ(full->length(), String::kInlineTextBytes);
    String* past = full->append(latin1("y"));
    EXPECT_TRUE(past->isDynamic());
    EXPECT_GE(capacityOf(past), 2 * past->length());
    EXPECT_EQ(unitsOf(past), u"kalo" + unitsOf(limit) + u"y");
    EXPECT_EQ(unitsOf(pair), u"kalo");

    // An appendable string keeps the room that lets it grow itself.
    String* appendable = roomy("ab", 0);
    appendable->markAppendable();
    EXPECT_TRUE(appendable->append(latin1("c"))->isDynamic());
}

TEST_F(StringTest, DigitsAppendedToAStringWithoutRoomGetABufferOfTheJoinedLengthOnly) {
    static const char constant[] = "v";
    String* name = String::createLatin1(core(), constant, 1, 0, true);
    String* joined = name->appendDecimal(1234);
    EXPECT_TRUE(joined->hasInlineText());
    EXPECT_TRUE(joined->isKnown7Bit());
    EXPECT_EQ(unitsOf(joined), u"v1234");
    // The allocator's rounding only, not room to double.
    EXPECT_LT(capacityOf(joined), 32);
    EXPECT_EQ(unitsOf(name), u"v");
    // The same string joined again makes a text of its own; the first keeps its units.
    EXPECT_EQ(unitsOf(name->appendDecimal(-5)), u"v-5");
    EXPECT_EQ(unitsOf(joined), u"v1234");
    // Further growth of the result follows the usual rule.
    EXPECT_EQ(unitsOf(joined->append(latin1("x"))), u"v1234x");
}

TEST_F(StringTest, DigitsAppendedElsewhereGrowAsAppendPiecesDoes) {
    // Room after the text: a view on the grown buffer.
    String* room = roomy("ab", 20);
    String* view = room->appendDecimal(12);
    EXPECT_TRUE(view->isDependent());
    EXPECT_EQ(view->master(), room);
    EXPECT_EQ(unitsOf(view), u"ab12");
    // An appendable string grows itself.
    String* own = roomy("cd", 20);
    own->markAppendable();
    EXPECT_EQ(own->appendDecimal(3), own);
    EXPECT_EQ(unitsOf(own), u"cd3");
    // 16-bit text stays 16-bit; the empty text.
    String* wideJoin = wide(u"\u0416")->appendDecimal(-7);
    EXPECT_TRUE(wideJoin->is16Bit());
    EXPECT_EQ(unitsOf(wideJoin), u"\u0416-7");
    EXPECT_EQ(unitsOf(core()->emptyString()->appendDecimal(42)), u"42");
}

TEST_F(StringTest, DecimalTextsAtTheEdgesJoinTheDigitsOfEveryMagnitude) {
    // Every digit count, both signs, the 64-bit bounds, and joins on either side of the longest
    // inline text (32 bytes): the text and the joined length only, whichever storage holds it.
    const std::string thirty(30, 'x');
    const struct {
        std::string base;
        int64_t value;
        std::string text;
    } rows[] = {
        {"v", 0, "v0"},
        {"v", 9, "v9"},
        {"v", 10, "v10"},
        {"v", -1, "v-1"},
        {"v", -10, "v-10"},
        {"v", 99999, "v99999"},
        {"v", 100000, "v100000"},
        {"v", 4294967295, "v4294967295"},
        {"v", 4294967296, "v4294967296"},
        {"v", INT64_MAX, "v9223372036854775807"},
        {"v", INT64_MIN, "v-9223372036854775808"},
        {"", 7, "7"},
        {"", -7, "-7"},
        {thirty, 12, thirty + "12"},
        {thirty, 123, thirty + "123"},
        {thirty, -12, thirty + "-12"},
        {thirty, 1000000007, thirty + "1000000007"},
    };
    for (const auto& row : rows) {
        // A static base: no room after its text.
        String* base = String::createLatin1(core(), row.base.c_str(), -1, 0, true);
        String* joined = base->appendDecimal(row.value);
        EXPECT_EQ(unitsOf(joined), unitsOf(row.text)) << row.text;
        if (row.text.size() <= 32) {
            EXPECT_TRUE(joined->hasInlineText()) << row.text;
        } else {
            EXPECT_TRUE(joined->isDynamic()) << row.text;
            EXPECT_LT(capacityOf(joined), 2 * joined->length()) << row.text;
        }
        EXPECT_EQ(unitsOf(base), unitsOf(row.base)) << row.text;
    }
}

// A static 8-bit string of the given length over zero pages that are reserved, never touched.
class HugeStringTest : public StringTest {
protected:
    String* hugeStatic(int32_t length) {
        size_ = static_cast<std::size_t>(length);
        memory_ = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory_ == MAP_FAILED) return nullptr;
        return String::createLatin1(core(), static_cast<const char*>(memory_), length, 0, true);
    }
    void TearDown() override {
        if (memory_ != nullptr && memory_ != MAP_FAILED) munmap(memory_, size_);
        StringTest::TearDown();
    }
    void* memory_ = nullptr;
    std::size_t size_ = 0;
};

constexpr char kTooLarge[] = "Implementation limit exceeded: attempting to allocate too-large object";

TEST_F(HugeStringTest, LengthsReachingTwoToThe31AbortAsTooLarge) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            String* longest = hugeStatic(0x7FFFFFFF);
            if (longest != nullptr) (void)longest->append(latin1("!"));
        },
        kTooLarge);
    // Growth of a 2^30-unit text would reserve 2^31 units.
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            String* half = hugeStatic(1 << 30);
            if (half != nullptr) (void)half->append(latin1("!"));
        },
        kTooLarge);
    // 2^30 16-bit units are 2^31 bytes.
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            (void)String::createDynamic(&gc(), nullptr, 1 << 30, 1, false, 0);
        },
        kTooLarge);
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            (void)String::createDynamic(&gc(), nullptr, 0x7FFFFFF0, 0, false, 0x10);
        },
        kTooLarge);
}

}  // namespace
}  // namespace vexcore
