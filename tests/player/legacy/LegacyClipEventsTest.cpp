#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/ChildList.h"
#include "display/list/Placement.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/movie/ClipActions.h"
#include "player/movie/LegacyPlacementSink.h"
#include "tests/player/legacy/LegacyStageFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio {
namespace {

using testing::clipActionList;

constexpr uint32_t bit(ClipEvent event) { return clipEventMask(event); }

class LegacyClipEventsTest : public testing::LegacyStageFixture {
protected:
    // A level movie of the version whose clip "a" at depth 1 carries the clip-action bytes.
    ScriptThread* loadClip(int32_t level, uint8_t version, const std::vector<uint8_t>& clipActions) {
        testing::MovieBuilder movie(version, false);
        movie.defineSprite(kEmptySprite).placeWithClipActions(kEmptySprite, 1, "a", clipActions).showFrame();
        (void)loadLevel(level, movie.bytes());
        return clip(std::to_string(level) + ".a");
    }
    // What each queue holds: the first action byte of every entry ("h3" for a call of the handler of
    // event 3), entries separated by spaces and queues by "|".
    std::string queues() {
        std::string out;
        for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) {
            if (list != 0) out += "|";
            for (ActionEntry* entry = registry_->actionList(list).head(); entry != nullptr; entry = entry->next) {
                if (entry != registry_->actionList(list).head()) out += " ";
                out += entry->code != nullptr ? std::to_string(entry->code[0]) + "/" + std::to_string(entry->length)
                                              : "h" + std::to_string(entry->eventIndex);
            }
        }
        return out;
    }
    void clearQueues() {
        for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list)
            registry_->actionList(list).clear();
    }
};

TEST_F(LegacyClipEventsTest, RecordsAnswerTheirEventsOnTheQueueOfTheEvent) {
    const std::vector<uint8_t> mouseDownAndUp =
        clipActionList(5, {{bit(ClipEvent::MouseDown), {7, 0}}, {bit(ClipEvent::MouseUp), {6, 6, 0}}});
    // A key-press record for "A" (65) after a load record, in a movie of version 6.
    const std::vector<uint8_t> keyPress =
        clipActionList(6, {{bit(ClipEvent::Load), {9, 0}}, {bit(ClipEvent::KeyPress), {8, 0}, 65}});
    const std::vector<uint8_t> construct =
        clipActionList(6, {{bit(ClipEvent::Construct) | bit(ClipEvent::Initialize), {5, 0}}});
    // The end marker ends the records: a mouse-move record after it is never read.
    std::vector<uint8_t> afterEnd = clipActionList(6, {{bit(ClipEvent::Load), {9, 0}}});
    afterEnd[2] |= bit(ClipEvent::MouseMove);
    for (const uint8_t byte : {8, 0, 0, 0, 2, 0, 0, 0, 4, 0}) afterEnd.push_back(byte);
    // A list that ends inside the event bits after a whole record answers that record.
    std::vector<uint8_t> cut = clipActionList(5, {{bit(ClipEvent::MouseDown), {7, 0}}});
    cut.pop_back();
    struct Case {
        const char* what;
        uint8_t version;
        const std::vector<uint8_t>& actions;
        uint32_t mask;
        uint8_t key;
        bool secondary;
        bool matched;
        const char* queued;  // the queues afterwards (see queues())
    };
    const Case cases[] = {
        {"16-bit events, mouse down", 5, mouseDownAndUp, bit(ClipEvent::MouseDown), 0, false, true, "|7/2||"},
        {"16-bit events, mouse up as secondary", 5, mouseDownAndUp, bit(ClipEvent::MouseUp), 0, true, true, "|||6/3"},
        {"a mask of both", 5, mouseDownAndUp, bit(ClipEvent::MouseDown) | bit(ClipEvent::MouseUp), 0, false, true,
         "|7/2 6/3||"},
        {"an event no record has", 5, mouseDownAndUp, bit(ClipEvent::KeyUp), 0, false, false, "|||"},
        {"key press of its key", 6, keyPress, bit(ClipEvent::KeyPress), 65, false, true, "|8/2||"},
        {"key press of another key", 6, keyPress, bit(ClipEvent::KeyPress), 66, false, false, "|||"},
        {"key press with another event, any key", 6, keyPress, bit(ClipEvent::KeyPress) | bit(ClipEvent::Load), 66,
         false, true, "|9/2 8/2||"},
        {"32-bit events: construct", 6, construct, bit(ClipEvent::Construct), 0, false, true, "|5/2||"},
        {"initialize goes first, secondary or not", 6, construct, bit(ClipEvent::Initialize), 0, true, true, "5/2|||"},
        {"nothing after the end marker", 6, afterEnd, bit(ClipEvent::MouseMove), 0, false, false, "|||"},
        {"a list cut inside the event bits", 5, cut, bit(ClipEvent::MouseDown), 0, false, true, "|7/2||"},
    };
    int32_t level = 0;
    for (const Case& c : cases) {
        ScriptThread* clipA = loadClip(level++, c.version, c.actions);
        ASSERT_NE(clipA, nullptr) << c.what;
        clearQueues();
        EXPECT_EQ(clipA->runClipActions(c.mask, c.key, c.secondary, nullptr), c.matched) << c.what;
        EXPECT_EQ(queues(), c.queued) << c.what;
        EXPECT_EQ(clipA->movie().status(), LoadStatus::Ok) << c.what;
    }
    // The same bytes read as 16-bit events by version 5 (the construct bit lies beyond them) and 32-bit
    // ones by version 6.
    EXPECT_EQ(loadClip(level++, 5, construct)->clipActions().allEvents(), bit(ClipEvent::Initialize));
    EXPECT_EQ(loadClip(level++, 6, construct)->clipActions().allEvents(),
              bit(ClipEvent::Construct) | bit(ClipEvent::Initialize));
}

TEST_F(LegacyClipEventsTest, PlacementAndRemovalQueueTheClipsInitializeLoadAndUnloadActions) {
    constexpr uint16_t kDoAction = 12;
    constexpr uint16_t kFramedSprite = 5;
    // Records: initialize 1 0, load 2 0, unload 5 0. The clip's sprite queues 3 0 in its first frame,
    // the level 4 0 after the placement; the next frame removes the clip.
    struct Case {
        const char* what;
        uint8_t version;
        std::vector<testing::ClipActionRecord> records;
        const char* placed;   // the queues after the first frame (see queues())
        const char* removed;  // the queues after the second
    };
    const Case cases[] = {
        {"version 5", 5,
         {{bit(ClipEvent::Initialize), {1, 0}}, {bit(ClipEvent::Load), {2, 0}}, {bit(ClipEvent::Unload), {5, 0}}},
         "1/2|2/2 3/2 4/2||", "h-1|2/2 h-1 4/2 5/2||"},
        {"version 6, one record for load and unload", 6,
         {{bit(ClipEvent::Load) | bit(ClipEvent::Unload), {2, 0}}, {bit(ClipEvent::Initialize), {1, 0}}},
         "1/2|2/2 3/2 4/2||", "h-1|2/2 h-1 4/2 2/2||"},
        {"version 6, load without unload: the load stays", 6,
         {{bit(ClipEvent::Initialize), {1, 0}}, {bit(ClipEvent::Load), {2, 0}}}, "1/2|2/2 3/2 4/2||",
         "h-1|2/2 h-1 4/2||"},
        {"no placement events: nothing queued, the clip's actions go", 6, {{bit(ClipEvent::MouseDown), {7, 0}}},
         "|3/2 4/2||", "|h-1 4/2||"},
    };
    int32_t level = 0;
    for (const Case& c : cases) {
        testing::MovieBuilder sprite(c.version, false);
        sprite.tag(kDoAction, {3, 0}).showFrame();
        std::vector<uint8_t> spriteTags = sprite.bytes();
        // The sprite's tags are the file's after its headers and the file attributes tag.
        spriteTags.erase(spriteTags.begin(), spriteTags.begin() + 8 + 1 + 4 + 6);
        std::vector<uint8_t> defineSprite = {testing::MovieBuilder::lo(kFramedSprite), 0, 1, 0};
        defineSprite.insert(defineSprite.end(), spriteTags.begin(), spriteTags.end());
        testing::MovieBuilder movie(c.version, false);
        movie.tag(testing::MovieBuilder::kDefineSprite, defineSprite)
            .placeWithClipActions(kFramedSprite, 1, "a", clipActionList(c.version, c.records))
            .tag(kDoAction, {4, 0})
            .showFrame()
            .remove(1)
            .showFrame();
        clearQueues();
        ScriptThread* timeline = loadLevel(level, movie.bytes());
        ASSERT_NE(clip(std::to_string(level++) + ".a"), nullptr) << c.what;
        EXPECT_EQ(queues(), c.placed) << c.what;
        timeline->advanceFrame(1, false);
        EXPECT_EQ(queues(), c.removed) << c.what;
    }
}

// A clip removed while unload actions of its own or of its child are queued stays in its parent's list
// at the complement of its depth, with its child, hidden from lookups by name and from a second
// removal, until nothing of it is queued; a clip with nothing queued goes at once. It is removed by the
// next frame (which places another "a" at its depth), by script at a depth of its own, or by a seek back
// to the frame before its placement. A seek back past the surviving "a" at depth 1 and a child "x" it
// places again at depth 3 keeps a clip parked at a positive depth above both, and one parked at the
// script depth below both: a parked clip keeps its place by its depth, not by the script children's rule.
TEST_F(LegacyClipEventsTest, ARemovedClipStaysParkedUntilItsUnloadRan) {
    UnloadParking& parking = *parking_;
    enum class Removal { kNextFrame, kScript, kSeekBack, kScriptThenSeekBack };
    struct Case {
        const char* what;
        uint32_t events;       // the records of clip "a"
        uint32_t childEvents;  // those of its child "b"
        Removal removal;
        int32_t depth;  // where "a" is when it is removed
        bool parked;
        const char* order = "";  // the depths of the children after a seek back past the survivor
    };
    const Case cases[] = {
        {"an unload record", bit(ClipEvent::Unload), 0, Removal::kNextFrame, 1, true},
        {"a mouse-down record only", bit(ClipEvent::MouseDown), 0, Removal::kNextFrame, 1, false},
        {"the child's unload record", bit(ClipEvent::MouseDown), bit(ClipEvent::Unload), Removal::kNextFrame, 1, true},
        {"a negative depth", bit(ClipEvent::Unload), 0, Removal::kScript, -20000, true},
        {"the depth parked at the script depth", bit(ClipEvent::Unload), 0, Removal::kScriptThenSeekBack, 61439, true,
         "-61440 1 3"},
        {"a seek back", bit(ClipEvent::Unload), 0, Removal::kSeekBack, 1, true},
        {"a seek back past a survivor", bit(ClipEvent::Unload), 0, Removal::kScriptThenSeekBack, -3616, true,
         "1 3 3615"},
    };
    int32_t level = 0;
    for (const Case& c : cases) {
        // Clip "a" holds clip "b": a sprite's body is its id, one frame, its tags (after the 13-byte
        // file header) and End.
        testing::MovieBuilder inner(5, false);
        if (c.childEvents != 0) {
            inner.placeWithClipActions(kEmptySprite, 1, "b", clipActionList(5, {{c.childEvents, {5, 0}}}));
        } else {
            inner.place(kEmptySprite, 1, "b");
        }
        inner.showFrame();
        const std::vector<uint8_t> innerBytes = inner.bytes();
        std::vector<uint8_t> sprite = {testing::MovieBuilder::lo(kSpriteWithChild), 0, 1, 0};
        sprite.insert(sprite.end(), innerBytes.begin() + 13, innerBytes.end());
        // A seek back past a survivor: the survivor "a" at depth 1 from the first frame, the clip at 2.
        const bool seeksBack = c.removal == Removal::kSeekBack || c.removal == Removal::kScriptThenSeekBack;
        const bool survivor = c.removal == Removal::kScriptThenSeekBack;
        const int32_t placedAt = survivor ? 2 : 1;
        testing::MovieBuilder movie(5, false);
        movie.defineSprite(kEmptySprite).tag(testing::MovieBuilder::kDefineSprite, sprite);
        if (survivor) movie.place(kEmptySprite, 1, "a").place(kEmptySprite, 3, "x");
        if (seeksBack) movie.showFrame();
        if (survivor) movie.remove(3);
        movie.placeWithClipActions(kSpriteWithChild, placedAt, "a", clipActionList(5, {{c.events, {5, 0}}}))
            .showFrame();
        if (c.removal == Removal::kNextFrame) movie.remove(1).place(kEmptySprite, 1, "a").showFrame();
        ScriptThread* timeline = loadLevel(level++, movie.bytes());
        SObject* root = timeline->rootObject();
        if (seeksBack) timeline->advanceFrame(1, false);
        clearQueues();
        SObject* a = ChildList::atDepth(*root, placedAt);
        ASSERT_NE(a, nullptr) << c.what;
        ASSERT_NE(a->firstChild(), nullptr) << c.what;
        auto* clipA = dynamic_cast<ScriptThread*>(a->timeline());
        ASSERT_NE(clipA, nullptr) << c.what;
        switch (c.removal) {
            case Removal::kNextFrame:
                timeline->advanceFrame(1, false);
                break;
            case Removal::kScript:
            case Removal::kScriptThenSeekBack:
                ChildList::swapDepths(root, placedAt, root, c.depth);
                removeClip(runtime(), *clipA);
                if (c.removal == Removal::kScript) break;
                [[fallthrough]];
            case Removal::kSeekBack:
                timeline->gotoFrame(0);
                break;
        }
        // The frame's replacement or the survivor, when there is one, is the only other child; a name
        // finds it alone.
        SObject* replacement = ChildList::atDepth(*root, 1);
        EXPECT_EQ(replacement != nullptr, c.removal == Removal::kNextFrame || survivor) << c.what;
        ScriptThread* named = findClipFromNode(runtime(), root, "a", nullptr);
        EXPECT_EQ(named != nullptr ? named->rootObject() : nullptr, replacement) << c.what;
        SObject* const placedAgain = ChildList::atDepth(*root, 3);
        EXPECT_EQ(placedAgain != nullptr, survivor) << c.what;
        if (survivor) {
            std::string order;
            for (SObject* child = root->firstChild(); child != nullptr; child = child->nextSibling())
                order += (order.empty() ? "" : " ") + std::to_string(child->depth);
            EXPECT_EQ(order, c.order) << c.what;
        }
        if (!c.parked) {
            EXPECT_EQ(root->firstChild(), replacement) << c.what;
            EXPECT_EQ(replacement->nextSibling(), nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(a->parent(), root) << c.what;
        EXPECT_TRUE(a->has(SObjectFlag::ParkedForUnload)) << c.what;
        EXPECT_EQ(a->depth, ~c.depth) << c.what;
        EXPECT_NE(a->firstChild(), nullptr) << c.what;
        EXPECT_EQ(queues(), "|5/2||") << c.what;
        // Neither the timeline at its parked depth (where a lookup passes over it) nor script removes it a
        // second time.
        EXPECT_EQ(ChildList::atDepth(*root, a->depth), nullptr) << c.what;
        EXPECT_EQ(Placement::removeObjectAtDepth(*root, a->depth), nullptr) << c.what;
        removeClip(runtime(), *clipA);
        EXPECT_EQ(a->parent(), root) << c.what;
        // While the unload is queued the clip stays; once the queue ran, it goes.
        parking.releaseUnloaded(*stage_);
        EXPECT_EQ(a->parent(), root) << c.what;
        clearQueues();
        parking.releaseUnloaded(*stage_);
        EXPECT_EQ(root->firstChild(), replacement) << c.what;
        if (replacement != nullptr) {
            EXPECT_EQ(replacement->nextSibling(), placedAgain) << c.what;
        }
    }
}

TEST_F(LegacyClipEventsTest, ThePlacementSinkHearsOfAClipOnceItsFirstFrameIsPlaced) {
    // Each clip told, by name, with the count of its children then: "a" holds "b" in its first frame.
    struct Sink final : LegacyPlacementSink {
        void legacyClipPlaced(ScriptThread& clip) override {
            int32_t children = 0;
            for (SObject* child = clip.rootObject()->firstChild(); child != nullptr; child = child->nextSibling())
                ++children;
            told += std::string(clip.rootObject()->name) + std::to_string(children) + " ";
        }
        bool legacyClipEvent(ScriptThread&, uint32_t) override { return false; }
        std::string told;
    } sink;
    services_->legacyPlacements = &sink;
    (void)loadLevel(0, clipsMovie(6));
    EXPECT_EQ(sink.told, "b0 a1 c0 ");
    services_->legacyPlacements = nullptr;
}

TEST_F(LegacyClipEventsTest, ARemovedClipKeepsItsQueuedLoadAndUnloadHandlerCalls) {
    // The clip's object handles load, unload and mouse down in script; its one record answers unload.
    // Handler calls exist from version 6 only.
    struct Case {
        uint8_t version;
        const char* queued;   // after the load and mouse-down events (see queues())
        const char* removed;  // after the clip left in the second frame
    };
    const Case cases[] = {{5, "|||", "|5/2||"}, {6, "|h0 h4||", "|h0 h-1 5/2 h2||"}};
    stageRuntime().registry = registry_.get();
    services_->legacyPlacements = &stageRuntime();
    runtime().setCurrentSecurityContext(testing::standInContext(0x1000));
    int32_t level = 0;
    for (const Case& c : cases) {
        runtime().clipVersion = c.version;
        testing::MovieBuilder movie(c.version, false);
        movie.defineSprite(kEmptySprite)
            .placeWithClipActions(kEmptySprite, 1, "a", clipActionList(c.version, {{bit(ClipEvent::Unload), {5, 0}}}))
            .showFrame()
            .remove(1)
            .showFrame();
        ScriptThread* timeline = loadLevel(level, movie.bytes());
        ScriptThread* clipA = clip(std::to_string(level++) + ".a");
        ASSERT_NE(clipA, nullptr) << int{c.version};
        runtime().legacyObjectOf(*clipA)->addEventMask(bit(ClipEvent::Load) | bit(ClipEvent::Unload) |
                                                       bit(ClipEvent::MouseDown));
        clearQueues();
        (void)runtime().handleClipEvent(*clipA, bit(ClipEvent::Load), 0);
        (void)runtime().handleClipEvent(*clipA, bit(ClipEvent::MouseDown), 0);
        EXPECT_EQ(queues(), c.queued) << int{c.version};
        timeline->advanceFrame(1, false);
        EXPECT_EQ(queues(), c.removed) << int{c.version};
    }
    services_->legacyPlacements = nullptr;
    stageRuntime().registry = nullptr;
}

TEST_F(LegacyClipEventsTest, AMovieInAClipsPlaceTakesItsClipActionsAndItsLoaderSendsTheLoad) {
    // A clip with initialize (1 0) and load (2 0) records is replaced by a movie whose bytes have not
    // arrived: below version 6 its load actions are queued at once, from 6 when its loader sends the load
    // event after the movie's first frame arrived (before that the event is not due); once either way.
    struct Case {
        uint8_t version;
        const char* placed;  // the queues after the replacement (see queues()), and before a frame arrived
        const char* loaded;  // after the loader's load event, sent twice once a frame arrived
    };
    const Case cases[] = {{5, "1/2|2/2||", "1/2|2/2||"}, {6, "1/2|||", "1/2|2/2||"}};
    int32_t level = 0;
    for (const Case& c : cases) {
        ScriptThread* replaced = loadClip(
            level++, c.version,
            clipActionList(c.version, {{bit(ClipEvent::Initialize), {1, 0}}, {bit(ClipEvent::Load), {2, 0}}}));
        ASSERT_NE(replaced, nullptr) << int{c.version};
        movies_.push_back(std::make_unique<ScriptPlayer>(movieHost_, "into.lmv"));
        SObject* node = SObject::create(*host_);
        auto* loaded = new (&gc()) ScriptThread(*services_, *movies_.back(), *node);
        clearQueues();
        loaded->takeReplacedClipActions(replaced->clipActions(), c.version);
        EXPECT_EQ(queues(), c.placed) << int{c.version};
        loaded->sendLoaderLoadEvent();
        EXPECT_EQ(queues(), c.placed) << int{c.version};
        // Twenty empty frames without their End tag: complete frames, not yet the whole movie.
        testing::MovieBuilder arriving(c.version, false);
        for (int frame = 0; frame < 20; ++frame) arriving.showFrame();
        const std::vector<uint8_t> frames = arriving.bytes();
        movies_.back()->pushData(frames.data(), static_cast<int32_t>(frames.size() - 2));
        ASSERT_GE(movies_.back()->lastCompleteFrame(), 0) << int{c.version};
        ASSERT_FALSE(movies_.back()->allBytesPresent()) << int{c.version};
        loaded->sendLoaderLoadEvent();
        loaded->sendLoaderLoadEvent();
        EXPECT_EQ(queues(), c.loaded) << int{c.version};
        // The queued actions are the timeline's own copy of the bytes, not the replaced clip's movie's;
        // their offset counts from the copy's start, the original's from its movie's.
        ActionEntry* load = registry_->actionList(TimelineRegistry::kFrameActions).head();
        ASSERT_NE(load, nullptr);
        const int32_t copiedOffset = load->startOffset;
        clearQueues();
        (void)replaced->runClipActions(bit(ClipEvent::Load), 0, false, nullptr);
        const ActionEntry* original = registry_->actionList(TimelineRegistry::kFrameActions).head();
        EXPECT_NE(load->code, original->code);
        EXPECT_EQ(load->code[0], 2);
        EXPECT_GT(copiedOffset, 0) << int{c.version};
        EXPECT_LT(copiedOffset, original->startOffset) << int{c.version};
    }
}

TEST_F(LegacyClipEventsTest, ALevelsLoadEventGoesToItsRootClipTheFrameAfterItsPlacement) {
    // The level's (and the root movie's, level 0) whole movie is in before its timeline placed its root
    // clip at the first frame: the load event waits for the clip and for its first frame's actions,
    // which give it an onLoad handler here; then the handler is queued once (from version 6).
    struct Case {
        int32_t level;
        uint8_t version;
        bool queued;
    };
    const std::string onLoad = "|h" + std::to_string(clipEventBitIndex(bit(ClipEvent::Load))) + "||";
    const Case cases[] = {{0, 6, true}, {5, 8, true}, {6, 5, false}};
    stageRuntime().registry = registry_.get();
    services_->legacyPlacements = &stageRuntime();
    runtime().setCurrentSecurityContext(testing::standInContext(0x1000));
    for (const Case& c : cases) {
        runtime().clipVersion = c.version;
        clearQueues();
        testing::MovieBuilder movie(c.version, false);
        movies_.push_back(std::make_unique<ScriptPlayer>(movieHost_, "level.lmv"));
        const std::vector<uint8_t> bytes = movie.showFrame().showFrame().bytes();
        movies_.back()->pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
        movies_.back()->streamDone(true);
        auto* timeline = new (&gc()) ScriptThread(*services_, *movies_.back(), c.level);
        timeline->sendLoaderLoadEvent();
        timeline->advanceFrame(1, false);
        ASSERT_NE(timeline->rootObject(), nullptr) << c.level;
        EXPECT_EQ(queues(), "|||") << c.level;
        runtime().legacyObjectOf(*timeline)->addEventMask(bit(ClipEvent::Load));
        timeline->advanceFrame(1, false);
        timeline->advanceFrame(1, false);
        EXPECT_EQ(queues(), c.queued ? onLoad : "|||") << c.level;
    }
    services_->legacyPlacements = nullptr;
    stageRuntime().registry = nullptr;
}

TEST_F(LegacyClipEventsTest, TheActionsQueuedInAMoviesDataGoWithTheData) {
    // The clip's load and unload actions outlive its removal in the second frame, until the level's
    // movie lets its data go (as a level replaced by another load does).
    testing::MovieBuilder movie(6, false);
    movie.defineSprite(kEmptySprite)
        .placeWithClipActions(kEmptySprite, 1, "a",
                              clipActionList(6, {{bit(ClipEvent::Load), {2, 0}}, {bit(ClipEvent::Unload), {5, 0}}}))
        .showFrame()
        .remove(1)
        .showFrame();
    clearQueues();
    ScriptThread* timeline = loadLevel(0, movie.bytes());
    timeline->advanceFrame(1, false);
    ASSERT_EQ(queues(), "|2/2 5/2||");
    movies_.back()->reset();
    EXPECT_EQ(queues(), "|h-1 h-1||");
    for (ActionEntry* entry = registry_->actionList(1).head(); entry != nullptr; entry = entry->next)
        EXPECT_EQ(entry->timeline.get(), nullptr);
}

TEST_F(LegacyClipEventsTest, ADamagedRecordStopsTheMovieWithoutReadingPastTheBlock) {
    struct Case {
        const char* what;
        std::vector<uint8_t> actions;
    };
    std::vector<uint8_t> tooLong = clipActionList(6, {{bit(ClipEvent::Load), {9, 0}}});
    tooLong[10] = 0x40;  // the record's size: 64 bytes, past the block
    std::vector<uint8_t> negative = tooLong;
    negative[10] = 2, negative[13] = 0x80;  // a negative size
    std::vector<uint8_t> nearLargest = tooLong;
    nearLargest[10] = 0xFE, nearLargest[11] = 0xFF, nearLargest[12] = 0xFF, nearLargest[13] = 0x7F;
    std::vector<uint8_t> keyWithoutCode = clipActionList(6, {{bit(ClipEvent::KeyPress), {}}});
    const Case cases[] = {{"a size past the block", tooLong},
                          {"a negative size", negative},
                          {"a size that would overflow the record's end", nearLargest},
                          {"a key press without its key code", keyWithoutCode}};
    int32_t level = 0;
    for (const Case& c : cases) {
        ScriptThread* clipA = loadClip(level++, 6, c.actions);
        ASSERT_NE(clipA, nullptr) << c.what;
        clearQueues();
        EXPECT_FALSE(clipA->runClipActions(bit(ClipEvent::Load) | bit(ClipEvent::KeyPress), 0, false, nullptr))
            << c.what;
        EXPECT_EQ(queues(), "|||") << c.what;
        EXPECT_EQ(clipA->movie().status(), LoadStatus::Damaged) << c.what;
    }
}

TEST_F(LegacyClipEventsTest, ADuplicateAnswersItsSourcesClipActions) {
    ScriptThread* source = loadClip(0, 6, clipActionList(6, {{bit(ClipEvent::MouseDown), {7, 0}}}));
    ASSERT_NE(source, nullptr);
    ScriptThread* copy = duplicateClip(runtime(), *source, "b", 2, nullptr);
    ASSERT_NE(copy, nullptr);
    clearQueues();
    EXPECT_TRUE(copy->runClipActions(bit(ClipEvent::MouseDown), 0, false, nullptr));
    EXPECT_EQ(queues(), "|7/2||");
}

TEST_F(LegacyClipEventsTest, AKeyPressAtAClipAnswersOnlyWithTheRecordsKey) {
    ScriptThread* clipA = loadClip(0, 6, clipActionList(6, {{bit(ClipEvent::KeyPress), {8, 0}, 65}}));
    ASSERT_NE(clipA, nullptr);
    EXPECT_FALSE(runtime().handleClipEvent(*clipA, bit(ClipEvent::KeyPress), 66));
    EXPECT_TRUE(runtime().handleClipEvent(*clipA, bit(ClipEvent::KeyPress), 65));
}

TEST_F(LegacyClipEventsTest, BroadcastsReachEveryClipWhoseMaskHoldsTheEvent) {
    stageRuntime().registry = registry_.get();
    runtime().setCurrentSecurityContext(testing::standInContext(0x1000));
    runtime().clipVersion = 8;
    ScriptThread* down = loadClip(0, 8, clipActionList(8, {{bit(ClipEvent::MouseDown), {7, 0}}}));
    ScriptThread* up = loadClip(1, 8, clipActionList(8, {{bit(ClipEvent::MouseUp), {6, 0}}}));
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    // The clip of level 1 also handles mouse down in script: its handler (event 4) is called.
    runtime().legacyObjectOf(*up)->addEventMask(bit(ClipEvent::MouseDown));
    clearQueues();
    EXPECT_TRUE(runtime().broadcastClipEvent(bit(ClipEvent::MouseDown), false));
    EXPECT_EQ(queues(), "|h4 7/2||");
    clearQueues();
    EXPECT_TRUE(runtime().broadcastClipEvent(bit(ClipEvent::MouseUp), false));
    EXPECT_EQ(queues(), "|6/2||");
    // A key event reaches nobody; run at once, what a broadcast queued is handled (dropped) now.
    EXPECT_FALSE(runtime().broadcastClipEvent(bit(ClipEvent::KeyDown), true));
    EXPECT_TRUE(runtime().broadcastClipEvent(bit(ClipEvent::MouseUp), true));
    EXPECT_EQ(queues(), "|||");
    stageRuntime().registry = nullptr;
}

}  // namespace
}  // namespace lumio
