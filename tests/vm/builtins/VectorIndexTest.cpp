/*
 * Pins down two rules for vector positions: how clamp turns a number into a position from 0 to the
 * length, and how parseIndexName sorts a property name into a valid index, a number that is no
 * index, or no number. clamp is checked without a core; parseIndexName takes one, so its tests
 * build on CoreTest. They read the index out parameter only where the kind is kValidIndex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/builtins/VectorBaseObject.h"

namespace vexcore::testing {
namespace {

// The position rule of the shared vector methods.
TEST(VectorClampTest, CountsFromTheEndAndStaysInsideTheVector) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        uint32_t length;
        uint32_t expected;
    };
    // A negative value has the length added before the fraction is cut, so -0.5 in 10 becomes 9.5
    // and then 9, not 0. The result may equal the length, as for 11 in 10. The last row needs the
    // full uint32_t range.
    const Case cases[] = {
        {0, 10, 0},     {3, 10, 3},     {10, 10, 10},   {11, 10, 10},   {-1, 10, 9},  {-10, 10, 0},
        {-11, 10, 0},   {-0.5, 10, 9},  {2.9, 10, 2},   {nan, 10, 0},   {inf, 10, 10}, {-inf, 10, 0},
        {-0.0, 10, 0},  {5, 0, 0},      {-5, 0, 0},     {4294967295.0, 4294967295u, 4294967295u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VectorBaseObject::clamp(c.value, c.length), c.expected) << c.value << " in " << c.length;
    }
}

using VectorIndexNameTest = CoreTest;

TEST_F(VectorIndexNameTest, ClassifiesPropertyNames) {
    struct Case {
        const char* name;
        VectorIndexKind kind;
        uint32_t index;
    };
    // Names are read as numbers, so "0x10" is 16 and "01" is 1. The largest index is 4294967294;
    // one more is still a number but no index. The zeros in the rows of the other kinds are
    // fillers that the loop leaves unchecked.
    const Case cases[] = {
        {"0", VectorIndexKind::kValidIndex, 0},
        {"17", VectorIndexKind::kValidIndex, 17},
        {"4294967294", VectorIndexKind::kValidIndex, 4294967294u},
        {"0x10", VectorIndexKind::kValidIndex, 16},
        {"1e2", VectorIndexKind::kValidIndex, 100},
        {"01", VectorIndexKind::kValidIndex, 1},
        {"1.5", VectorIndexKind::kNumberNoIndex, 0},
        {"-1", VectorIndexKind::kNumberNoIndex, 0},
        {"-0.5", VectorIndexKind::kNumberNoIndex, 0},
        {"4294967295", VectorIndexKind::kNumberNoIndex, 0},
        {"length", VectorIndexKind::kNotNumber, 0},
        {" 1", VectorIndexKind::kNotNumber, 0},
        {"", VectorIndexKind::kNotNumber, 0},
        {"1x", VectorIndexKind::kNotNumber, 0},
        {"-", VectorIndexKind::kNotNumber, 0},
    };
    for (const Case& c : cases) {
        uint32_t index = 0;
        EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), str(c.name), index), c.kind) << c.name;
        if (c.kind == VectorIndexKind::kValidIndex) {
            EXPECT_EQ(index, c.index) << c.name;
        }
    }
}

TEST_F(VectorIndexNameTest, ClassifiesNumbersAndOtherValues) {
    uint32_t index = 0;
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), VmCore::intToAtom(7), index), VectorIndexKind::kValidIndex);
    EXPECT_EQ(index, 7u);
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), VmCore::intToAtom(-1), index), VectorIndexKind::kNumberNoIndex);
    // A double with a whole value counts as an index just as an integer atom does.
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), boxed(3.0), index), VectorIndexKind::kValidIndex);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), boxed(2.5), index), VectorIndexKind::kNumberNoIndex);
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), boxed(4294967295.0), index), VectorIndexKind::kNumberNoIndex);
    // These values are not converted first: as numbers, true would be 1 and null 0, both valid
    // indices.
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), kTrueAtom, index), VectorIndexKind::kNotNumber);
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), kNullObjectAtom, index), VectorIndexKind::kNotNumber);
    EXPECT_EQ(VectorBaseObject::parseIndexName(&core(), kUndefinedAtom, index), VectorIndexKind::kNotNumber);
}

}  // namespace
}  // namespace vexcore::testing
