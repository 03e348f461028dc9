/*
 * Pins down the answers of the default content queries and shows how overriding the compatibility
 * flags alone changes them.
 */
#include <gtest/gtest.h>

#include "base/geom/ContentQueries.h"
#include "base/geom/Matrix3DMath.h"

namespace lumio {
namespace {

TEST(ContentQueriesTest, DefaultsAnswerAsContentWithoutAPlayer) {
    // A null query is allowed and counts as older content, just like the default version.
    EXPECT_FALSE(isLmv8OrLater(nullptr));
    const ContentVersionQuery defaultVersion;
    EXPECT_FALSE(isLmv8OrLater(&defaultVersion));
    const ContentCompatibility current;
    EXPECT_TRUE(current.has(ContentCompatibility::kCurrentDeterminant));
    EXPECT_TRUE(current.has(ContentCompatibility::kNormalizeRotationAxis));
    // Marks the edge of the default: this number is covered, the next one is not.
    EXPECT_TRUE(current.hasFix(3109405));
    EXPECT_FALSE(current.hasFix(3109406));

    class OldContent : public ContentCompatibility {
    public:
        // These flags select the earlier determinant formula and lose fix 3109405, yet leave axis
        // normalization on.
        [[nodiscard]] uint32_t compatibilityFlags() const override { return 0x20; }
    };
    const OldContent old;
    EXPECT_FALSE(old.has(ContentCompatibility::kCurrentDeterminant));
    EXPECT_EQ(determinantFormulaFor(old), DeterminantFormula::Earlier);
    EXPECT_EQ(determinantFormulaFor(current), DeterminantFormula::Current);
    EXPECT_TRUE(old.has(ContentCompatibility::kNormalizeRotationAxis));
    EXPECT_FALSE(old.hasFix(3109405));
}

}  // namespace
}  // namespace lumio
