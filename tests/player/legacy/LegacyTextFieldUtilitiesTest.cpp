#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/geom/MATRIX.h"
#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "player/legacy/natives/LegacyTextFieldUtilities.h"
#include "tests/player/legacy/LegacyStageFixture.h"

namespace lumio::testing {
namespace {

// A player whose nodes show text fields with the style sheets of a table, and that records the
// fields it formats again.
class StyledFieldsRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;

    ScriptObject* textFieldStyleSheet(SObject& node) override {
        // A node without an entry answers null and so matches no sheet under test.
        const auto found = sheets.find(&node);
        return found != sheets.end() ? found->second : nullptr;
    }
    // Logs the node before a possible removal, so the removal strikes in the middle of the
    // caller's walk over the siblings.
    void reformatTextField(SObject& node) override {
        reformatted.push_back(&node);
        if (&node == removedWhenFormatted) ChildList::removeChild(node, false);
    }

    std::map<const SObject*, ScriptObject*> sheets;
    SObject* removedWhenFormatted = nullptr;
    std::vector<const SObject*> reformatted;
};

class LegacyTextFieldUtilitiesTest : public LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        // The base SetUp has to run first: the new runtime is built from the player of the one it
        // replaces.
        runtime_ = std::make_unique<StyledFieldsRuntime>(runtime_->player());
        services_->timelineEnds = &stageRuntime();
        stageRuntime().stage = stage_;
        (void)loadLevel(0, clipsMovie(8));
    }
    // The downcast holds only because SetUp put a StyledFieldsRuntime into runtime_.
    StyledFieldsRuntime& fields() { return static_cast<StyledFieldsRuntime&>(*runtime_); }
    SObject* node(const std::string& path) { return clip(path)->rootObject(); }
};

TEST_F(LegacyTextFieldUtilitiesTest, RefreshesTheSheetsUsersChildrenFirst) {
    ScriptObject* sheet = newObject();
    ScriptObject* other = newObject();
    // Level 0's movie, its clip a and a's clip b (three levels below the stage) use the sheet; c
    // uses another one.
    for (const char* path : {"0", "0.a", "0.a.b"}) fields().sheets[node(path)] = sheet;
    fields().sheets[node("0.c")] = other;
    // Cleared up front, so a Dirty flag seen later comes from the refresh and not from loading.
    for (const char* path : {"0", "0.a", "0.a.b", "0.c"}) node(path)->clear(SObjectFlag::Dirty);
    refreshStyleSheetUsers(runtime(), *stage_, *sheet);
    EXPECT_EQ(fields().reformatted, (std::vector<const SObject*>{node("0.a.b"), node("0.a"), node("0")}));
    for (const char* path : {"0", "0.a", "0.a.b"}) EXPECT_TRUE(node(path)->has(SObjectFlag::Dirty)) << path;
    EXPECT_FALSE(node("0.c")->has(SObjectFlag::Dirty)) << "a field of another sheet stays as it is";
    // A subtree alone: only its users.
    fields().reformatted.clear();
    // The starting node counts as part of its subtree, while its ancestors 0.a and 0 stay out
    // although they use the sheet.
    refreshStyleSheetUsers(runtime(), *node("0.a.b"), *sheet);
    EXPECT_EQ(fields().reformatted, (std::vector<const SObject*>{node("0.a.b")}));
}

TEST_F(LegacyTextFieldUtilitiesTest, AFieldRemovedWhileFormattedLeavesItsSiblingsRefreshed) {
    ScriptObject* sheet = newObject();
    for (const char* path : {"0", "0.a", "0.c"}) fields().sheets[node(path)] = sheet;
    // The nodes are looked up before the refresh, because a is no longer in the list afterwards.
    SObject* a = node("0.a");
    SObject* c = node("0.c");
    SObject* level = node("0");
    fields().removedWhenFormatted = a;
    refreshStyleSheetUsers(runtime(), *stage_, *sheet);
    EXPECT_EQ(fields().reformatted, (std::vector<const SObject*>{a, c, level}));
}

// Twenty twips make a pixel, and only the length along x counts: 200 twips are 10 pixels, doubled
// to 20 by an x scale of 2. With shrinkFloat, 30 twips are 1.5 pixels, times 0.25 gives 0.375, and
// the y scale of 3 has no effect. Rotation keeps the length, and -200 answers a positive 10.
TEST_F(LegacyTextFieldUtilitiesTest, ScaledTextLengths) {
    MATRIX scaleFixed;
    // Fixed-point values carry 16 fraction bits, so 2 << 16 is a scale of 2.0.
    scaleFixed.setScale(2 << 16, 1 << 16);
    MATRIX rotateFixed;
    rotateFixed.setRotation(90 << 16);
    MATRIX scaleFloat;
    scaleFloat.setScaleFloat(2, 1);
    MATRIX rotateFloat;
    rotateFloat.setRotationFloat(90);
    MATRIX shrinkFloat;
    shrinkFloat.setScaleFloat(0.25f, 3);
    struct Case {
        int32_t version;
        const MATRIX* matrix;
        int32_t twips;
        double pixels;
    };
    const Case cases[] = {
        {8, &scaleFloat, 200, 20.0},  {8, &rotateFloat, 200, 10.0}, {8, &scaleFixed, 200, 20.0},
        {8, nullptr, -200, 10.0},     {10, &shrinkFloat, 30, 0.375}, {7, &scaleFixed, 200, 20.0},
        {7, &rotateFixed, 200, 10.0}, {7, &scaleFloat, 200, 20.0},  {7, nullptr, 200, 10.0},
        {7, nullptr, -200, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(scaledTextLength(c.version, c.matrix, c.twips), c.pixels, 1e-6)
            << "version " << c.version << ", " << c.twips << " twips";
    }
}

}  // namespace
}  // namespace lumio::testing
