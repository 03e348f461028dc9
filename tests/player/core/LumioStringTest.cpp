/*
 * Pins down the string class's contract by comparing text, length and exact capacity after edits,
 * so a changed growth policy fails here even when the texts stay right. A string without data and
 * one holding an empty text both read as "" through c_str(), which is why many checks look at
 * data() instead. Tables of inputs drive the cases with many edge values. The last two tests cover
 * copies of a URL's parts and the freeing of text arrays.
 */
#include "base/text/LumioString.h"

#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "base/text/OwnedTextArray.h"
#include "base/text/ParsedURL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lumio {
namespace {

TEST(LumioStringTest, EmptyFormsAreDistinct) {
    LumioString zeroCount, nullData, cleared("x");
    zeroCount.set("abc", 0);
    nullData.set(nullptr, 5);
    for (const LumioString* s : {&zeroCount, &nullData}) {
        // Compares addresses, not text: both forms must point at the one shared buffer, whose
        // capacity of 1 is just the terminator.
        EXPECT_EQ(s->data(), emptyStringBuffer);
        EXPECT_EQ(s->length(), 0);
        EXPECT_EQ(s->capacity(), 1);
    }
    cleared.clear();
    EXPECT_EQ(cleared.data(), nullptr);
    EXPECT_EQ(cleared.capacity(), 0);
    EXPECT_STREQ(cleared.c_str(), "");
    // A string without data differs from the shared empty text, but equals another without data.
    EXPECT_FALSE(cleared == zeroCount);
    EXPECT_TRUE(cleared == LumioString());
    EXPECT_TRUE(zeroCount == nullData);
}

TEST(LumioStringTest, SetStopsAtTheFirstNulAndReusesTheBlock) {
    const char bytes[] = {'a', 'b', 'c', '\0', 'd', 'e', 'f'};
    LumioString s;
    s.set(bytes, 7);
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.length(), 3);
    // Capacity counts the terminator: three bytes before the NUL plus one make 4, although seven
    // bytes were offered.
    EXPECT_EQ(s.capacity(), 4);
    s.set("abcdef", 2);
    EXPECT_STREQ(s.c_str(), "ab");
    EXPECT_EQ(s.capacity(), 4);  // fits below the capacity: same block
    // Setting a string from its own bytes keeps them intact.
    s.set(s.c_str() + 1, -1);
    EXPECT_STREQ(s.c_str(), "b");
    LumioString big("0123456789");
    big.set(big.c_str() + 2, -1);
    EXPECT_STREQ(big.c_str(), "23456789");
}

TEST(LumioStringTest, AppendingGrowsBySpareThenByHalf) {
    LumioString s;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 1100; ++i) {
        const int32_t before = s.capacity();
        s.appendChar(static_cast<char>('a' + i % 26));
        if (s.capacity() != before) capacities.push_back(s.capacity());
    }
    // An empty string starts at 257 and grows by 256 up to 1025; then half of 1025, 512, is the
    // larger step and gives 1537, enough for 1100 characters and the NUL.
    EXPECT_EQ(capacities, (std::vector<int32_t>{257, 513, 769, 1025, 1537}));
    EXPECT_EQ(s.length(), 1100);
    EXPECT_EQ(s.c_str()[1099], static_cast<char>('a' + 1099 % 26));
    EXPECT_EQ(s.c_str()[1100], '\0');

    // A run of bytes grows from the length it needs.
    LumioString run("ab");
    run.appendN("cdefgh", 3);
    EXPECT_STREQ(run.c_str(), "abcde");
    EXPECT_EQ(run.capacity(), 5 + 257);
    run.appendN("xyz", 99);  // at most the text's own length
    run.append(nullptr);
    run.appendN(nullptr, 4);
    EXPECT_STREQ(run.c_str(), "abcdexyz");
    // Appending a string to itself reads the bytes before they move.
    LumioString twice(std::string(300, 'q').c_str());
    twice.append(twice.c_str());
    EXPECT_EQ(twice.length(), 600);
    EXPECT_EQ(std::string(twice.c_str()), std::string(600, 'q'));
}

TEST(LumioStringTest, IntegersAndNumbersAsText) {
    struct Case {
        int64_t value;
        int32_t radix;
        const char* text;
    };
    // Radix 16 prints the 64-bit two's complement pattern, so -255 ends in ff01, while radix 10
    // keeps the sign. A radix of 1 or 37 appends nothing. INT64_MIN has no positive counterpart in
    // 64 bits, so negating it first would overflow.
    const Case cases[] = {
        {-255, 16, "ffffffffffffff01"}, {-255, 10, "-255"}, {255, 37, ""}, {255, 1, ""},
        {0, 2, "0"},   {35, 36, "z"},   {INT64_MIN, 10, "-9223372036854775808"}, {5, 2, "101"},
    };
    for (const Case& c : cases) {
        LumioString s;
        s.appendInt(c.value, c.radix);
        EXPECT_STREQ(s.c_str(), c.text) << c.value << " radix " << c.radix;
    }
    struct Padded {
        int32_t value, width;
        const char* text;
    };
    // The sign counts towards the width and the zeros go in front of it: -7 at width 3 gives
    // "0-7". A number wider than the width is not cut.
    for (const Padded& c : {Padded{7, 2, "07"}, Padded{-7, 3, "0-7"}, Padded{1234, 2, "1234"}, Padded{0, 3, "000"}}) {
        LumioString s;
        s.appendZeroPadded(c.value, c.width);
        EXPECT_STREQ(s.c_str(), c.text);
    }
    LumioString numbers;
    // NAN is a float, and the braced list needs a single element type, hence the conversion to
    // double.
    for (double d : {0.1, -1.5e300, double{NAN}, -HUGE_VAL, 1e21, 42.0}) {
        numbers.appendNumber(d);
        numbers.appendChar(' ');
    }
    EXPECT_STREQ(numbers.c_str(), "0.1 -1.5e+300 NaN -Infinity 1e+21 42 ");
}

TEST(LumioStringTest, FormatDirectives) {
    LumioString s;
    s.format("%2:%2", 7, 45);
    EXPECT_STREQ(s.c_str(), "07:45");
    // An unknown directive writes nothing and takes no argument, so the 3 is still there for %d.
    s.format("%q%d", 3);
    EXPECT_STREQ(s.c_str(), "3");
    // %x widens the int -1 to 64 bits, giving sixteen f's; a null %s adds nothing; %b writes t or
    // f; %3 takes the first three characters of a text, unlike %2 above, which pads an integer; a
    // lone % at the end vanishes.
    s.format("%d|%x|%s|%s|%c|%b%b|%f|%3|%%|%", -12, -1, "txt", static_cast<const char*>(nullptr), 'Z', 1, 0, 2.5,
             "MonDay");
    EXPECT_STREQ(s.c_str(), "-12|ffffffffffffffff|txt||Z|tf|2.5|Mon|%|");
    s.appendFormat("%p", reinterpret_cast<void*>(0xbeef));
    EXPECT_STREQ(s.c_str(), "-12|ffffffffffffffff|txt||Z|tf|2.5|Mon|%|0xbeef");
}

TEST(LumioStringTest, SubstringRanges) {
    const LumioString hello("hello");
    struct Case {
        int32_t start, end;
        const char* text;  // null: the string without data
    };
    // The end is inclusive, so 4..4 is one character, and -1 means up to the last. A range outside
    // the text is not clipped: 0..5 on five characters gives the string without data, as does a
    // start past the end.
    const Case cases[] = {{2, -1, "llo"}, {0, 4, "hello"}, {4, 4, "o"}, {3, 2, nullptr},
                          {-1, 2, nullptr}, {0, 5, nullptr}, {5, -1, nullptr}};
    for (const Case& c : cases) {
        const LumioString part = hello.substring(c.start, c.end);
        if (c.text == nullptr) {
            EXPECT_EQ(part.data(), nullptr) << c.start << ".." << c.end;
            EXPECT_EQ(part.length(), 0);
        } else {
            EXPECT_STREQ(part.c_str(), c.text) << c.start << ".." << c.end;
        }
    }
}

TEST(LumioStringTest, EditsAndQueries) {
    // The space after \xE9 also ends the escape, which would otherwise swallow any hex digits that
    // follow.
    LumioString s("Mixed\xE9 Case 9");
    s.toUpperCase();
    EXPECT_STREQ(s.c_str(), "MIXED\xE9 CASE 9");  // bytes outside ASCII letters keep their case
    s.toLowerCase();
    EXPECT_STREQ(s.c_str(), "mixed\xE9 case 9");
    // 0xE9 is 233, which read as a signed byte is 233 - 256 = -23.
    EXPECT_EQ(s.charCodeAt(5), -23);  // a signed byte
    EXPECT_EQ(s.charCodeAt(0), 'm');
    EXPECT_TRUE(std::isnan(s.charCodeAt(-1)));
    EXPECT_TRUE(std::isnan(s.charCodeAt(s.length())));
    const int32_t capacity = s.capacity();
    s.truncate(3);
    EXPECT_STREQ(s.c_str(), "mix");
    s.truncate(10);
    s.truncate(UINT32_MAX);  // a huge cut is no cut
    EXPECT_STREQ(s.c_str(), "mix");
    EXPECT_EQ(s.capacity(), capacity);

    LumioString h;
    h.appendHexByte(0x0F);
    h.appendHexByte(0xA0);
    h.appendThreeChars("xyz!");
    EXPECT_STREQ(h.c_str(), "0FA0xyz");
}

TEST(LumioStringTest, ComparisonsTellNullFromEmpty) {
    const LumioString none, empty(""), zero("0"), a("a"), b("b");
    struct Case {
        const LumioString* left;
        const LumioString* right;
        bool less;
    };
    // Ordering takes a string without data as an empty text: it is below "0" but not below "".
    const Case cases[] = {{&none, &zero, true},  {&none, &empty, false}, {&zero, &none, false},
                          {&a, &b, true},        {&b, &a, false},        {&a, &a, false},
                          {&empty, &zero, true}, {&none, &none, false}};
    for (const Case& c : cases) EXPECT_EQ(c.left->lessThan(*c.right), c.less) << c.left->c_str() << " < " << c.right->c_str();
    EXPECT_TRUE(a.equals("a"));
    EXPECT_FALSE(a.equals("b"));
    EXPECT_FALSE(a.equals(nullptr));
    EXPECT_TRUE(none.equals(nullptr));
    LumioString copy(a);
    const LumioString& itself = copy;  // self-assignment, through a reference the compiler does not flag
    // An assignment that released the old block before copying would lose the text here.
    copy = itself;
    EXPECT_TRUE(copy == a);
    copy = none;
    EXPECT_EQ(copy.data(), nullptr);
}

TEST(LumioStringTest, CapacityConstructor) {
    const LumioString room(16);
    EXPECT_EQ(room.capacity(), 16);
    EXPECT_EQ(room.length(), 0);
    EXPECT_STREQ(room.c_str(), "");
    // The literal 0 is an int, so this picks the capacity constructor, not the one taking a text;
    // no block is made for it.
    EXPECT_EQ(LumioString(0).data(), nullptr);
    EXPECT_DEATH(LumioString(-1), "");
}

TEST(ParsedURLTest, CopiesAreIndependent) {
    ParsedURL url{LumioString("http"), LumioString("example.com"), LumioString("/a"), LumioString()};
    ParsedURL copy(url);
    // Were the copy sharing its block with the original, this append would show up in copy.path.
    url.path.append("/b");
    EXPECT_STREQ(copy.path.c_str(), "/a");
    EXPECT_STREQ(copy.scheme.c_str(), "http");
    EXPECT_EQ(copy.query.data(), nullptr);
}

TEST(OwnedTextArrayTest, FreesByCountOrUpToTheNullEntry) {
    // Run under the address sanitizer, a text left over or freed twice is reported.
    auto** counted = static_cast<char**>(pelgc::systemAlloc(2 * sizeof(char*)));
    counted[0] = stringDuplicate("a");
    counted[1] = nullptr;  // counted arrays may hold nulls
    // With a count, a null entry is passed over and does not end the walk.
    freeTextArray(counted, 2);
    auto** terminated = static_cast<char**>(pelgc::systemAlloc(3 * sizeof(char*)));
    terminated[0] = stringDuplicate("a");
    terminated[1] = stringDuplicate("b");
    // A count of -1 makes this entry the only thing that stops the walk, so it must be set.
    terminated[2] = nullptr;
    freeTextArray(terminated, -1);
    freeTextArray(nullptr, 3);
}

}  // namespace
}  // namespace lumio
