// The built-in properties of a legacy button's own object, on a player that applies them to the node.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyVariables.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "tests/player/legacy/LegacyButtonMovie.h"
#include "tests/player/legacy/LegacyClipFixture.h"

namespace lumio::testing {
namespace {

constexpr uint16_t kShownShape = 20;
constexpr uint16_t kButtonId = 30;

class LegacyButtonPropertiesTest : public LegacyClipFixture {
protected:
    // A version-8 movie placing the button "b" at depth 3 beside the fixture's clip.
    void SetUp() override {
        LegacyClipFixture::SetUp();
        loadMovie(8, [](MovieBuilder& movie) {
            movie.defineShape(kShownShape);
            movie.tag(kDefineButton2Code, oneRecordButton(kButtonId, kShownShape)).place(kButtonId, 3, "b");
        });
        button_ = clipObjectOfNode(runtime(), *buttonNode());
        ASSERT_NE(button_, nullptr);
    }
    // The root's child of that name, null when gone.
    SObject* nodeNamed(const char* childName) { return childNamed(*rootTimeline().rootObject(), childName); }
    SObject* buttonNode() { return nodeNamed("b") != nullptr ? nodeNamed("b") : nodeNamed("renamed"); }
    // A member of the button's object as shown, "<none>" when the lookup finds nothing.
    std::string member(const char* property) {
        RCScriptAtom value;
        if (!getMemberCaseSensitive(runtime(), *button_, runtime().internName(property), value, 0, nullptr))
            return "<none>";
        return shown(value);
    }
    ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }

    ScriptObject* button_ = nullptr;
};

// Written through the clips' property table and read back by name; the node takes the values.
TEST_F(LegacyButtonPropertiesTest, AButtonsOwnObjectTakesAndAnswersTheBuiltInProperties) {
    const struct {
        const char* property;
        ScriptAtom written;
        const char* read;
    } cases[] = {
        {"_x", number(12.5), "12.5"},     {"_y", text("-4"), "-4"},
        {"_alpha", number(50), "50"},     {"_xscale", number(200), "200"},
        {"_rotation", number(90), "90"}, {"_visible", ScriptAtom::boolean(false), "false"},
        {"_name", text("renamed"), "'renamed'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        runtime().setClipProperty(*button_, runtime().builtinPropertyIndex(runtime().internName(c.property)),
                                  c.written);
        EXPECT_EQ(member(c.property), c.read);
    }
    SObject* node = nodeNamed("renamed");
    ASSERT_NE(node, nullptr) << "the node took the name";
    EXPECT_FALSE(node->has(SObjectFlag::Visible));
    EXPECT_EQ(node->auxiliary().colorTransform.channels.alpha.multiply, 128);
    EXPECT_EQ(button_->findVariable("_x"), nullptr) << "properties are no slots";
}

// Frames belong to clips; the name, path and parent are the button's own.
TEST_F(LegacyButtonPropertiesTest, AButtonHasNoFramesButANamePathAndParent) {
    for (const char* property : {"_currentframe", "_totalframes", "_framesloaded", "_droptarget"}) {
        EXPECT_EQ(member(property), "undefined") << property;
    }
    EXPECT_EQ(member("_target"), "'/b'");
    EXPECT_EQ(member("_name"), "'b'");
    RCScriptAtom parent;
    ASSERT_TRUE(getMemberCaseSensitive(runtime(), *button_, runtime().internName("_parent"), parent, 0, nullptr));
    EXPECT_EQ(parent.unwrapped().toScriptThread(), &rootTimeline());
}

// A variable path naming the button writes its property, not a slot; a button gone from the stage
// leaves its object answering none.
TEST_F(LegacyButtonPropertiesTest, PathsWriteTheButtonsPropertiesWhileItStands) {
    setVariable(runtime(), &rootTimeline(), runtime().internName("b._x"), number(3));
    EXPECT_EQ(member("_x"), "3");
    EXPECT_EQ(button_->findVariable("_x"), nullptr);
    EXPECT_EQ(buttonNode()->matrix.tx, 60) << "3 pixels in twips";

    (void)Placement::removeObjectAtDepth(*rootTimeline().rootObject(), 3);
    EXPECT_EQ(member("_x"), "<none>");
}

}  // namespace
}  // namespace lumio::testing
