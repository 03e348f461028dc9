/*
 * Builds small button tags byte by byte and checks how the engine reads their records, plans a
 * change of state and queues actions for a transition. The helpers assemble a body and wrap it in
 * a CharacterRecord whose span points at those bytes, which then goes to the record reader, the
 * state planner or the action queue. Most tests run tables of cases, with damaged data beside
 * sound data, because the code must report damage and still keep what it read before it. Expected
 * depths and code positions follow from the byte layout, so a change to a helper shifts them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/movie/CharacterRecord.h"
#include "player/movie/TagCatalogue.h"
#include "tests/display/list/TimelineDouble.h"
#include "tests/display/list/TreeTestHost.h"
#include "display/list/ActionList.h"
#include "player/movie/buttons/ButtonActions.h"
#include "player/movie/buttons/ButtonRecords.h"
#include "player/movie/buttons/ButtonStateChange.h"

namespace lumio {
namespace {

// The matrix header takes seven bits and the colour transform header six. Each is padded to a full
// byte, so one zero byte is a complete structure and every plain record has a fixed length.
constexpr uint8_t kIdentityMatrixByte = 0x00;   // no scale, no rotation, 0 translation bits
constexpr uint8_t kIdentityCxformByte = 0x00;   // no add, no multiply, 0 bits

// One DefineButton2 record: flags, id, depth, matrix, colour transform with alpha.
std::vector<uint8_t> button2Record(uint8_t flags, uint16_t id, uint16_t depth) {
    // Ids and depths are stored low byte first. The record is seven bytes long, and filters or a
    // blend mode, when flagged, are appended by the caller.
    return {flags, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(depth),
            static_cast<uint8_t>(depth >> 8), kIdentityMatrixByte, kIdentityCxformByte};
}

// Owns the tag's bytes together with the record that points into them. The span is a bare pointer,
// so the object must outlive every reader or queued action made from it, and a copy's span would
// still point at the first object's bytes.
struct ButtonBytes {
    std::vector<uint8_t> data;
    CharacterRecord record;

    // The id and tag code are set apart from the bytes, which start right after the tag's header
    // fields: at the action offset for DefineButton2 and at the first record for DefineButton.
    ButtonBytes(uint16_t id, TagCode tag, std::vector<uint8_t> bytes) : data(std::move(bytes)) {
        record.kind = CharacterKind::Button;
        record.id = id;
        record.tagCode = static_cast<uint16_t>(tag);
        record.span = {data.data(), static_cast<uint32_t>(data.size()), 0};
    }
};

// The action offset, then the records.
std::vector<uint8_t> button2Body(std::initializer_list<std::vector<uint8_t>> records, bool endByte = true) {
    // An action offset of 0 means the button has no actions; the test that needs them overwrites
    // it.
    std::vector<uint8_t> body{0, 0};
    for (const auto& r : records) body.insert(body.end(), r.begin(), r.end());
    // A zero flags byte ends the list. Leaving it out makes the reader run into the end of the
    // data, which counts as damage.
    if (endByte) body.push_back(0);
    return body;
}

TEST(ButtonRecordsTest, RecordsAreReadByTheirFlagsAndBoundedByTheTag) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        int32_t version;
        int expectedRecords;
        bool failed;
        // Stays 1, the value the loop below starts from, when no record is read or the record has
        // no blend mode.
        uint8_t lastBlendMode;
    };
    // The two extra flags announce data after the colour transform: a filter list, which opens
    // with its count, and then one byte of blend mode.
    std::vector<uint8_t> withFilterAndBlend = button2Record(0x01 | kButtonRecordHasFilters | kButtonRecordHasBlendMode, 5, 1);
    // One blur filter (id 1, nine bytes), then blend mode 3.
    for (const uint8_t b : {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1}) withFilterAndBlend.push_back(b);
    withFilterAndBlend.push_back(3);
    std::vector<uint8_t> cut = button2Body({button2Record(0x01, 5, 1), button2Record(0x02, 6, 2)}, false);
    // The body is 2 + 7 + 7 = 16 bytes and is cut to 13. The second record starts at 9 and keeps
    // four bytes, so it ends in the middle of its depth and only the first record counts.
    cut.resize(cut.size() - 3);
    const Case cases[] = {
        {"two records and the end byte", button2Body({button2Record(0x01, 5, 1), button2Record(0x06, 6, 2)}), 10, 2,
         false, 1},
        {"no end byte: the reader runs into the tag's end", button2Body({button2Record(0x01, 5, 1)}, false), 10, 1,
         true, 1},
        {"a record cut short by the tag's end", cut, 10, 1, true, 1},
        {"only the action offset", {0, 0}, 10, 0, true, 1},
        {"shorter than the action offset", {0}, 10, 0, true, 1},
        {"a filter list and blend mode from version 8", button2Body({withFilterAndBlend}), 8, 1, false, 3},
        {"an unknown filter fails the record", button2Body({{0x11, 5, 0, 1, 0, 0, 0, 1, 9, 0}}), 8, 0, true, 1},
    };
    for (const Case& c : cases) {
        ButtonBytes button(40, TagCode::DefineButton2, c.body);
        ButtonRecordReader reader(button.record, c.version);
        ButtonRecord record;
        int count = 0;
        uint8_t blend = 1;
        while (reader.next(record)) {
            ++count;
            // Copied only after a successful read, so a record that fails halfway cannot leak its
            // fields into the result.
            blend = record.blendMode;
        }
        EXPECT_EQ(count, c.expectedRecords) << c.what;
        EXPECT_EQ(reader.failed(), c.failed) << c.what;
        EXPECT_EQ(blend, c.lastBlendMode) << c.what;
    }
}

TEST(ButtonRecordsTest, DefineButtonRecordsTakeTheCxformDataInTurn) {
    // DefineButton: flags, id, depth, matrix; no colour transform of its own.
    ButtonBytes button(40, TagCode::DefineButton, {0x01, 5, 0, 1, 0, kIdentityMatrixByte, 0x02, 6, 0, 2, 0,
                                                   kIdentityMatrixByte, 0});
    // One CXFORM with add terms: HasAdd 1, HasMult 0, 4 bits of 5 each for red, green, blue (5, -3, 2).
    // Bits: 1 0 0100 0101 1101 0010, padded.
    const std::vector<uint8_t> cxform{0x91, 0x74, 0x80};
    // The 18 bits fill three bytes after padding: 0101 is 5, 1101 is -3 in four-bit two's
    // complement and 0010 is 2. The local vector must outlive the reader, as the record just
    // points at it.
    button.record.button.colorTransform = {cxform.data(), static_cast<uint32_t>(cxform.size()), 0};
    ButtonRecordReader reader(button.record, 6);
    ButtonRecord first, second;
    ASSERT_TRUE(reader.next(first));
    ASSERT_TRUE(reader.next(second));
    EXPECT_EQ(first.colorTransform.channels.red.add, 5);
    EXPECT_EQ(first.colorTransform.channels.green.add, -3);
    EXPECT_EQ(first.colorTransform.channels.blue.add, 2);
    EXPECT_EQ(second.colorTransform.channels.red.add, 0);  // the data held one transform only
    ButtonRecord end;
    // This call meets the end byte. It returns false without failing, so running out of colour
    // transforms for the second record was not damage either.
    EXPECT_FALSE(reader.next(end));
    EXPECT_FALSE(reader.failed());
}

// Uses base depth 100, so a record at depth 2 lands at 102. A record is removed if it belongs to
// the old state but not the new one, and placed in the opposite case. One that belongs to both is
// left alone, which keeps its object alive.
TEST(ButtonRecordsTest, StateChangeRemovesWhatLeavesAndPlacesWhatArrives) {
    constexpr uint16_t kButtonId = 40;
    // up only; over and out-down; down; hit-test only; the button itself; a missing character.
    ButtonBytes button(kButtonId, TagCode::DefineButton2,
                       button2Body({button2Record(0x01, 5, 1), button2Record(0x02, 6, 2), button2Record(0x04, 7, 3),
                                    button2Record(0x08, 8, 4), button2Record(0x03, kButtonId, 5),
                                    button2Record(0x02, 99, 6)}));
    // Id 99 stands for a character the dictionary lacks. Its record is not placed, but its depth
    // 106 is still listed for removal.
    const auto exists = [](uint16_t id) { return id != 99; };
    struct Case {
        int32_t from, to;
        std::vector<int32_t> removed;
        std::vector<int32_t> placed;
    };
    // From 9 to 1, the old state is read as 4 and so shows the over records. Depths 102 and 106
    // leave, while 105 stays because the button's own record is flagged for both up and over.
    // Depth 104 is in no list, as a hit-test record belongs to none of the shown states.
    const Case cases[] = {
        {0, 1, {}, {101}},
        {1, 2, {101}, {102}},
        {2, 3, {102, 105, 106}, {103}},  // the button's own record leaves by its depth though it was never placed
        {3, 4, {103}, {102}},  // out-down shows the over records
        {4, 2, {}, {}},
        {2, 2, {}, {}},
        {9, 1, {102, 106}, {101}},  // states above 4 count as 4
    };
    for (const Case& c : cases) {
        const ButtonStateChange change = planButtonStateChange(button.record, 10, 100, c.from, c.to, exists);
        EXPECT_FALSE(change.damaged);
        EXPECT_EQ(change.removeDepths, c.removed) << c.from << " to " << c.to;
        std::vector<int32_t> placed;
        for (const auto& p : change.place) placed.push_back(p.depth);
        EXPECT_EQ(placed, c.placed) << c.from << " to " << c.to;
    }
}

// The button sits one below the largest depth and its record adds 3. The sum would overflow a
// signed 32-bit integer, so it is held at INT32_MAX.
TEST(ButtonRecordsTest, RecordDepthsPastTheRangeStopAtItsTop) {
    ButtonBytes button(40, TagCode::DefineButton2, button2Body({button2Record(0x01, 5, 3)}));
    const ButtonStateChange change =
        planButtonStateChange(button.record, 10, INT32_MAX - 1, 0, 1, [](uint16_t) { return true; });
    ASSERT_EQ(change.place.size(), 1u);
    EXPECT_EQ(change.place[0].depth, INT32_MAX);
}

// The record is complete but the end byte is missing. The plan is marked damaged and still places
// that record, so callers can show what was readable.
TEST(ButtonRecordsTest, DamagedButtonDataIsReportedAndKeepsWhatCameBefore) {
    ButtonBytes button(40, TagCode::DefineButton2, button2Body({button2Record(0x01, 5, 1)}, false));
    const ButtonStateChange change = planButtonStateChange(button.record, 10, 0, 0, 1, [](uint16_t) { return true; });
    EXPECT_TRUE(change.damaged);
    ASSERT_EQ(change.place.size(), 1u);
    EXPECT_EQ(change.place[0].record.characterId, 5);
}

TEST(ButtonRecordsTest, TransitionsQueueTheActionsOfTheirConditions) {
    // DefineButton2: one record and its end byte (7 + 1 bytes after the 2-byte offset), then two
    // condition actions: on idle-to-over-up and over-up-to-over-down (size 5, one end byte of code),
    // and, last, on over-down-to-over-up (size 0, two bytes of code).
    std::vector<uint8_t> withActions = button2Body({button2Record(0x01, 5, 1)});
    // Taken while the body holds just the offset, the record and the end byte, so it is 10, the
    // position where the first action goes. Appending the actions first would give a wrong offset.
    withActions[0] = static_cast<uint8_t>(withActions.size());
    for (const uint8_t b : {5, 0, 0x05, 0x00, 0x00, 0, 0, 0x08, 0x00, 0x07, 0x00}) withActions.push_back(b);
    // The first action starts at 10, and its code follows two bytes of size and two of condition.
    constexpr int32_t kFirstCode = 14;
    // A size of 5 puts the next action at 10 + 5 = 15, and its code again starts four bytes later.
    constexpr int32_t kLastCode = 19;
    std::vector<uint8_t> cutActions = withActions;
    // The cut keeps bytes 15 and 16, the last action's size, and drops its condition at 17.
    cutActions.resize(17);  // the last record's condition word is cut
    // DefineButton: the records, their end byte, then the one action list.
    const std::vector<uint8_t> button1{0x01, 5, 0, 1, 0, kIdentityMatrixByte, 0, 0x07, 0};
    struct Case {
        const char* what;
        TagCode tag;
        const std::vector<uint8_t>* body;
        ButtonTransition transition;
        bool complete;
        std::vector<int32_t> queued;  // code positions in the button's data
    };
    const std::vector<uint8_t> noActions = button2Body({button2Record(0x01, 5, 1)});
    // A transition's number is its bit in the condition word: 0x05 holds bits 0 and 2, and 0x08
    // holds bit 3. With the cut data the result is incomplete even when the wanted action came
    // before the damage.
    const Case cases[] = {
        {"the first condition's first bit", TagCode::DefineButton2, &withActions, ButtonTransition::IdleToOverUp, true,
         {kFirstCode}},
        {"the first condition's second bit", TagCode::DefineButton2, &withActions,
         ButtonTransition::OverUpToOverDown, true, {kFirstCode}},
        {"the last condition", TagCode::DefineButton2, &withActions, ButtonTransition::OverDownToOverUp, true,
         {kLastCode}},
        {"no condition holds the bit", TagCode::DefineButton2, &withActions, ButtonTransition::OutDownToIdle, true, {}},
        {"an action offset of 0", TagCode::DefineButton2, &noActions, ButtonTransition::IdleToOverUp, true, {}},
        {"the data ends inside a condition", TagCode::DefineButton2, &cutActions, ButtonTransition::OverDownToOverUp,
         false, {}},
        {"what came before the damage stays", TagCode::DefineButton2, &cutActions, ButtonTransition::IdleToOverUp,
         false, {kFirstCode}},
        {"a DefineButton's release", TagCode::DefineButton, &button1, ButtonTransition::OverDownToOverUp, true, {7}},
        {"a DefineButton runs nothing else", TagCode::DefineButton, &button1, ButtonTransition::IdleToOverUp, true,
         {}},
    };
    testing::TreeTestHost host;
    for (const Case& c : cases) {
        ButtonBytes button(40, c.tag, *c.body);
        // A non-zero start makes the check on startOffset meaningful: code at position 14 must
        // report 1014.
        button.record.span.fileOffset = 1000;
        // Placed on the host's collected heap, so nothing here deletes it. Each case gets a new
        // list, so entries from earlier cases cannot show up in it.
        auto& list = *new (&host.gc()) ActionList();
        auto& timeline = *new (&host.gc()) testing::TimelineDouble(10);
        EXPECT_EQ(queueButtonActions(button.record, 10, c.transition, &timeline, &host, list), c.complete) << c.what;
        std::vector<int32_t> queued;
        for (ActionEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
            // The entry's code points straight into the button's bytes, so subtracting their start
            // gives the position. It is pushed first because the next checks read it back.
            queued.push_back(static_cast<int32_t>(entry->code - button.data.data()));
            EXPECT_EQ(entry->startOffset, 1000 + queued.back()) << c.what;
            // The length runs to the end of the tag, not of the action record. The first action's
            // code at 14 in 21 bytes gets length 7, and it is the code's own end byte that stops
            // it earlier.
            EXPECT_EQ(entry->length, static_cast<int32_t>(button.data.size()) - queued.back()) << c.what;
            EXPECT_EQ(entry->timeline.get(), &timeline) << c.what;
        }
        EXPECT_EQ(queued, c.queued) << c.what;
    }
}

}  // namespace
}  // namespace lumio
