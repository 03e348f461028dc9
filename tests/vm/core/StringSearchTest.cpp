/*
 * Pins down how strings compare, search and hash when the two sides may store their units in 8 or
 * 16 bits. The shared rule is that units count by value, so the same text gives the same answer in
 * either width and whether it is owned or a view. Search tests fix how positions, ranges, empty
 * patterns and null arguments are treated. Hash tests check the fast routines against a plain loop
 * and against fixed values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using testing::StringTest;

// The byte 0xE9 and the 16-bit unit 0x00E9 are the same unit, so storage width never decides
// equality here. Two nulls are equal, and a null never equals a string.
TEST_F(StringTest, EqualityComparesUnitsAcrossWidths) {
    String* narrow = latin1("caf\xE9");
    String* wideForm = wide(u"caf\u00E9");
    EXPECT_TRUE(narrow->equals(wideForm));
    EXPECT_TRUE(wideForm->equals(narrow));
    EXPECT_FALSE(narrow->equals(latin1("cafe")));
    EXPECT_FALSE(narrow->equals(latin1("caf")));
    EXPECT_TRUE(narrow->equalsLatin1("caf\xE9"));
    // The explicit length makes this a five-unit text, so a matching four-unit prefix is not
    // enough.
    EXPECT_FALSE(narrow->equalsLatin1("caf\xE9!", 5));
    EXPECT_TRUE(wideForm->equalsUTF16(u"caf\u00E9", 4));
    EXPECT_FALSE(wideForm->equalsUTF16(u"caf\u0117", 4));

    EXPECT_TRUE(String::equalsNullable(nullptr, nullptr));
    EXPECT_FALSE(String::equalsNullable(narrow, nullptr));
    EXPECT_FALSE(String::equalsNullable(nullptr, narrow));
    EXPECT_TRUE(String::equalsNullable(narrow, wideForm));
}

// Texts of one width compare as their bytes: every unit counts (the high byte of a 16-bit unit,
// the last unit), and a dependent string compares its own stretch of its master.
TEST_F(StringTest, EqualityOfOneWidthComparesEveryUnitOfEachText) {
    String* master = latin1("..hello world, hello there..");
    // Both stretches read hello, at offsets 2 and 15 of one buffer, so comparing addresses or
    // masters instead of units would give the wrong answer. The stretch from 3 to 8 has the same
    // length but reads "ello ".
    String* firstHello = master->substring(2, 7);
    String* secondHello = master->substring(15, 20);
    ASSERT_TRUE(firstHello->isDependent());
    ASSERT_TRUE(secondHello->isDependent());
    struct Case {
        const char* name;
        String* a;
        String* b;
        bool equal;
    };
    const Case cases[] = {
        {"dependents at two offsets", firstHello, secondHello, true},
        {"a dependent and its own text", firstHello, latin1("hello"), true},
        {"a dependent and another stretch", firstHello, master->substring(3, 8), false},
        {"the last 8-bit unit", latin1("hello"), latin1("hellp"), false},
        {"the last 16-bit unit", wide(u"\u0100\u0101\u0102"), wide(u"\u0100\u0101\u0103"), false},
        {"the high byte of a 16-bit unit", wide(u"\u0100\u0141"), wide(u"\u0100\u0241"), false},
        {"equal 16-bit texts", wide(u"\u0100\u0141"), wide(u"\u0100\u0141"), true},
        {"two empty texts", latin1(""), wide(u""), true},
        {"lengths differ", latin1("hello"), latin1("hell"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pair is tried both ways round, because the result must not depend on which side is
        // the receiver.
        EXPECT_EQ(c.a->equals(c.b), c.equal);
        EXPECT_EQ(c.b->equals(c.a), c.equal);
    }
}

// The result is positive when the other text sorts after self, the reverse of the strcmp
// convention: abc against abd gives 'd' - 'c' = 1.
struct CompareCase {
    const char* self;
    const char* other;
    // Self is compared with the part of other that starts here; an offset at the end leaves an
    // empty part, which sorts before any non-empty self.
    int32_t offset;
    // Most units of other to take, with 0 meaning no limit. A limit past the end is cut back:
    // xabcx from 1 with limit 10 leaves abcx, which is longer than abc and gives 1.
    int32_t limit;
    // Where one text is a prefix of the other, the result is 1 or -1 and not the length
    // difference: empty text against abc gives 1, not 3.
    int32_t expected;
};

TEST_F(StringTest, CompareAtOrdersAgainstAPartOfTheOther) {
    const CompareCase cases[] = {
        {"abc", "abc", 0, 0, 0},   {"abc", "abd", 0, 0, 1},   {"abd", "abc", 0, 0, -1}, {"ab", "abc", 0, 0, 1},
        {"abc", "ab", 0, 0, -1},   {"bc", "abc", 1, 0, 0},    {"b", "abc", 1, 1, 0},    {"bc", "abc", 1, 1, -1},
        {"abc", "abc", 3, 0, -1},  {"", "abc", 0, 0, 1},      {"a", "b", 0, 0, 1},      {"abc", "xabcx", 1, 3, 0},
        {"abc", "xabcx", 1, 10, 1}, {"x", "", 0, 0, -1},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.self << " vs " << c.other << " at " << c.offset);
        EXPECT_EQ(latin1(c.self)->compareAt(latin1(c.other), c.offset, c.limit), c.expected);
    }
    String* same = latin1("same");
    EXPECT_EQ(same->compareAt(same, 0, 0), 0);
    // Unit differences, not signs, and 8-bit units against 16-bit units by value.
    EXPECT_EQ(latin1("a")->compareAt(wide(u"\u0416"), 0, 0), 0x416 - 'a');
}

TEST_F(StringTest, IndexOfAndLastIndexOf) {
    String* text = latin1("abcabc");
    EXPECT_EQ(text->indexOf(latin1("bc")), 1);
    EXPECT_EQ(text->indexOf(latin1("bc"), 2), 4);
    EXPECT_EQ(text->indexOf(latin1("bc"), 5), -1);
    EXPECT_EQ(text->indexOf(latin1(""), 4), 4);
    // A start past the end is pulled back to the length, where the empty text still matches.
    EXPECT_EQ(text->indexOf(latin1(""), 99), 6);
    EXPECT_EQ(text->indexOf(latin1("abcabcx")), -1);
    EXPECT_EQ(text->indexOf(nullptr), -1);
    EXPECT_EQ(text->indexOf(wide(u"ca")), 2);

    EXPECT_EQ(text->lastIndexOf(latin1("bc")), 4);
    // The start is the last position where a match may begin, so the one at 4 is passed over for
    // the one at 1. A negative start finds nothing instead of being raised to 0.
    EXPECT_EQ(text->lastIndexOf(latin1("bc"), 3), 1);
    EXPECT_EQ(text->lastIndexOf(latin1("a"), -1), -1);
    EXPECT_EQ(text->lastIndexOf(latin1("a"), 0), 0);
    EXPECT_EQ(text->lastIndexOf(latin1(""), 99), 6);
    EXPECT_EQ(text->lastIndexOf(nullptr), -1);
}

TEST_F(StringTest, Latin1AndUnitSearchStayInsideTheirRange) {
    // xyz lies at 1 and 5 and the 0xE9 unit at 4, in a text of 8 units. The arguments after the
    // pattern are its length, where -1 measures up to the terminating null, then the start and the
    // exclusive end; the range is clamped to the text.
    String* text = wide(u"\u0416xyz\u00E9xyz");
    EXPECT_EQ(text->indexOfLatin1("xyz", -1, 0, 8), 1);
    EXPECT_EQ(text->indexOfLatin1("xyz", 3, 2, 8), 5);
    EXPECT_EQ(text->indexOfLatin1("xyz", 3, 2, 7), -1);  // the match must lie wholly inside
    EXPECT_EQ(text->indexOfLatin1("\xE9x", 2, -4, 99), 4);
    EXPECT_EQ(text->indexOfLatin1("", 0, 3, 8), 3);
    // Even the empty pattern needs a start below the end, so an empty range gives -1.
    EXPECT_EQ(text->indexOfLatin1("", 0, 8, 8), -1);
    EXPECT_EQ(text->indexOfLatin1(nullptr, 0, 0, 8), -1);

    EXPECT_EQ(text->indexOfCharCode(u'\u00E9', 0, 8), 4);
    EXPECT_EQ(text->indexOfCharCode(u'\u00E9', 0, 4), -1);
    EXPECT_EQ(text->indexOfCharCode(u'\u0416', -3, 99), 0);
}

TEST_F(StringTest, MatchesLatin1AtAPosition) {
    String* text = latin1("Content-Type");
    EXPECT_TRUE(text->matchesLatin1("Type", 4, 8));
    EXPECT_FALSE(text->matchesLatin1("type", 4, 8));
    EXPECT_TRUE(text->matchesLatin1IgnoreCase("tYPE", 4, 8));
    // A negative position counts as 0.
    EXPECT_TRUE(text->matchesLatin1IgnoreCase("content", 7, -2));
    // Five units from 8 would run to 13 in a text of 12, so the match fails. Empty and null
    // patterns never match here, unlike in indexOf, which finds empty text.
    EXPECT_FALSE(text->matchesLatin1("Types", 5, 8));
    EXPECT_FALSE(text->matchesLatin1("", 0, 12));
    EXPECT_FALSE(text->matchesLatin1(nullptr, 0, 0));
    // Case folding also covers Latin-1 letters beyond ASCII and works on 16-bit text.
    EXPECT_TRUE(wide(u"\u00C9t\u00E9")->matchesLatin1IgnoreCase("\xE9T\xC9", 3, 0));
}

// The hash taken one unit at a time, as the rule states it.
int32_t hashOneUnitAtATime(const std::u16string& units) {
    int32_t hash = 0;
    // The left shift goes through uint32_t because shifting a signed value into the sign bit may
    // be undefined. The right shift stays signed, so a negative hash brings in its copied sign
    // bits.
    for (char16_t unit : units) hash = (hash >> 28) ^ static_cast<int32_t>(static_cast<uint32_t>(hash) << 4) ^ unit;
    return hash;
}

// Texts of every length from 0 to 40 (odd and even counts), seeded units over the whole 8-bit and
// 16-bit ranges, so that hashes of both signs and every top bit pattern meet each step.
TEST_F(StringTest, HashesTakeTheRuleOneUnitAtATime) {
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced from the
    // traced length and round.
    std::mt19937 random(20270101);
    for (int32_t length = 0; length <= 40; ++length) {
        for (int round = 0; round < 25; ++round) {
            std::u16string narrowUnits, wideUnits;
            std::string narrowBytes;
            for (int32_t i = 0; i < length; ++i) {
                const auto byte = static_cast<char>(random() & 0xFF);
                narrowBytes.push_back(byte);
                // Going through uint8_t keeps byte 0xE9 as 0x00E9; where char is signed, a direct
                // cast would give 0xFFE9.
                narrowUnits.push_back(static_cast<char16_t>(static_cast<uint8_t>(byte)));
                wideUnits.push_back(static_cast<char16_t>(random() & 0xFFFF));
            }
            SCOPED_TRACE(std::to_string(length) + " units, round " + std::to_string(round));
            EXPECT_EQ(String::hashLatin1(reinterpret_cast<const uint8_t*>(narrowBytes.data()), length),
                      hashOneUnitAtATime(narrowUnits));
            EXPECT_EQ(String::hashUTF16(wideUnits.data(), length), hashOneUnitAtATime(wideUnits));
        }
    }
}

// In the run of ten z, the eighth unit turns the hash into 0xDDDDDDDD. The ninth step then mixes
// in -3, not 13, giving 0x22222257, and the tenth ends at 0x22222508, which is 572663048.
TEST_F(StringTest, HashesAgreeAcrossWidthsAndWithDecimalValues) {
    EXPECT_EQ(latin1("")->hashCode(), 0);
    EXPECT_EQ(latin1("0")->hashCode(), 48);
    EXPECT_EQ(String::hashUInt(0), 48);
    EXPECT_EQ(latin1("ab")->hashCode(), ('a' << 4) ^ 'b');
    // The right shift copies the sign bit once the hash turns negative.
    EXPECT_EQ(latin1("zzzzzzzzzz")->hashCode(), 572663048);
    EXPECT_EQ(wide(u"\u0416\u00E9xyz123456789")->hashCode(), 1359522340);

    for (const char* text : {"caf\xE9", "a longer text with spaces", "zzzzzzzzzz"}) {
        String* narrow = latin1(text);
        const std::u16string units = testing::unitsOf(text);
        EXPECT_EQ(narrow->hashCode(), wide(units)->hashCode());
        EXPECT_EQ(narrow->hashCode(), String::hashLatin1(narrow->text8(), narrow->length()));
        EXPECT_EQ(narrow->hashCode(), String::hashUTF16(units.data(), static_cast<int32_t>(units.size())));
    }
    // hashUInt must equal the hash of the decimal text. The values straddle the step from one
    // digit to two and reach the largest uint32_t, with ten digits.
    for (uint32_t value : {1u, 9u, 10u, 12345u, 268435456u, 4294967295u}) {
        EXPECT_EQ(String::hashUInt(value), latin1(std::to_string(value))->hashCode()) << value;
    }
}

}  // namespace
}  // namespace vexcore
