#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/DecimalDigits.h"
#include "vm/core/OwnTextAppend.h"
#include "vm/core/ShortTextCopy.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

// The digits of every power of ten, its neighbours and the extremes, against the library's own
// conversion.
TEST(DecimalDigitsTest, LengthsAndDigitsMatchTheLibraryConversion) {
    std::vector<uint64_t> values = {0, std::numeric_limits<uint64_t>::max(), 0xFFFFFFFFull, 0x100000000ull};
    for (uint64_t power = 1; power <= 10000000000000000000ull; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1});
        if (power == 10000000000000000000ull) break;
    }
    for (const uint64_t value : values) {
        char expected[24];
        const auto written = std::to_chars(expected, expected + sizeof expected, value);
        const std::string text(expected, written.ptr);
        char buffer[kMaxDecimalDigits + 2] = {};
        char* end = buffer + 1 + decimalLength(value);
        const char* start = writeDecimalBackwards(value, end);
        EXPECT_EQ(decimalLength(value), static_cast<int32_t>(text.size())) << value;
        EXPECT_EQ(start, buffer + 1) << value;
        EXPECT_EQ(std::string(start, static_cast<const char*>(end)), text) << value;
        EXPECT_EQ(buffer[0], '\0') << "wrote before its first digit: " << value;
    }
}

// Every length up to past the word-sized moves: the bytes land where they go and nothing around
// the destination changes.
TEST(ShortTextCopyTest, CopiesEveryShortLengthExactlyInPlace) {
    std::array<uint8_t, 48> source{};
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>('A' + i);
    for (std::size_t count = 0; count <= 40; ++count) {
        std::array<uint8_t, 64> destination;
        destination.fill('.');
        copyShortText(destination.data() + 8, source.data(), count);
        for (std::size_t i = 0; i < destination.size(); ++i) {
            const bool inside = i >= 8 && i < 8 + count;
            EXPECT_EQ(destination[i], inside ? source[i - 8] : '.') << "count " << count << ", byte " << i;
        }
    }
}

class OwnTextAppendTest : public StringTest {
protected:
    // An appendable dynamic string with at least `room` spare units (the block's size class may
    // give more: the tests read the actual figure).
    String* appendable(std::string_view text, int32_t room) {
        String* string = roomy(text, room);
        string->markAppendable();
        return string;
    }
};

// The parts that are written in place, each row onto a fresh appendable string: the text is the
// string's own, grown, and its length and spare room move together.
TEST_F(OwnTextAppendTest, StringsAndIntegersGrowTheStringItself) {
    const int64_t lowest = std::numeric_limits<int64_t>::min();
    struct Row {
        TextPart part;
        std::string text;
    };
    String* item = latin1("item");
    String* empty = core()->emptyString();
    const Row rows[] = {
        {TextPart::ofString(item), "item"},
        {TextPart::ofString(empty), ""},
        {TextPart::ofString(latin1("\xE9t\xE9")), "\xE9t\xE9"},
        {TextPart::ofInteger(0), "0"},
        {TextPart::ofInteger(-7), "-7"},
        {TextPart::ofInteger(4294967295), "4294967295"},
        {TextPart::ofInteger(lowest), "-9223372036854775808"},
        {TextPart::ofNumber(-0.0), "0"},
        {TextPart::ofNumber(-1234.0), "-1234"},
        {TextPart::ofNumber(9007199254740991.0), "9007199254740991"},
    };
    for (const Row& row : rows) {
        String* base = appendable("x=", 40);
        const int32_t spare = base->spareUnits();
        EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(base), row.part, TextPart::ofString(latin1(";"))), base)
            << row.text;
        EXPECT_EQ(unitsOf(base), unitsOf("x=" + row.text + ";"));
        EXPECT_EQ(base->spareUnits(), spare - static_cast<int32_t>(row.text.size()) - 1);
        EXPECT_TRUE(base->isAppendable());
    }
}

// Whatever the inline path cannot write answers null and leaves the string exactly as it was, for
// the general join to take.
TEST_F(OwnTextAppendTest, OtherPartsAndStringsLeaveTheStringUnchanged) {
    String* two = latin1("ab");
    const TextPart declined[] = {
        TextPart::ofString(nullptr),          // reads "null"
        TextPart::ofString(wide(u"\u0416")),  // 16-bit text
        TextPart::ofBoolean(true),
        TextPart::ofNumber(0.5),
        TextPart::ofNumber(9007199254740992.0),  // past the exact integers
        TextPart::ofNumber(std::numeric_limits<double>::quiet_NaN()),
    };
    for (const TextPart& part : declined) {
        String* base = appendable("x", 40);
        const int32_t spare = base->spareUnits();
        EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(base), TextPart::ofString(two), part), nullptr);
        EXPECT_EQ(unitsOf(base), u"x");
        EXPECT_EQ(base->spareUnits(), spare);
    }

    // Strings the register does not hold alone, or cannot grow: not appendable, 16-bit, interned,
    // a null base.
    String* shared = roomy("x", 40);
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(shared), TextPart::ofInteger(1)), nullptr);
    String* wideBase = String::createDynamic(&gc(), u"x", 1, 1, false, 40);
    wideBase->markAppendable();
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(wideBase), TextPart::ofInteger(1)), nullptr);
    String* interned = appendable("x", 40);
    interned->markInterned();
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(interned), TextPart::ofInteger(1)), nullptr);
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(nullptr), TextPart::ofInteger(1)), nullptr);
    EXPECT_EQ(unitsOf(shared) + unitsOf(wideBase) + unitsOf(interned), u"xxx");
}

// The spare room is filled to its last unit, and one unit more declines: no write past the buffer.
TEST_F(OwnTextAppendTest, TheSpareRoomIsFilledExactlyAndNeverOverrun) {
    String* base = appendable("ab", 0);
    ASSERT_GT(base->spareUnits(), 1);
    const std::string fill(static_cast<std::size_t>(base->spareUnits()), 'f');
    String* filler = latin1(fill);
    String* one = latin1("1");
    String* over = appendable("ab", 0);
    ASSERT_EQ(over->spareUnits(), base->spareUnits());
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(over), TextPart::ofString(filler), TextPart::ofString(one)),
              nullptr);
    EXPECT_EQ(unitsOf(over), u"ab");
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(base), TextPart::ofString(filler)), base);
    EXPECT_EQ(base->spareUnits(), 0);
    EXPECT_EQ(unitsOf(base), unitsOf("ab" + fill));
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(base), TextPart::ofInteger(1)), nullptr);
}

// The string itself and a view of its buffer as parts (longer than the short copy's word moves):
// each is read as it was before the append began.
TEST_F(OwnTextAppendTest, TheStringAndItsViewsArePartsAsTheyWereBefore) {
    const std::string text = "abcdefghijklmnopqrstu";
    String* base = appendable(text, 120);
    String* view = base->substring(2, 20);
    base->markAppendable();
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(base), TextPart::ofString(base), TextPart::ofNumber(-0.0),
                                     TextPart::ofString(view)),
              base);
    EXPECT_EQ(unitsOf(base), unitsOf(text + text + "0" + text.substr(2, 18)));
    EXPECT_EQ(unitsOf(view), unitsOf(text.substr(2, 18)));
}

// A view that another append grew past the string's end: the string no longer ends the buffer's
// used part, so writing after it would overwrite the view's text.
TEST_F(OwnTextAppendTest, AStringThatNoLongerEndsItsBufferIsNotGrown) {
    String* base = roomy("ab", 40);
    String* view = base->append(latin1("cd"));
    ASSERT_TRUE(view->isDependent());
    base->markAppendable();
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(base), TextPart::ofInteger(9)), nullptr);
    EXPECT_EQ(unitsOf(view), u"abcd");

    // The view itself ends the used part and grows, its master's text unchanged.
    view->markAppendable();
    EXPECT_EQ(appendToOwnTextInPlace(TextPart::ofString(view), TextPart::ofInteger(-5)), view);
    EXPECT_EQ(unitsOf(view), u"abcd-5");
    EXPECT_EQ(unitsOf(base), u"ab");
}

}  // namespace
}  // namespace vexcore
