// Buttons and an edit text composed by lmvc from a manifest, read back by the engine's dictionary,
// button record reader and state planning.

#include <gtest/gtest.h>

#include <vector>

#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/buttons/ButtonRecords.h"
#include "display/buttons/ButtonTracker.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "display/hit/PointerHitTest.h"
#include "display/list/ChildList.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "display/walk/ClipContext.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/movie/buttons/ButtonStateChange.h"
#include "player/movie/buttons/LegacyButtonStates.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

class ButtonFixtureTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test reads a
    // dictionary that was filled from a movie the player reported failures on.
    void SetUp() override {
        pushInChunks(movie_, readFileBytes(MOVIE_BUTTONS), 4096);
        (void)defineCharacters(movie_);
        ASSERT_TRUE(host_.failures.empty());
    }
    // Looks the id up in the dictionary that SetUp filled and hands back the player's own record,
    // so the reference is good only while movie_ lives. The tests use 10 and 11 for the buttons
    // and 12 for the edit text.
    const CharacterRecord& character(uint16_t id) {
        const CharacterRecord* record = movie_.dictionary().find(id);
        EXPECT_NE(record, nullptr) << id;
        return *record;
    }
    // Must stay declared before movie_, which is constructed with a reference to it; members are
    // destroyed in reverse order, so the host also outlives the player.
    RecordingMovieHost host_;
    ScriptPlayer movie_{host_, "buttons.lmv"};
};

// Reads at content version 10 until next() returns false. That result covers both the end byte and
// damaged data, so failed() is checked afterwards to tell a complete list from a truncated one.
std::vector<ButtonRecord> allRecords(const CharacterRecord& button) {
    ButtonRecordReader reader(button, 10);
    std::vector<ButtonRecord> records;
    ButtonRecord record;
    while (reader.next(record)) records.push_back(record);
    EXPECT_FALSE(reader.failed());
    return records;
}

TEST_F(ButtonFixtureTest, SecondFormRecordsCarryTheirTransformsAndBlendModes) {
    const CharacterRecord& button = character(10);
    EXPECT_EQ(button.kind, CharacterKind::Button);
    EXPECT_EQ(button.tagCode, static_cast<uint16_t>(TagCode::DefineButton2));
    EXPECT_EQ(button.button.flags, 1) << "tracks as a menu";
    const std::vector<ButtonRecord> records = allRecords(button);
    ASSERT_EQ(records.size(), 5u);
    // One record can serve several states. This one is shown for over and for down, which is why
    // the state plans below keep depth 12 in place when going from 2 to 3.
    EXPECT_EQ(records[1].flags, kButtonStateOver | kButtonStateDown);
    EXPECT_EQ(records[1].matrix.tx, 100);
    EXPECT_EQ(records[1].matrix.ty, 120);
    // Multiply terms are 8.8 fixed point with 256 as one, so 128 halves the green; add terms are
    // plain channel offsets.
    EXPECT_EQ(records[1].colorTransform.channels.green.multiply, 128);
    EXPECT_EQ(records[1].colorTransform.channels.blue.add, 10);
    EXPECT_EQ(records[2].blendMode, 3);
    EXPECT_EQ(records[3].flags, kButtonStateHitTest);
}

// Plans four state changes with the button at depth 10, so each expected depth is 10 plus the
// record's own. The button's own record sits at depth 5. It is left out of the placed depths on
// entering state 2, yet 15 is still listed for removal on leaving it.
TEST_F(ButtonFixtureTest, StatesShowTheirRecordsButNeverTheButtonItself) {
    const CharacterRecord& button = character(10);
    const auto exists = [this](uint16_t id) { return movie_.dictionary().find(id) != nullptr; };
    struct Case {
        int32_t from, to;
        std::vector<int32_t> removed, placed;
    };
    // From 2 to 3, depth 12 appears in neither list because its record belongs to both states;
    // going back to 1 removes it together with 13.
    const Case cases[] = {{0, 1, {}, {11}}, {1, 2, {11}, {12}}, {2, 3, {15}, {13}}, {3, 1, {12, 13}, {11}}};
    for (const Case& c : cases) {
        const ButtonStateChange change = planButtonStateChange(button, 10, 10, c.from, c.to, exists);
        EXPECT_FALSE(change.damaged);
        EXPECT_EQ(change.removeDepths, c.removed) << c.from << " to " << c.to;
        std::vector<int32_t> placed;
        for (const auto& p : change.place) placed.push_back(p.depth);
        EXPECT_EQ(placed, c.placed) << c.from << " to " << c.to;
    }
}

// Walks the raw bytes by hand instead of going through the engine's action queue. The reads depend
// on each other's positions, so their order is the layout being checked.
TEST_F(ButtonFixtureTest, ConditionActionsAndSoundsFollowTheRecords) {
    const CharacterRecord& button = character(10);
    LmvReader reader;
    reader.attach(button.span.data, 0, static_cast<int32_t>(button.span.length));
    const uint16_t offset = reader.readU16();
    ASSERT_GT(offset, 0);
    // The offset is counted from the start of its own field. The span begins with that field, so
    // the value serves directly as a reader position.
    reader.setPosition(offset);
    // The size covers the whole condition record: two bytes of size, two of condition and one byte
    // of code make 5. A size of 0 marks the last record.
    EXPECT_EQ(reader.readU16(), 5);
    EXPECT_EQ(reader.readU16(), 0x0004);
    EXPECT_EQ(reader.readU8(), 0);
    EXPECT_EQ(reader.readU16(), 0) << "the last record";
    // The low nine bits hold the transitions, here bits 3 and 6, which are the release and the
    // release outside logged as 3 and 6 in the tracking test. The key code sits above them, so 13
    // is shifted by nine.
    EXPECT_EQ(reader.readU16(), 0x0048 | (13 << 9));
    ASSERT_FALSE(button.button.soundTable.empty());
    LmvReader sounds;
    sounds.attach(button.button.soundTable.data, 0, static_cast<int32_t>(button.button.soundTable.length));
    // The table has four slots in a row. A slot with sound id 0 ends there, while a real id is
    // followed by its sound info, so the first and third slots take two bytes each.
    EXPECT_EQ(sounds.readU16(), 0);
    EXPECT_EQ(sounds.readU16(), 4);
    EXPECT_EQ(sounds.readU8(), 0);
    EXPECT_EQ(sounds.readU16(), 0);
    EXPECT_EQ(sounds.readU16(), 4);
    // Flag 0x04 says a 16-bit loop count follows, here 2. The second slot's flags were 0, so
    // nothing came after them.
    EXPECT_EQ(sounds.readU8(), 0x04);
    EXPECT_EQ(sounds.readU16(), 2);
    EXPECT_FALSE(sounds.failed());
}

// This tag's records hold no colour transform. Each takes the next one from separate data, so the
// first gets the red add of 20 and the second the red multiply of 0.
TEST_F(ButtonFixtureTest, FirstFormRecordsTakeTheCxformDataInTurn) {
    const CharacterRecord& button = character(11);
    EXPECT_EQ(button.tagCode, static_cast<uint16_t>(TagCode::DefineButton));
    const std::vector<ButtonRecord> records = allRecords(button);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].colorTransform.channels.red.add, 20);
    EXPECT_EQ(records[1].colorTransform.channels.red.multiply, 0);
}

TEST_F(ButtonFixtureTest, EditTextFieldsAreWrittenAsTheirFlagsSay) {
    const CharacterRecord& field = character(12);
    EXPECT_EQ(field.kind, CharacterKind::EditText);
    // In twips, at 20 to the pixel, this is a field of 120 by 20 pixels.
    EXPECT_EQ(field.bounds, (SRECT{0, 2400, 0, 400}));
    LmvReader reader;
    // The span starts at the flags word, as the bounds were already parsed into the record. Every
    // optional field that follows is present only because its flag is set, so one wrong flag would
    // shift all later reads.
    reader.attach(field.span.data, 0, static_cast<int32_t>(field.span.length));
    // has text, max length, colour and font; HTML, was static, no select and layout.
    EXPECT_EQ(reader.readU16(), 0x3687);
    // The font id comes with its height, 240 twips or 12 pixels, and both precede the colour.
    EXPECT_EQ(reader.readU16(), 1);
    EXPECT_EQ(reader.readU16(), 240);
    EXPECT_EQ(reader.readRGBA(true), 0xFF112233u);
    EXPECT_EQ(reader.readU16(), 40) << "max length";
    EXPECT_EQ(reader.readU8(), 2) << "centred";
    EXPECT_EQ(reader.readU16(), 40) << "left margin in twips";
    EXPECT_EQ(reader.readU16(), 0);
    EXPECT_EQ(reader.readU16(), 0);
    EXPECT_EQ(reader.readS16(), -20) << "leading";
    EXPECT_STREQ(reader.readString(), "v");
    EXPECT_STREQ(reader.readString(), "hello");
    EXPECT_FALSE(reader.failed());
}

// The stage's side of pointer tracking over one legacy button: states are shown on the tree, and
// every transition is logged with the children the button shows after it.
class ButtonStageDouble : public ButtonTrackingHost {
public:
    explicit ButtonStageDouble(ScriptPlayer& movie) : movie_(movie) {}
    bool canTrack() override { return true; }
    bool buttonEnabled(SObject&) override { return true; }
    // Answers false although button 10's own flags say it tracks as a menu, so the drag out and
    // the release outside are tested with ordinary push button tracking.
    bool tracksAsMenu(SObject&) override { return false; }
    int32_t contentVersion() override { return 10; }
    // Shows the state from button 10's records whatever node is passed, so this double fits one
    // button only. The placing callback uses the parent's own host.
    void setButtonState(SObject& node, int32_t state) override {
        const auto lookUp = [this](uint16_t id) -> const CharacterRecord* { return movie_.dictionary().find(id); };
        const auto place = [](SObject& parent, const PlacementRecord& record) {
            return Placement::placeObject(&parent, record, parent.host());
        };
        EXPECT_TRUE(showLegacyButtonState(node, *movie_.dictionary().find(10), 10, state, lookUp, place));
    }
    // Logs the transition number, the button's state and the depths of its children. As the
    // children are read at this moment, the log also proves that the new state was shown before
    // the transition ran.
    void runButtonTransition(SObject& node, ButtonTransition t) override {
        std::string shown;
        for (SObject* c = node.firstChild(); c != nullptr; c = c->nextSibling()) shown += " " + std::to_string(c->depth);
        log.push_back(std::to_string(static_cast<int>(t)) + ":" + std::to_string(buttonStateOf(node)) + shown);
    }
    std::vector<std::string> log;

private:
    ScriptPlayer& movie_;
};

TEST_F(ButtonFixtureTest, PointerTrackingShowsEachStateOnTheTreeInTransitionOrder) {
    TreeTestHost tree;
    SObject* button = tree.node("button", false);
    // Child depths are built on this value, so it has to be set before the first state is shown.
    button->depth = 10;
    ButtonStageDouble stage(movie_);
    ButtonTracker tracker(stage);
    // Over, press, release, drag out, release outside.
    tracker.update(button, false, 0);
    tracker.update(button, true, 0);
    tracker.update(button, false, 0);
    tracker.update(button, true, 0);
    // A null target means the pointer is over no button. The held press is remembered, so the
    // button goes to state 4, which shows the over records again, and 13 is removed.
    tracker.update(nullptr, true, 0);
    tracker.update(nullptr, false, 0);
    // The button's depth 10 plus its records' depths: up shows 11, over 12 (and the button's own
    // record, never placed), down 12 and 13.
    const std::vector<std::string> expected{"0:2 12", "2:3 12 13", "3:2 12", "2:3 12 13", "4:4 12", "6:1 11"};
    EXPECT_EQ(stage.log, expected);
}

TEST_F(ButtonFixtureTest, TheHitStateIsBuiltOnceTakesThePointerAndGoesWithTheButton) {
    // Button 10's one hit record shows the 40 by 30 pixel shape 1 at depth 4.
    TreeTestHost tree;
    SObject* root = tree.node("root", false);
    root->set(SObjectFlag::Visible);
    SObject* button = tree.node("button", false);
    button->setCharacter(&character(10), static_cast<int32_t>(CharacterKind::Button));
    button->set(SObjectFlag::Visible);
    ChildList::insertByDepth(*root, *button);
    // Counts calls to the placing callback, first to show that one record is placed and later that
    // hit testing places no more.
    int placed = 0;
    buildLegacyButtonHitState(*button, [&](SObject& parent, const PlacementRecord& record) {
        ++placed;
        return Placement::placeObject(&parent, record, tree);
    });
    SObject* state = button->buttonHitState();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->firstChild(), nullptr);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(state->firstChild()->depth, 4);
    EXPECT_EQ(state->firstChild()->nextSibling(), nullptr);
    EXPECT_EQ(state->parent(), nullptr) << "the state stays off the tree";
    // Each hit test reads the kept state: nothing is placed or allocated on the heap for it.
    MovieNodeContent content;
    // Measured after the hit state and the content object exist, so what the walks themselves
    // allocate is all that could change it.
    const std::size_t heapBefore = tree.gc().bytesInUse();
    struct Case {
        const char* what;
        int32_t tx;
        SPOINT point;
        bool hit;
    };
    // The shape measures 800 by 600 twips. With the button moved by 2000 it spans x from 2000 to
    // 2800, so 2400 hits and 400 no longer does.
    const Case cases[] = {
        {"inside", 0, {400, 300}, true},
        {"beside", 0, {900, 300}, false},
        {"moved away by the button's matrix", 2000, {400, 300}, false},
        {"moved under the point", 2000, {2400, 300}, true},
    };
    for (const Case& c : cases) {
        // Just the button's matrix changes between cases. The hit state is not rebuilt, so the
        // walk has to apply this matrix to the state although it hangs off the tree.
        button->matrix.tx = c.tx;
        const ClipContext base;
        PointerHitTest walk(content, *root, base);
        SObject* slot = nullptr;
        walk.hitTest(*root, slot, base, c.point, nullptr, false);
        // The hit is reported as the button itself, not as the shape inside its hit state.
        EXPECT_EQ(slot, c.hit ? button : nullptr) << c.what;
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(tree.gc().bytesInUse(), heapBefore);
    (void)Placement::removePlacedObject(*button);
    // The state has no parent, so removing the tree's children would not reach it; the button has
    // to tear it down. This comes last because the cases above still need the state.
    EXPECT_TRUE(state->finalized()) << "torn down with the button";
}

}  // namespace
}  // namespace lumio::testing
