#include "player/movie/ScriptThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/list/ChildIndex.h"
#include "display/list/ChildList.h"
#include "display/list/FrameRebuild.h"
#include "display/list/Placement.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/FieldEngineSink.h"
#include "player/movie/PlaceTags.h"
#include "player/movie/SceneLabelData.h"
#include "player/movie/sound/SoundMixer.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// Frame 0 places a clip at depth 1 and a shape at depth 2; frame 1 moves the shape and places another
// at depth 3 (labelled "two"); frame 2 removes depth 3.
std::vector<uint8_t> threeFrameMovie(uint8_t version = 10, bool scriptMovie = false) {
    MovieBuilder movie(version, scriptMovie);
    movie.defineSprite(MovieBuilder::kSpriteId).defineShape(MovieBuilder::kShapeId);
    movie.place(MovieBuilder::kSpriteId, 1, "clip").place(MovieBuilder::kShapeId, 2, "shape").showFrame();
    movie.label("two").move(2, MovieBuilder::kMatrixTx100).place(MovieBuilder::kShapeId, 3, "extra").showFrame();
    movie.remove(3).label("Three").showFrame();
    return movie.bytes();
}

// The root clip's children as "name@depth", in list order.
std::string children(const SObject* root) {
    std::string out;
    for (SObject* c = root != nullptr ? root->firstChild() : nullptr; c != nullptr; c = c->nextSibling()) {
        if (!out.empty()) out += " ";
        out += c->name + "@" + std::to_string(c->depth);
    }
    return out;
}

class TimelineTest : public ::testing::Test {
protected:
    void load(const std::vector<uint8_t>& bytes, size_t chunk = 7) {
        // A root still on the stage holds its movie's records and timeline: it leaves before its
        // movie goes, and the next movie's root is placed at its depth.
        if (timeline != nullptr) {
            (void)Placement::removeObjectAtDepth(*stage, 0);
            timeline = nullptr;
        }
        movie = std::make_unique<ScriptPlayer>(movieHost, "test.lmv");
        pushInChunks(*movie, bytes, chunk);
        ASSERT_EQ(movie->status(), LoadStatus::Ok);
        timeline = new (&tree.gc()) ScriptThread(services, *movie, 0);
    }
    // Every timeline leaves the registry now, the sprites' too: the collector finalizes them after the
    // registry is gone.
    void TearDown() override {
        FrameTimelineList::Iterator timelines(registry.newThreads);
        while (NodeTimeline* each = timelines.next()) {
            if (auto* thread = dynamic_cast<ScriptThread*>(each)) thread->teardown();
        }
    }
    SObject* root() const { return timeline->rootObject(); }

    TreeTestHost tree;
    TimelineRegistry registry{tree.gc()};
    FrameRebuild rebuild{tree.gc()};
    SObject* stage = tree.node("stage");
    TimelineServices services{tree, registry, rebuild, stage};
    RecordingMovieHost movieHost;
    // The sounds' mixer, for the tests that give it to the timelines.
    RecordingSoundMixer mixer;
    std::unique_ptr<ScriptPlayer> movie;
    ScriptThread* timeline = nullptr;
};

TEST_F(TimelineTest, PlaysFrameByFrameAndLoops) {
    struct Step {
        int32_t frame;
        const char* children;
    };
    for (size_t chunk : {size_t{1}, size_t{5}, size_t{4096}}) {
        load(threeFrameMovie(), chunk);
        for (const Step& step : {Step{0, "clip@1 shape@2"}, Step{1, "clip@1 shape@2 extra@3"},
                                 Step{2, "clip@1 shape@2"}, Step{0, "clip@1 shape@2"}}) {
            timeline->advanceFrame(1, false);
            EXPECT_EQ(timeline->currentFrame(), step.frame) << "chunk " << chunk;
            EXPECT_EQ(children(root()), step.children) << "frame " << step.frame << ", chunk " << chunk;
        }
        EXPECT_EQ(root()->parent(), stage);
        EXPECT_EQ(ChildList::atDepth(*root(), 2)->matrix.tx, 0) << "the loop replays frame 0's placement";
        EXPECT_TRUE(timeline->has(ScriptThread::kPlaying));
        // Removing the root clip ends its timeline and frees the depth for the next movie.
        SObject* removed = root();
        EXPECT_EQ(Placement::removeObjectAtDepth(*stage, 0), removed);
        EXPECT_TRUE(removed->finalized());
        EXPECT_EQ(timeline->rootObject(), nullptr);
    }
}

// DebugID gives the movie its debug identifier, which a debug file of another identifier then fails
// to match; a tag shorter than 16 bytes is ignored, and a reset forgets the identifier.
TEST_F(TimelineTest, TheDebugIdTagSetsTheMoviesIdentifier) {
    constexpr uint16_t kDebugId = 63;
    std::vector<uint8_t> id(16);
    for (size_t i = 0; i < id.size(); ++i) id[i] = static_cast<uint8_t>(0xA0 + i);
    MovieBuilder builder(8, false);
    builder.tag(kDebugId, std::vector<uint8_t>(id.begin(), id.begin() + 15)).tag(kDebugId, id).showFrame();
    load(builder.bytes());
    timeline->advanceFrame(1, false);
    LegacyDebugRecords& records = movie->debugRecords();
    EXPECT_TRUE(std::equal(id.begin(), id.end(), records.debugId().begin()));
    LegacyDebugRecords::DebugId other{};
    other[0] = 1;
    records.setDebugFileId(other);
    EXPECT_FALSE(records.debugIdsMatch());
    movie->reset();
    EXPECT_EQ(movie->debugRecords().debugId(), LegacyDebugRecords::DebugId{});
}

TEST_F(TimelineTest, RegistersWithThePlayerUntilTornDown) {
    load(threeFrameMovie());
    EXPECT_EQ(registry.newThreads.count(), 1u);
    EXPECT_EQ(registry.newThreads.at(timeline->frameListIndex), timeline);
    ScriptThread* second = new (&tree.gc()) ScriptThread(services, *movie, 1);
    EXPECT_EQ(second->frameListIndex, 1u);
    second->teardown();
    EXPECT_EQ(registry.newThreads.count(), 1u);
    EXPECT_EQ(registry.newThreads.at(1), nullptr);
}

TEST_F(TimelineTest, BackwardGotoKeepsPersistentObjects) {
    load(threeFrameMovie());
    timeline->gotoFrame(1);
    EXPECT_FALSE(timeline->has(ScriptThread::kPlaying));
    SObject* clip = ChildList::atDepth(*root(), 1);
    SObject* movedShape = ChildList::atDepth(*root(), 2);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(movedShape, nullptr);
    EXPECT_EQ(movedShape->matrix.tx, 100);
    clip->xScale = 50;  // as a script would set it
    SObject* scripted = tree.node("scripted");
    ChildList::addChildAt(*scripted, *root(), 0, false);

    timeline->gotoFrame(0);
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_EQ(children(root()), "scripted@-61440 clip@1 shape@2");
    // The clip placed the same way persists with what script set on it; the shape, placed again
    // with another matrix, is a new object.
    EXPECT_EQ(ChildList::atDepth(*root(), 1), clip);
    EXPECT_EQ(clip->xScale, 50);
    SObject* shape = ChildList::atDepth(*root(), 2);
    EXPECT_NE(shape, movedShape);
    EXPECT_EQ(shape->matrix.tx, 0);
    EXPECT_TRUE(movedShape->finalized());
    EXPECT_EQ(ChildIndex::count(*root()), 3);

    // Forwards again, then back to the same frame: the unchanged shape persists too.
    timeline->gotoFrame(2);
    EXPECT_EQ(children(root()), "scripted@-61440 clip@1 shape@2");
    SObject* shapeAtFrame2 = ChildList::atDepth(*root(), 2);
    timeline->gotoFrame(1);
    EXPECT_EQ(ChildList::atDepth(*root(), 2), shapeAtFrame2);
    EXPECT_EQ(children(root()), "scripted@-61440 clip@1 shape@2 extra@3");
}

// A later frame that makes the object at a depth show another character: going back shows the first
// one again, as a frame played from the start would.
TEST_F(TimelineTest, BackwardGotoUndoesAReplacedCharacter) {
    constexpr uint16_t kOtherShapeId = 3;
    MovieBuilder builder(10, false);
    builder.defineShape(MovieBuilder::kShapeId).defineShape(kOtherShapeId);
    builder.place(MovieBuilder::kShapeId, 1, "part").showFrame();
    builder.replace(1, kOtherShapeId).showFrame();
    builder.showFrame();
    load(builder.bytes());
    timeline->advanceFrame(1, false);
    auto shownAtDepth1 = [&] {
        SObject* part = ChildList::atDepth(*root(), 1);
        return part != nullptr && part->character() != nullptr ? int{part->character()->id} : -1;
    };
    EXPECT_EQ(shownAtDepth1(), MovieBuilder::kShapeId);
    timeline->gotoFrame(1);
    EXPECT_EQ(shownAtDepth1(), kOtherShapeId);
    timeline->gotoFrame(2);
    EXPECT_EQ(shownAtDepth1(), kOtherShapeId);
    timeline->gotoFrame(0);
    EXPECT_EQ(shownAtDepth1(), MovieBuilder::kShapeId);
    EXPECT_EQ(children(root()), "part@1");
    timeline->gotoFrame(1);
    EXPECT_EQ(shownAtDepth1(), kOtherShapeId);
}

TEST_F(TimelineTest, FrameLabels) {
    load(threeFrameMovie());
    struct Case {
        const char* name;
        int32_t from;
        bool caseSensitive;
        int32_t frame;
    };
    for (const Case& c : {Case{"two", 0, true, 1}, Case{"TWO", 0, true, -1}, Case{"TWO", 0, false, 1},
                          Case{"two", 2, false, -1}, Case{"three", 0, false, 2}, Case{"none", 0, false, -1}}) {
        EXPECT_EQ(timeline->findFrameLabel(c.name, c.from, c.caseSensitive), c.frame) << c.name;
    }
    EXPECT_EQ(timeline->frameLabelAt(0), "");
    EXPECT_EQ(timeline->frameLabelAt(1), "two");
    EXPECT_EQ(timeline->frameLabelAt(2), "Three");
    timeline->gotoFrame(1);
    EXPECT_EQ(timeline->currentLabel(), "two");
}

TEST_F(TimelineTest, ScriptMovieRootIsNamedAndWaitsForData) {
    const std::vector<uint8_t> bytes = threeFrameMovie(10, true);
    movie = std::make_unique<ScriptPlayer>(movieHost, "partial.lmv");
    // Everything but the last frame's tags.
    movie->pushData(bytes.data(), static_cast<int32_t>(bytes.size() - 12));
    timeline = new (&tree.gc()) ScriptThread(services, *movie, 0);
    EXPECT_EQ(timeline->seekFrame(2, false), ScriptThread::kWaiting);
    EXPECT_EQ(timeline->currentFrame(), 1);
    EXPECT_EQ(root()->name, "root1");
    EXPECT_TRUE(root()->has(SObjectFlag::NameGenerated));
    EXPECT_TRUE(root()->has(SObjectFlag::ScriptMovie));
    EXPECT_EQ(root()->kind(), ScriptThread::kTimelineRootKind);
    movie->pushData(bytes.data() + bytes.size() - 12, 12);
    EXPECT_EQ(timeline->seekFrame(2, false), ScriptThread::kHandled);
    EXPECT_EQ(children(root()), "clip@1 shape@2");
}

// Entries of one of the player's action queues.
int32_t queuedActions(const TimelineRegistry& registry, std::size_t list) {
    int32_t count = 0;
    for (const ActionEntry* entry = registry.actionList(list).head(); entry != nullptr; entry = entry->next) ++count;
    return count;
}

// A legacy movie's frame action block is queued each time its frame is shown (not while a goto
// passes over it); a sprite's initialisation block once. A script movie queues neither.
TEST_F(TimelineTest, LegacyActionBlocksAreQueued) {
    for (const bool scriptMovie : {false, true}) {
        MovieBuilder builder(10, scriptMovie);
        builder.defineSprite(MovieBuilder::kSpriteId);
        builder.tag(/* DoInitAction */ 59, {MovieBuilder::kSpriteId, 0, /* end of actions */ 0x00});
        builder.tag(/* DoAction */ 12, {/* stop */ 0x07, 0x00}).showFrame().showFrame();
        load(builder.bytes());
        const int32_t perShow = scriptMovie ? 0 : 1;
        timeline->advanceFrame(1, false);
        EXPECT_EQ(queuedActions(registry, TimelineRegistry::kFrameActions), perShow);
        EXPECT_EQ(queuedActions(registry, TimelineRegistry::kInitActions), perShow);
        const ActionEntry* block = registry.actionList(TimelineRegistry::kFrameActions).head();
        EXPECT_EQ(block != nullptr ? block->length : 2, 2) << "the block runs to its tag's end";
        timeline->gotoFrame(1);
        timeline->gotoFrame(0);
        EXPECT_EQ(queuedActions(registry, TimelineRegistry::kFrameActions), 2 * perShow) << scriptMovie;
        EXPECT_EQ(queuedActions(registry, TimelineRegistry::kInitActions), perShow) << scriptMovie;
        for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) registry.actionList(list).clear();
        // The root clip leaves the stage before its movie goes: it holds the movie's records and
        // timeline, and the next movie's root is placed at its depth.
        SObject* placed = root();
        EXPECT_EQ(Placement::removeObjectAtDepth(*stage, 0), placed);
        timeline = nullptr;
    }
}

// An EnableDebugger2 tag hands its password to the player's sink: the text after the reserved field up
// to its NUL, or to the tag's end without one; a tag too short for the reserved field is read over.
TEST_F(TimelineTest, DebuggerTagsHandOverTheirPassword) {
    struct PasswordSink final : DebuggerTagSink {
        std::vector<std::string> passwords;
        void debuggerTagRead(const ScriptPlayer&, std::string_view password) override { passwords.emplace_back(password); }
    } sink;
    services.debuggerTags = &sink;
    const std::vector<uint8_t> bodies[] = {
        {0, 0, 'a', 'b', 0, 'z'},
        {0, 0, 'c', 'd'},
        {0, 0},
        {0},
    };
    MovieBuilder builder(10, true);
    for (const std::vector<uint8_t>& body : bodies) builder.tag(/* EnableDebugger2 */ 64, body);
    builder.showFrame();
    load(builder.bytes());
    timeline->advanceFrame(1, false);
    EXPECT_EQ(sink.passwords, (std::vector<std::string>{"ab", "cd", ""}));
}

// The scene tag's body: scenes with their frame counts (to the next scene, the last to the end of the
// timeline), labels, and the damaged forms that stop the movie keeping what was read.
TEST(SceneLabelDataTest, ReadsScenesAndLabels) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool damaged;
        std::string read;  // "scene@first+count ... | label@frame ..."
    };
    const Case cases[] = {
        {"two scenes and a label",
         {2, 0, 'A', 0, 2, 'B', 0, /* labels */ 1, 1, 'x', 0},
         false, "A@0+2 B@2+3 | x@1"},
        {"no scene", {0, 0}, false, "none"},
        {"a scene count past the data", {0x7F, 0, 'A', 0}, true, "none"},
        {"a label count past the data", {1, 0, 'A', 0, 0x40, 1, 'x', 0}, true, "A@0+5 |"},
        {"a name without its end", {1, 0, 'A'}, true, "none"},
    };
    for (const Case& c : cases) {
        LmvReader reader;
        reader.attach(c.body.data(), 0, static_cast<int32_t>(c.body.size()));
        bool damaged = false;
        const std::optional<SceneLabelData> data = SceneLabelData::read(reader, 5, damaged);
        std::string read = "none";
        if (data.has_value()) {
            read.clear();
            for (const auto& scene : data->scenes) {
                read += scene.name + "@" + std::to_string(scene.firstFrame) + "+" + std::to_string(scene.frameCount) + " ";
            }
            read += "|";
            for (const auto& label : data->labels) read += " " + label.name + "@" + std::to_string(label.frame);
        }
        EXPECT_EQ(damaged, c.damaged) << c.what;
        EXPECT_EQ(read, c.read) << c.what;
    }
}

// The sound fixture: frame 0 starts a looping tone and a non-sound, and starts the stream (11 kHz,
// 256 samples a frame); frame 1 holds the next block and starts the tone again.
TEST_F(TimelineTest, FramesStartTheirSoundsAndTheStreamPacesTheTimeline) {
    services.sounds = &mixer;
    load(readFileBytes(MOVIE_SOUNDS));
    timeline->advanceFrame(1, false);
    ASSERT_EQ(mixer.channels.size(), 2u);
    EXPECT_EQ(mixer.channels[0]->info.loopCount, 3);
    EXPECT_EQ(mixer.channels[0]->info.outPoint, uint32_t{SoundDefinition::kNoLimit});  // none in the tag
    const std::shared_ptr<SoundChannel> stream = mixer.channels[1];
    EXPECT_EQ(stream->sound, &timeline->streamSound().stream());
    EXPECT_TRUE(registry.streamSoundThreads.contains(*timeline));

    // With the stream playing, frame 1's start tag waits for the feeder.
    timeline->advanceFrame(1, false);
    EXPECT_EQ(mixer.channels.size(), 2u);
    EXPECT_TRUE(stream->feed());
    EXPECT_TRUE(stream->feed());
    ASSERT_EQ(mixer.channels.size(), 3u);
    EXPECT_EQ(mixer.channels[2]->sound, mixer.channels[0]->sound);

    // The timeline waits until the stream is heard up to frame 1 (256 samples at 11 kHz: 1024).
    mixer.heard = 1023;
    timeline->advanceFrame(1, false);
    EXPECT_EQ(timeline->currentFrame(), 1);
    // Then it loops: the stream stops and starts again with frame 0's block, with frame 0's tone.
    mixer.heard = 1024;
    timeline->advanceFrame(1, false);
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_TRUE(stream->stopped);
    ASSERT_EQ(mixer.channels.size(), 5u);
    EXPECT_EQ(timeline->streamSound().channel(), mixer.channels[4]);

    // A goto ends the stream; to the frame the timeline is at, it replays nothing.
    timeline->gotoFrame(0);
    EXPECT_TRUE(mixer.channels[4]->stopped);
    EXPECT_EQ(timeline->streamSound().channel(), nullptr);
    EXPECT_FALSE(registry.streamSoundThreads.contains(*timeline));
    EXPECT_EQ(mixer.channels.size(), 5u);
}

// The class lookup double: one class name stands for one character of the movie.
class OneClassLookup final : public SymbolClassLookup {
public:
    [[nodiscard]] const CharacterRecord* characterForClass(ScriptPlayer& movie, std::string_view className) override {
        return className == "Beep" ? movie.dictionary().find(3) : nullptr;
    }
};

// StartSound2 names its sound by class, in script movies only; a class that is not found starts nothing.
TEST_F(TimelineTest, StartSound2FindsItsSoundByClass) {
    OneClassLookup classes;
    services.classes = &classes;
    services.sounds = &mixer;
    struct Case {
        bool scriptMovie;
        const char* className;
        bool started;
    };
    for (const Case c : {Case{true, "Beep", true}, Case{true, "Nope", false}, Case{false, "Beep", false}}) {
        MovieBuilder built(10, c.scriptMovie);
        // An 11 kHz 16-bit mono sound of two samples; the sound-info byte asks for nothing.
        built.tag(14, {3, 0, 0x36, 2, 0, 0, 0, 1, 0, 2, 0});
        std::vector<uint8_t> start(c.className, c.className + std::strlen(c.className) + 1);
        start.push_back(0);
        built.tag(89, start).showFrame();
        if (timeline != nullptr) timeline->teardown();
        mixer.channels.clear();
        load(built.bytes());
        timeline->advanceFrame(1, false);
        ASSERT_EQ(mixer.channels.size(), c.started ? 1u : 0u) << c.className << " " << c.scriptMovie;
        if (c.started) {
            EXPECT_EQ(mixer.channels[0]->sound, movie->dictionary().find(3)->sound.get());
        }
    }
}

TEST(TagListTest, MeasuresUpToTheEndTag) {
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t length;
        int32_t measured;
    };
    const Case cases[] = {
        {{0x40, 0x00, 0x00, 0x00, 0xFF}, 5, 4},               // ShowFrame, End, a byte after
        {{0x00, 0x00}, -1, 2},                                // End at once, open length
        {{0x40, 0x00, 0x40}, 3, 2},                           // the bytes run out: counts as the End
        {{0x7F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 7, 0},  // a negative long length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptThread::measureTagList(c.bytes.data(), c.length), c.measured);
    }
}

// The field sink double: the nodes it was told of.
class RecordingFieldSink final : public FieldEngineSink {
public:
    void editTextPlaced(SObject& node) override { placed.push_back(&node); }
    std::vector<SObject*> placed;
};

// A legacy field gets its engine by the movie that defines its character, whichever timeline places it:
// a script movie may place a legacy library's field, and a legacy timeline a script movie's one.
TEST_F(TimelineTest, AFieldGetsALegacyEngineByItsOwnMovie) {
    RecordingFieldSink fields;
    services.legacyFields = &fields;
    const struct {
        bool timelineScriptMovie;
        bool fieldScriptMovie;
        bool engineGiven;
    } rows[] = {{false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}};
    for (const auto& row : rows) {
        load(threeFrameMovie(10, row.timelineScriptMovie));
        timeline->gotoFrame(0);
        MovieBuilder library(10, row.fieldScriptMovie);
        library.showFrame();
        ScriptPlayer fieldMovie(movieHost, "fields.lmv");
        pushInChunks(fieldMovie, library.bytes(), 64);
        // An edit-text character without definition data, as script fields have.
        CharacterRecord* field = fieldMovie.dictionary().create(7);
        ASSERT_NE(field, nullptr);
        field->kind = CharacterKind::EditText;
        PlacementRecord record;
        record.character = {field, static_cast<int32_t>(field->kind), false};
        record.depth = 5;
        record.timeline = timeline;
        record.set(PlaceFlag::HasCharacter);
        fields.placed.clear();
        SObject* node = timeline->placeForScript(*root(), record);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(fields.placed.size(), row.engineGiven ? 1u : 0u)
            << "timeline script movie " << row.timelineScriptMovie << ", field script movie " << row.fieldScriptMovie;
        (void)Placement::removeObjectAtDepth(*root(), 5);
    }
}

// A backward goto replays the frames into a new list and keeps the fields placed the same way: only
// the fields left in the list are given engines, none the rebuild throws away.
TEST_F(TimelineTest, ABackwardGotoGivesEnginesOnlyToTheFieldsItKeeps) {
    RecordingFieldSink fields;
    services.legacyFields = &fields;
    MovieBuilder movie(8, false);
    // DefineEditText 7: an empty bounds rectangle, no flags, no variable; placed at depth 4.
    movie.tag(37, {7, 0, 0x00, 0x00, 0x00, 0x00}).place(7, 4, "field").showFrame().showFrame();
    load(movie.bytes());
    timeline->gotoFrame(1);
    SObject* field = ChildList::atDepth(*root(), 4);
    ASSERT_NE(field, nullptr);
    fields.placed.clear();
    timeline->gotoFrame(0);
    ASSERT_EQ(ChildList::atDepth(*root(), 4), field);
    for (const SObject* told : fields.placed) EXPECT_FALSE(told->finalized());
    EXPECT_EQ(std::count(fields.placed.begin(), fields.placed.end(), field), 1);
}

}  // namespace
}  // namespace lumio::testing
