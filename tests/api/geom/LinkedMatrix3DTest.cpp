/*
 * Checks how a matrix that holds its translation in pixels exchanges values with an owner that
 * stores it in twips, 20 to the pixel. Assigning raw data or calling changed() pushes to the
 * linked owner, pull() reads back from it, and unlink() pulls once more before letting go. The
 * fake owner counts notifications, which tells a push from a mere change of values, and hands out
 * null once has3D is false.
 */
#include <array>

#include <gtest/gtest.h>

#include "api/geom/LinkedMatrix3D.h"
#include "tests/api/geom/FakeMatrix3DOwner.h"

namespace lumio {
namespace {

Matrix3DValues valuesOf(const LinkedMatrix3D& matrix) { return testing::copyOfValues(matrix.values()); }

// Narrows to float without scaling, so translation slots 12 to 14 keep the numbers of the raw
// data.
Matrix3DValues asFloats(const std::array<double, 16>& values) {
    Matrix3DValues floats;
    matrix3DFromDoubles(floats, values);
    return floats;
}

TEST(LinkedMatrix3DTest, UnlinkedChangesGoNowhere) {
    LinkedMatrix3D matrix;
    Matrix3DValues identity;
    matrix3DSetDiagonal(identity, 1.0f);
    EXPECT_EQ(valuesOf(matrix), identity);
    // Without a link, raw data that cannot be inverted is accepted; element 4 reading 1 instead of
    // the identity's 0 shows that it was stored.
    ASSERT_TRUE(matrix.assignRawData(testing::kSingularRawData));
    matrix.changed();
    EXPECT_EQ(matrix.owner(), nullptr);
    EXPECT_EQ(matrix.values()[4], 1.0f);
}

TEST(LinkedMatrix3DTest, PushScalesTheTranslationToTwips) {
    testing::FakeMatrix3DOwner owner;
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    ASSERT_TRUE(matrix.assignRawData(testing::kTranslatedRawData));
    Matrix3DValues expected = asFloats(testing::kTranslatedRawData);
    expected[12] = 200.0f;
    expected[13] = 400.0f;
    expected[14] = 600.0f;
    EXPECT_EQ(owner.matrix, expected);
    EXPECT_EQ(owner.changes, 1);
    // The matrix itself keeps pixels.
    EXPECT_EQ(matrix.values()[12], 10.0f);
}

TEST(LinkedMatrix3DTest, PullScalesTheTranslationToPixelsAndUnlinkPullsFirst) {
    testing::FakeMatrix3DOwner owner;
    owner.matrix = asFloats(testing::kTranslatedRawData);
    owner.matrix[12] = 100.0f;  // 5 pixels
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    matrix.pull();
    EXPECT_EQ(matrix.values()[12], 5.0f);
    EXPECT_EQ(matrix.values()[13], 1.0f);
    EXPECT_EQ(matrix.values()[5], 2.0f);
    EXPECT_EQ(owner.changes, 0);

    // The last pull left 5 pixels, so reading 2 (40 / 20) afterwards proves that unlink() fetched
    // the owner's values again.
    owner.matrix[12] = 40.0f;
    matrix.unlink();
    EXPECT_EQ(matrix.owner(), nullptr);
    EXPECT_EQ(matrix.values()[12], 2.0f);
    matrix.changed();
    EXPECT_EQ(owner.matrix[12], 40.0f);
}

TEST(LinkedMatrix3DTest, PushToAnOwnerWithout3DDataDropsTheLink) {
    testing::FakeMatrix3DOwner owner;
    owner.has3D = false;
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    matrix.changed();
    EXPECT_EQ(matrix.owner(), nullptr);
    EXPECT_EQ(owner.changes, 0);
    // A pull from such an owner keeps the values.
    matrix.link(&owner);
    // The assignment succeeds although the owner has no 3D matrix to receive it. Linking again
    // gives pull() an owner to ask, and the 10 pixels survive.
    ASSERT_TRUE(matrix.assignRawData(testing::kTranslatedRawData));
    owner.has3D = false;
    matrix.link(&owner);
    matrix.pull();
    EXPECT_EQ(matrix.values()[12], 10.0f);
}

TEST(LinkedMatrix3DTest, LinkedSingularRawDataIsRefusedAndRestored) {
    testing::FakeMatrix3DOwner owner;
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    ASSERT_TRUE(matrix.assignRawData(testing::kTranslatedRawData));
    const Matrix3DValues before = valuesOf(matrix);
    const Matrix3DValues pushed = owner.matrix;
    EXPECT_FALSE(matrix.assignRawData(testing::kSingularRawData));
    EXPECT_EQ(valuesOf(matrix), before);
    EXPECT_EQ(owner.matrix, pushed);
    // Still 1 from the first assignment: a refused one sends no notification.
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(matrix.owner(), &owner);
}

TEST(LinkedMatrix3DTest, RelinkingReplacesTheOwner) {
    testing::FakeMatrix3DOwner first;
    testing::FakeMatrix3DOwner second;
    LinkedMatrix3D matrix;
    matrix.link(&first);
    matrix.link(&second);
    ASSERT_TRUE(matrix.assignRawData(testing::kTranslatedRawData));
    EXPECT_EQ(first.changes, 0);
    EXPECT_EQ(second.changes, 1);
    EXPECT_EQ(second.matrix[13], 400.0f);
}

}  // namespace
}  // namespace lumio
