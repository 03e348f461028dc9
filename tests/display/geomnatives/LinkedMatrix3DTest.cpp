/*
 * Checks how a LinkedMatrix3D and its linked owner keep their values in step. Pushing, through
 * assignRawData or changed, writes the matrix into the owner and notifies it; pull and unlink read
 * the owner's values back. The matrix holds its translation in pixels and the owner in twips, 20
 * to a pixel, so elements 12 to 14 are scaled on each crossing. A fake owner records what it was
 * sent and can act as one without 3D data.
 */
#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "display/geomnatives/LinkedMatrix3D.h"

namespace lumio {
namespace {

// A display object's side of the link: its 3D matrix (in twips), whether it still has one, and the
// change notifications it received.
class FakeOwner final : public Matrix3DOwner {
public:
    // Hands out the address of matrix itself, so a push lands in that field and a test can read it
    // there; null stands for an owner without 3D data.
    Matrix3DValues* ownerMatrix3D() override { return has3D ? &matrix : nullptr; }
    void ownerMatrix3DChanged() override { ++changes; }

    Matrix3DValues matrix{};
    bool has3D = true;
    int changes = 0;
};

constexpr std::array<double, 16> kTranslated = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1};
// Two equal rows: determinant 0.
constexpr std::array<double, 16> kSingular = {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix3DValues valuesOf(const LinkedMatrix3D& matrix) {
    Matrix3DValues values;
    std::copy(matrix.values().begin(), matrix.values().end(), values.begin());
    return values;
}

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
    // These values are refused while an owner is linked; with none they are stored, which element
    // 4 shows below: 1 here, 0 in the identity.
    ASSERT_TRUE(matrix.assignRawData(kSingular));
    matrix.changed();
    EXPECT_EQ(matrix.owner(), nullptr);
    EXPECT_EQ(matrix.values()[4], 1.0f);
}

TEST(LinkedMatrix3DTest, PushScalesTheTranslationToTwips) {
    FakeOwner owner;
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    ASSERT_TRUE(matrix.assignRawData(kTranslated));
    Matrix3DValues expected = asFloats(kTranslated);
    expected[12] = 200.0f;
    expected[13] = 400.0f;
    expected[14] = 600.0f;
    EXPECT_EQ(owner.matrix, expected);
    EXPECT_EQ(owner.changes, 1);
    // The matrix itself keeps pixels.
    EXPECT_EQ(matrix.values()[12], 10.0f);
}

TEST(LinkedMatrix3DTest, PullScalesTheTranslationToPixelsAndUnlinkPullsFirst) {
    FakeOwner owner;
    owner.matrix = asFloats(kTranslated);
    owner.matrix[12] = 100.0f;  // 5 pixels
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    matrix.pull();
    EXPECT_EQ(matrix.values()[12], 5.0f);
    EXPECT_EQ(matrix.values()[13], 1.0f);
    EXPECT_EQ(matrix.values()[5], 2.0f);
    EXPECT_EQ(owner.changes, 0);

    // Changed after the last pull, so the 2 pixels read below (40 / 20) can only come from unlink
    // pulling once more.
    owner.matrix[12] = 40.0f;
    matrix.unlink();
    EXPECT_EQ(matrix.owner(), nullptr);
    EXPECT_EQ(matrix.values()[12], 2.0f);
    matrix.changed();
    EXPECT_EQ(owner.matrix[12], 40.0f);
}

TEST(LinkedMatrix3DTest, PushToAnOwnerWithout3DDataDropsTheLink) {
    FakeOwner owner;
    owner.has3D = false;
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    matrix.changed();
    EXPECT_EQ(matrix.owner(), nullptr);
    EXPECT_EQ(owner.changes, 0);
    // A pull from such an owner keeps the values.
    matrix.link(&owner);
    ASSERT_TRUE(matrix.assignRawData(kTranslated));
    owner.has3D = false;
    // The assignment above pushed to an owner without 3D data, which drops the link, so it has to
    // be made again before the pull.
    matrix.link(&owner);
    matrix.pull();
    EXPECT_EQ(matrix.values()[12], 10.0f);
}

TEST(LinkedMatrix3DTest, LinkedSingularRawDataIsRefusedAndRestored) {
    FakeOwner owner;
    LinkedMatrix3D matrix;
    matrix.link(&owner);
    ASSERT_TRUE(matrix.assignRawData(kTranslated));
    const Matrix3DValues before = valuesOf(matrix);
    const Matrix3DValues pushed = owner.matrix;
    EXPECT_FALSE(matrix.assignRawData(kSingular));
    EXPECT_EQ(valuesOf(matrix), before);
    EXPECT_EQ(owner.matrix, pushed);
    // Still the one notification from the accepted assignment: the refused one sends none.
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(matrix.owner(), &owner);
}

TEST(LinkedMatrix3DTest, RelinkingReplacesTheOwner) {
    FakeOwner first;
    FakeOwner second;
    LinkedMatrix3D matrix;
    matrix.link(&first);
    matrix.link(&second);
    ASSERT_TRUE(matrix.assignRawData(kTranslated));
    EXPECT_EQ(first.changes, 0);
    EXPECT_EQ(second.changes, 1);
    EXPECT_EQ(second.matrix[13], 400.0f);
}

}  // namespace
}  // namespace lumio
