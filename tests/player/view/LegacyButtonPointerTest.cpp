// The pointer code over legacy buttons on a real player: the button tracking and the cursor read a
// button's "enabled", "trackAsMenu" and "useHandCursor" from the members scripts wrote on its own
// object, as they read them for clips.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/buttons/ButtonTracker.h"
#include "display/list/LegacyBooleanProperty.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/ScriptVariable.h"
#include "player/movie/buttons/LegacyButtonStates.h"
#include "player/view/MovieButtonHost.h"
#include "player/view/ScriptPointerStage.h"
#include "tests/player/legacy/LegacyButtonMovie.h"
#include "tests/player/legacy/LegacyClipFixture.h"

namespace lumio::testing {
namespace {

constexpr uint16_t kShownShape = 20;
constexpr uint16_t kButtonId = 30;
constexpr uint16_t kMenuButtonId = 31;

// The pointer stage's geometry is not asked here: the tests hand the tracker its targets.
class NoGeometry final : public PointerGeometry {
public:
    SObject* hitTest(int32_t, int32_t) override { return nullptr; }
    SObject* root() override { return nullptr; }
    MATRIX deviceMatrix() override { return MATRIX{}; }
    bool isOnDisplayList(SObject&) override { return true; }
};

class LegacyButtonPointerTest : public LegacyClipFixture {
protected:
    // A version-8 movie with the buttons "a" at depth 3 and "c" at depth 4, and "m", whose definition
    // tracks it as a menu, at depth 5.
    void SetUp() override {
        LegacyClipFixture::SetUp();
        loadButtons();
    }
    // A fresh player showing the movie, with a tracker over its button host.
    void loadButtons() {
        loadMovie(8, [](MovieBuilder& movie) {
            movie.defineShape(kShownShape);
            movie.tag(kDefineButton2Code, oneRecordButton(kButtonId, kShownShape));
            movie.tag(kDefineButton2Code, oneRecordButton(kMenuButtonId, kShownShape, true));
            movie.place(kButtonId, 3, "a").place(kButtonId, 4, "c").place(kMenuButtonId, 5, "m");
        });
        host_ = std::make_unique<MovieButtonHost>(*player_);
        tracker_ = std::make_unique<ButtonTracker>(*host_);
    }
    SObject& button(const char* childName) {
        SObject* found = childNamed(*rootTimeline().rootObject(), childName);
        EXPECT_NE(found, nullptr) << "no button " << childName;
        return found != nullptr ? *found : *clipNode();
    }
    // Writes the member on the button's own object, as a script's assignment does.
    void setMember(const char* childName, const char* member, ScriptAtom value) {
        ScriptObject* object = clipObjectOfNode(runtime(), button(childName));
        ASSERT_NE(object, nullptr);
        (void)object->setVariable(runtime().internName(member), value, 0);
    }
    int32_t state(const char* childName) { return buttonStateOf(button(childName)); }

    std::unique_ptr<MovieButtonHost> host_;
    std::unique_ptr<ButtonTracker> tracker_;
};

// A disabled button takes no roll-over and no press and shows its up state; enabled again, it does.
TEST_F(LegacyButtonPointerTest, ADisabledButtonGetsNoRollOverOrPress) {
    setMember("a", "enabled", ScriptAtom::boolean(false));
    EXPECT_FALSE(tracker_->update(&button("a"), false, 0)) << "no roll-over";
    EXPECT_FALSE(tracker_->update(&button("a"), true, 0)) << "no press";
    EXPECT_EQ(tracker_->tracked(0), nullptr);
    EXPECT_NE(state("a"), kButtonOver);

    setMember("a", "enabled", ScriptAtom::boolean(true));
    EXPECT_TRUE(tracker_->update(&button("a"), false, 0));
    EXPECT_EQ(state("a"), kButtonOver) << "a button with its own object still shows its states";
    EXPECT_TRUE(tracker_->update(&button("a"), true, 0));
    EXPECT_EQ(state("a"), kButtonDown);
}

// A press carried from one button to another: without trackAsMenu the first keeps it (out-down)
// and the second is entered only after the release; with it on both, the second takes the press and
// the release.
TEST_F(LegacyButtonPointerTest, TrackAsMenuCarriesAPressOntoAnotherButton) {
    const struct {
        bool menu;
        int32_t firstAfterMove, secondAfterMove, secondAfterRelease;
    } rows[] = {
        {false, kButtonOutDown, kButtonIdle, kButtonOver},  // entered only once the press ended
        {true, kButtonIdle, kButtonDown, kButtonOver},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.menu ? "tracked as menus" : "plain buttons");
        loadButtons();
        if (row.menu) {
            setMember("a", "trackAsMenu", ScriptAtom::boolean(true));
            setMember("c", "trackAsMenu", ScriptAtom::boolean(true));
        }
        (void)tracker_->update(&button("a"), false, 0);
        (void)tracker_->update(&button("a"), true, 0);
        ASSERT_EQ(state("a"), kButtonDown);
        (void)tracker_->update(&button("c"), true, 0);
        EXPECT_EQ(state("a"), row.firstAfterMove);
        EXPECT_EQ(state("c"), row.secondAfterMove);
        (void)tracker_->update(&button("c"), false, 0);
        EXPECT_EQ(state("c"), row.secondAfterRelease) << "released over the second button";
        EXPECT_EQ(state("a"), kButtonIdle);
    }
}

// Unset, trackAsMenu is the definition's flag; the member overrides it either way.
TEST_F(LegacyButtonPointerTest, TheDefinitionsMenuFlagIsTheDefault) {
    EXPECT_TRUE(host_->tracksAsMenu(button("m")));
    EXPECT_FALSE(host_->tracksAsMenu(button("a")));
    setMember("m", "trackAsMenu", ScriptAtom::boolean(false));
    setMember("a", "trackAsMenu", ScriptAtom::boolean(true));
    EXPECT_FALSE(host_->tracksAsMenu(button("m")));
    EXPECT_TRUE(host_->tracksAsMenu(button("a")));
}

// The cursor: a button asks for the hand unless its useHandCursor member is false; clips read the
// same member of their own object, and nodes without one the value their natives stored.
TEST_F(LegacyButtonPointerTest, UseHandCursorFalseGivesNoHand) {
    NoGeometry geometry;
    ScriptPointerStage stage(player_, geometry, host_.get());
    EXPECT_TRUE(stage.actsAsButton(button("a")));
    EXPECT_FALSE(stage.actsAsButton(*clipNode())) << "a plain clip is no button";
    EXPECT_TRUE(stage.useHandCursor(button("a"))) << "true by default";
    setMember("a", "useHandCursor", ScriptAtom::boolean(false));
    EXPECT_FALSE(stage.useHandCursor(button("a")));
    EXPECT_TRUE(stage.useHandCursor(button("c"))) << "each button its own";
    // A node without a legacy object answers by the value its natives stored, where a sprite's keep it.
    setLegacyBoolean(*clipNode(), LegacyBooleanProperty::UseHandCursor, false);
    EXPECT_FALSE(stage.useHandCursor(*clipNode()));
    setLegacyBoolean(*clipNode(), LegacyBooleanProperty::UseHandCursor, true);
    (void)runtime().legacyObjectOf(clipTimeline())->setVariable(runtime().internName("useHandCursor"),
                                                                ScriptAtom::boolean(false), 0);
    EXPECT_FALSE(stage.useHandCursor(*clipNode()));
}

// A flag written on the class prototype reaches buttons no script named, without making their object.
TEST_F(LegacyButtonPointerTest, ThePrototypesFlagReachesButtonsWithoutAnObject) {
    NoGeometry geometry;
    ScriptPointerStage stage(player_, geometry, host_.get());
    ASSERT_EQ(button("c").scriptObject(), nullptr);
    ScriptObject* global = runtime().getGlobalObject(true);
    ASSERT_NE(global, nullptr);
    // The global "Button" class, made here when this player's global object has none.
    if (global->findSlotExact(runtime().internName("Button")) == nullptr) {
        ScriptAtom classValue;
        classValue.makeObject(runtime().newPlainObject());
        ScriptAtom prototypeValue;
        prototypeValue.makeObject(runtime().newPlainObject());
        (void)classValue.objectValue()->setVariable(runtime().internName("prototype"), prototypeValue, 0);
        (void)global->setVariable(runtime().internName("Button"), classValue, 0);
    }
    ScriptObject* buttonClass = global->findSlotExact(runtime().internName("Button"))->value.objectValue();
    ScriptObject* prototype = buttonClass->findSlotExact(runtime().internName("prototype"))->value.objectValue();
    for (const char* member : {"useHandCursor", "enabled"})
        (void)prototype->setVariable(runtime().internName(member), ScriptAtom::boolean(false), 0);
    EXPECT_FALSE(stage.useHandCursor(button("c")));
    EXPECT_FALSE(host_->buttonEnabled(button("c")));
    EXPECT_EQ(button("c").scriptObject(), nullptr) << "the read made no object";
}

// The tracking and the cursor read the members without running script: a getter or a "__resolve" on the
// button's object is never called, and the defaults answer.
TEST_F(LegacyButtonPointerTest, TrackingAndTheCursorRunNoScript) {
    static int calls = 0;
    calls = 0;
    ScriptObject* counter = runtime().newPlainObject();
    counter->setNativeDispatcher(+[](NativeCallRecord*) { ++calls; });
    ScriptAtom counting;
    counting.makeObject(counter);
    ScriptObject* object = clipObjectOfNode(runtime(), button("a"));
    ASSERT_NE(object, nullptr);
    for (const char* member : {"enabled", "useHandCursor", "trackAsMenu"})
        ASSERT_TRUE(object->addProperty(runtime().internName(member), counting, ScriptAtom::null(), 0));
    (void)object->setVariable(runtime().internName("__resolve"), counting, 0);
    NoGeometry geometry;
    ScriptPointerStage stage(player_, geometry, host_.get());
    EXPECT_TRUE(tracker_->update(&button("a"), false, 0)) << "enabled by default";
    EXPECT_TRUE(stage.useHandCursor(button("a")));
    EXPECT_FALSE(host_->tracksAsMenu(button("a")));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace lumio::testing
