/*
 * Covers cutting strings by substring, substr and slice. A cut returns an existing string where it
 * can and otherwise a view that points into the text of the first master, even when cut from
 * another view. Pointer comparisons prove the sharing, and unit comparisons prove the content.
 */
#include <gtest/gtest.h>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

TEST_F(StringTest, SubstringClampsAndSharesTrivialResults) {
    String* abc = latin1("abc");
    EXPECT_EQ(abc->substring(-5, 100), abc);
    EXPECT_EQ(abc->substring(0, 3), abc);
    EXPECT_EQ(abc->substring(2, 2), core()->emptyString());
    // An end before the start gives empty text; the two are not swapped.
    EXPECT_EQ(abc->substring(3, 1), core()->emptyString());
    EXPECT_EQ(abc->substring(1, 2), core()->oneUnitString('b'));
    // Only ASCII units have shared one-unit strings, so 0xE9 gets a view of its own.
    String* e = latin1("x\xE9")->substring(1, 2);
    EXPECT_TRUE(e->isDependent());
    EXPECT_EQ(e->codeUnitAt(0), 0xE9);
}

TEST_F(StringTest, SubstringIsAViewOnTheFirstMaster) {
    String* master = latin1("0123456789");
    String* outer = master->substring(2, 9);
    String* inner = outer->substring(3, 6);
    EXPECT_TRUE(inner->isDependent());
    EXPECT_EQ(inner->master(), master);
    // Offsets add up: outer starts at 2 and inner at 3 within it, hence 5 in the master.
    EXPECT_EQ(inner->text8(), master->text8() + 5);
    EXPECT_EQ(unitsOf(inner), u"567");

    String* wideMaster = wide(u"\u0410\u0411\u0412\u0413\u0414\u0415");
    String* wideInner = wideMaster->substring(1, 5)->substring(1, 3);
    EXPECT_EQ(wideInner->master(), wideMaster);
    EXPECT_TRUE(wideInner->is16Bit());
    EXPECT_EQ(wideInner->text16(), wideMaster->text16() + 2);
    EXPECT_EQ(unitsOf(wideInner), u"\u0412\u0413");
}

TEST_F(StringTest, SubstringOfStaticTextViewsIt) {
    static const char constant[] = "static text";
    String* fixed = String::createLatin1(core(), constant, -1, 0, true);
    String* part = fixed->substring(7, 11);
    EXPECT_EQ(part->master(), fixed);
    EXPECT_EQ(part->text8(), reinterpret_cast<const uint8_t*>(constant + 7));
}

// The second number is a length for substr and an end for slice. A negative one has the text
// length added: with 1, -1 on hello, substr takes 4 units (ello) and slice stops at 4 (ell).
struct CutCase {
    int32_t first;
    int32_t second;
    const char16_t* substr;
    const char16_t* slice;
};

TEST_F(StringTest, SubstrAndSliceCountNegativeValuesFromTheEnd) {
    const CutCase cases[] = {
        {-2, 5, u"lo", u"lo"},  {1, -1, u"ello", u"ell"}, {1, 3, u"ell", u"el"},   {0, 100, u"hello", u"hello"},
        {-100, 2, u"he", u"he"}, {3, 0, u"", u""},       {4, -3, u"o", u""},      {-3, -1, u"llo", u"ll"},
        {5, 1, u"", u""},     {2, 2, u"ll", u""},
    };
    String* hello = latin1("hello");
    for (const CutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ", " << c.second);
        EXPECT_EQ(unitsOf(hello->substr(c.first, c.second)), c.substr);
        EXPECT_EQ(unitsOf(hello->slice(c.first, c.second)), c.slice);
    }
}

}  // namespace
}  // namespace vexcore
