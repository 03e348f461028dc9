/*
 * Drives the natives of the legacy Sound class against a real movie at level 0 and MP3 files from
 * the build. A test makes a Sound with newSound, sends it methods through callNative, then reads
 * results from three records: the mixer's channels for starts and stops, the runtime's lists for
 * loads and violations, and the shared heardEvents for listener calls. Loads run to their end
 * inside the native call, so a test can check the outcome on the next line. SetUp must put the
 * test's own runtime in place and connect it before the movie loads, and TearDown undoes this in
 * reverse, timelines first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/sound/MovieMpegFrames.h"
#include "player/core/PlayerSounds.h"
#include "player/legacy/natives/LegacySoundNatives.h"
#include "player/movie/sound/SoundMixer.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// The class number that callNative pairs with a LegacySoundMethod value to reach one native.
constexpr uint32_t kSoundClass = 500;
using M = LegacySoundMethod;

// The events native listeners heard, as "name" or "name(argument)".
std::vector<std::string> heardEvents;

// A player whose sound loads read files: a URL names a file of the build, loaded whole into an
// internal timeline; a URL containing "refused" fails its sandbox check.
class SoundRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;

    // Completes before it returns, so the code that waits for the answer has already run when the
    // native call comes back.
    void checkLegacyRequestUrl(const std::string& url, SecurityContext*, std::optional<std::vector<std::string>>,
                               std::function<void(bool)> completion) override {
        completion(url.find("refused") == std::string::npos);
    }
    bool startSoundLoad(ScriptObject& sound, const std::string& url, int32_t flags, int32_t timelineId,
                        SecurityContext*) override {
        // Recorded before the file is looked for, so a missing file still counts as an attempted
        // load, while a refused URL leaves no entry.
        loads.push_back(url + " " + std::to_string(flags) + " #" + std::to_string(timelineId));
        const std::filesystem::path file = buildPath(url);
        if (!std::filesystem::exists(file)) return false;
        const std::vector<uint8_t> bytes = readFileBytes(file);
        auto movie = std::make_unique<ScriptPlayer>(*host, url);
        // The load flags decide how the movie is read; the other value a load passes, 4352 in
        // these tests, makes it whole.
        movie->setSoundLoad(flags == LegacySoundRecord::kStreamingLoadFlags ? SoundLoad::Streamed : SoundLoad::Whole);
        movie->setExpectedLength(static_cast<int32_t>(bytes.size()));
        pushInChunks(*movie, bytes, 4096);
        // Internal timelines sit at levels of their own, above the movies'.
        auto* timeline = new (&gc()) ScriptThread(*services, *movie, kInternalLevels + timelineId);
        timeline->advanceFrame(1, false);
        // Stored before the data is announced, so a lookup by id during the announcement finds the
        // timeline. Moving the unique_ptr leaves the movie at its address, and the timeline's
        // reference to it stays valid.
        timelines[timelineId] = {std::move(movie), timeline};
        // Hands over the file's bytes in one piece. The tags are found here, which is why onID3 is
        // heard before loadSound returns.
        legacySoundDataArrived(*this, sound, bytes.data(), static_cast<int32_t>(bytes.size()),
                               Id3TagWatch::Phase::kWholeSound);
        return true;
    }
    // Null for an id with no timeline, which is the case after a failed load or a deletion.
    ScriptThread* loadedSoundTimeline(int32_t timelineId) override {
        const auto found = timelines.find(timelineId);
        return found != timelines.end() ? found->second.second : nullptr;
    }
    // The id is recorded even when no timeline has it, so the list shows what the natives asked
    // for. The teardown comes before the erase because the erase destroys the movie that the
    // timeline refers to.
    void deleteLoadedSoundTimeline(int32_t timelineId) override {
        deleted.push_back(timelineId);
        const auto found = timelines.find(timelineId);
        if (found == timelines.end()) return;
        found->second.second->teardown();
        timelines.erase(found);
    }
    void reportSecurityViolation(int32_t messageId, const char*, const SecurityContext*, const SecurityContext*) override {
        violations.push_back(messageId);
    }

    // Added to the timeline id to give the level: id 1 sits at level 1001, well away from the test
    // movie at level 0.
    static constexpr int32_t kInternalLevels = 1000;
    // Borrowed from the fixture. Both are dereferenced by a load that finds its file, so SetUp
    // fills them before any test runs.
    MovieHost* host = nullptr;
    TimelineServices* services = nullptr;
    // One entry per attempt, as "url flags #id", with the id that the native chose for the
    // timeline.
    std::vector<std::string> loads;
    std::vector<int32_t> deleted;
    std::vector<int32_t> violations;
    // Owns the movies by timeline id; the timelines themselves are allocated in the collector and
    // are only pointed to.
    std::map<int32_t, std::pair<std::unique_ptr<ScriptPlayer>, ScriptThread*>> timelines;
};

// The player's sounds as far as the global transform goes.
class GlobalMixSounds final : public PlayerSounds {
public:
    void frameStep() override {}
    void setPaused(bool) override {}
    // Writes one call as one string in parameter order. The script's "lr" arrives as rightToLeft,
    // so it is the third number here, after the volume and "ll".
    void setGlobalMix(int32_t volume, int32_t leftToLeft, int32_t rightToLeft, int32_t leftToRight,
                      int32_t rightToRight) override {
        mixes.push_back(std::to_string(volume) + " " + std::to_string(leftToLeft) + " " + std::to_string(rightToLeft) +
                        " " + std::to_string(leftToRight) + " " + std::to_string(rightToRight));
    }
    std::vector<std::string> mixes;
};

// Puts a SoundRuntime and a recording mixer under the native call fixture, so that no test needs a
// sound device.
class LegacySoundNativesTest : public LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        // The new runtime takes the player from the old one, which is destroyed by the assignment.
        // Pointers to the old runtime must be set again below, and the new one starts with a null
        // stage, host and services.
        runtime_ = std::make_unique<SoundRuntime>(runtime_->player());
        services_->timelineEnds = &stageRuntime();
        // Starts and stops of event sounds end up here as channels that the tests can inspect.
        services_->sounds = &mixer_;
        stageRuntime().stage = stage_;
        sounds().host = &movieHost_;
        sounds().services = services_.get();
        movieHost_.mpegFrames = &media::readMovieMpegFrame;
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        // The runtime keeps plain pointers to the stacks, so they must outlive this attachment;
        // TearDown detaches them before it frees them.
        runtime().attachCallStacks(action_.get(), registers_.get(), locals_.get());
        // The list is a global shared by the tests of this program, so events of an earlier test
        // would otherwise be left in it.
        heardEvents.clear();
        (void)loadLevel(0, readFileBytes(LEGACY_SOUNDS_MOVIE));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use level 0
        // without checking it.
        ASSERT_NE(clip("0"), nullptr);
    }
    void TearDown() override {
        // Loaded timelines end while the map still owns their movies and while the collector and
        // the services exist.
        for (auto& [id, entry] : sounds().timelines) entry.second->teardown();
        runtime().attachCallStacks(nullptr, nullptr, nullptr);
        // The stacks are rooted in the collector, which the base teardown ends.
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyNativeCallFixture::TearDown();
    }

    // The cast holds from SetUp on, once runtime_ is a SoundRuntime.
    SoundRuntime& sounds() { return static_cast<SoundRuntime&>(*runtime_); }

    // A new Sound object of the target (none: the whole player), with a prototype of its own and
    // native listeners of "onSoundComplete", "onID3" and "onLoad".
    ScriptObject* newSound(std::optional<ScriptAtom> target = std::nullopt) {
        // The object gets a prototype of its own because attaching a sound adds an id3 member to
        // the prototype; a shared one would carry it over to the next Sound.
        ScriptObject* sound = newObject();
        std::vector<ScriptAtom> args;
        if (target) args.push_back(*target);
        (void)callNative(kSoundClass, static_cast<int32_t>(M::kConstruct), objectValue(sound), args, true);
        EXPECT_NE(legacySoundRecordOf(objectValue(sound)), nullptr);
        (void)sound->setPrototype(objectValue(newObject()), 0);
        // The three listeners share one dispatcher. Each carries its event's name in a member,
        // which is how recordEvent tells them apart.
        for (const char* event : {"onSoundComplete", "onID3", "onLoad"}) {
            ScriptObject* listener = newObject();
            listener->setNativeDispatcher(&recordEvent);
            (void)listener->setStringVariable("event", event);
            (void)sound->setAtomVariable(event, objectValue(listener), 0);
        }
        return sound;
    }
    // Finds the name of the event in the called object itself. Texts from atomToString belong to
    // the caller and are freed once copied. An argument is added when there is one, so a failed
    // load reads "onLoad(false)"; arguments after the first are dropped.
    static void recordEvent(NativeCallRecord* call) {
        ScriptVariable* slot = call->callee->findSlotExact(call->runtime->internName("event"));
        char* name = atomToString(*call->runtime, slot->value.unwrapped());
        std::string line = name;
        pelgc::systemFree(name);
        if (call->argc >= 1) {
            char* argument = atomToString(*call->runtime, call->args[0]);
            line += std::string("(") + argument + ")";
            pelgc::systemFree(argument);
        }
        heardEvents.push_back(line);
    }

    ScriptAtom call(ScriptObject* sound, M method, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kSoundClass, static_cast<int32_t>(method), objectValue(sound), args);
    }
    // Hides the base fixture's number, which makes a value from a double. That is why the tests
    // spell out LegacyNativeCallFixture::number for their arguments.
    double number(ScriptObject* sound, M method) { return numberOf(call(sound, method)); }
    // A member of an object as text ("<none>" when it has none).
    std::string member(ScriptObject* object, const char* memberName) {
        ScriptVariable* slot = object->findSlotExact(name(memberName));
        return slot != nullptr ? textOf(slot->value.unwrapped()) : "<none>";
    }
    ScriptObject* objectOf(ScriptAtom value) { return NativeCallRecord::objectOfValue(value); }

    RecordingSoundMixer mixer_;
    std::unique_ptr<LumioScriptStack> action_, registers_, locals_;
};

TEST_F(LegacySoundNativesTest, PanVolumeAndTransform) {
    ScriptObject* sound = newSound();
    // One setter call and what the getters must answer after it.
    struct Step {
        M method;
        std::vector<double> args;
        double pan;
        double volume;
        const char* mixes;  // ll lr rl rr
    };
    // The rows build on each other. Panning right by 50 lowers the left mix to 100 - 50, panning
    // left by 50 lowers the right one the same way, and volume and mixes don't disturb each other.
    // A missing argument counts as 0, and 35.9 loses its fraction. A pan of -120 is not clamped:
    // the right mix becomes 100 - 120 = -20, and the pan reads back as -80. 4294967346 is 2^32 +
    // 50 and wraps to 50.
    const Step steps[] = {
        {M::kSetPan, {50}, 50, 100, "50 0 0 100"},
        {M::kSetPan, {-50}, -50, 100, "100 0 0 50"},
        {M::kSetPan, {}, 0, 100, "100 0 0 100"},
        {M::kSetVolume, {35.9}, 0, 35, "100 0 0 100"},
        {M::kSetVolume, {}, 0, 0, "100 0 0 100"},
        {M::kSetPan, {-120}, -80, 0, "100 0 0 -20"},
        {M::kSetPan, {4294967346.0}, 50, 0, "50 0 0 100"},
    };
    for (const Step& step : steps) {
        std::vector<ScriptAtom> args;
        for (const double arg : step.args) args.push_back(LegacyNativeCallFixture::number(arg));
        EXPECT_TRUE(call(sound, step.method, args).isUndefined());
        EXPECT_EQ(number(sound, M::kGetPan), step.pan);
        EXPECT_EQ(number(sound, M::kGetVolume), step.volume);
        ScriptObject* transform = objectOf(call(sound, M::kGetTransform));
        ASSERT_NE(transform, nullptr);
        EXPECT_EQ(member(transform, "ll") + " " + member(transform, "lr") + " " + member(transform, "rl") + " " +
                      member(transform, "rr"),
                  step.mixes);
    }
    // Only the mixes the object has change; the others keep theirs.
    ScriptObject* only = newObject();
    (void)only->setNumberVariable("lr", 30);
    (void)only->setStringVariable("rr", "70");
    // "ll" stays at 50 from the last pan and "rl" at 0, while the text "70" is converted to a
    // number.
    EXPECT_TRUE(call(sound, M::kSetTransform, {objectValue(only)}).isUndefined());
    ScriptObject* transform = objectOf(call(sound, M::kGetTransform));
    EXPECT_EQ(member(transform, "ll") + " " + member(transform, "lr") + " " + member(transform, "rl") + " " +
                  member(transform, "rr"),
              "50 30 0 70");
    EXPECT_EQ(runtime().soundTransform(nullptr).rr, 70) << "a player-wide Sound edits the global transform";
}

// Four setters run but three mixes are expected, because the volume of the Sound tied to a clip
// stays with that clip. The final pan of -40 sets the right mix to 100 - 40 = 60 and also clears
// the crossed mixes 25 and 35 back to 0.
TEST_F(LegacySoundNativesTest, APlayerWideTransformReachesThePlayersSounds) {
    auto owned = std::make_unique<GlobalMixSounds>();
    // Taken before the player gets ownership, and valid for as long as the player keeps these
    // sounds.
    GlobalMixSounds& sounds = *owned;
    runtime().player().setSounds(std::move(owned));
    ScriptObject* whole = newSound();
    ScriptObject* clip = newSound(text("_level0"));
    (void)call(whole, M::kSetVolume, {LegacyNativeCallFixture::number(70)});
    (void)call(clip, M::kSetVolume, {LegacyNativeCallFixture::number(20)});
    ScriptObject* mixes = newObject();
    (void)mixes->setNumberVariable("lr", 25);
    (void)mixes->setNumberVariable("rl", 35);
    (void)call(whole, M::kSetTransform, {objectValue(mixes)});
    (void)call(whole, M::kSetPan, {LegacyNativeCallFixture::number(-40)});
    // volume, left to left, right to left ("lr"), left to right ("rl"), right to right.
    EXPECT_EQ(sounds.mixes, (std::vector<std::string>{"70 100 0 0 100", "70 100 25 35 100", "70 100 0 0 60"}));
}

TEST_F(LegacySoundNativesTest, TransformsBelongToTheirTarget) {
    ScriptObject* whole = newSound();
    ScriptObject* first = newSound(text("_level0"));
    ScriptObject* second = newSound(text("_level0"));
    EXPECT_TRUE(call(first, M::kSetVolume, {LegacyNativeCallFixture::number(40)}).isUndefined());
    EXPECT_EQ(number(second, M::kGetVolume), 40) << "Sounds of one clip share its transform";
    EXPECT_EQ(number(whole, M::kGetVolume), 100);
    EXPECT_EQ(clip("0")->soundTransform().volume, 40) << "the timeline keeps its own transform";
    // A movie loaded in the level's place starts with a transform of its own.
    clip("0")->teardownAndLeaveStage();
    (void)loadLevel(0, readFileBytes(LEGACY_SOUNDS_MOVIE));
    // The volume of 40 went away with the old timeline, although the path "_level0" is the same.
    EXPECT_EQ(number(newSound(text("_level0")), M::kGetVolume), 100);
    // Another kind of object, or a call before construction, changes nothing and answers undefined.
    ScriptObject* plain = newObject();
    EXPECT_TRUE(call(plain, M::kGetVolume).isUndefined());
    EXPECT_TRUE(call(plain, M::kSetVolume, {LegacyNativeCallFixture::number(5)}).isUndefined());
    EXPECT_EQ(number(whole, M::kGetVolume), 100);
}

TEST_F(LegacySoundNativesTest, ASoundOfAMissingClipLeavesThePlayersTransform) {
    auto owned = std::make_unique<GlobalMixSounds>();
    GlobalMixSounds& sounds = *owned;
    runtime().player().setSounds(std::move(owned));
    ScriptObject* whole = newSound();
    // A target that names no clip differs from no target at all: this Sound must not fall back to
    // the whole player.
    ScriptObject* missing = newSound(text("nosuchclip"));
    EXPECT_TRUE(call(missing, M::kGetVolume).isUndefined());
    (void)call(missing, M::kSetVolume, {LegacyNativeCallFixture::number(0)});
    (void)call(missing, M::kSetPan, {LegacyNativeCallFixture::number(50)});
    ScriptObject* mixes = newObject();
    (void)mixes->setNumberVariable("ll", 0);
    (void)call(missing, M::kSetTransform, {objectValue(mixes)});
    // Empty means that none of the three setters above reached the player's sounds.
    EXPECT_TRUE(sounds.mixes.empty());
    EXPECT_EQ(number(whole, M::kGetVolume), 100);
    EXPECT_EQ(number(whole, M::kGetPan), 0);
}

TEST_F(LegacySoundNativesTest, RefusedAccessStopsOnlyTheSetters) {
    // A player-wide Sound answers to the root movie's content.
    ScriptObject* sound = newSound();
    // Set while access is still allowed, so that 60 can be told apart both from the default 100
    // and from the refused 10.
    EXPECT_TRUE(call(sound, M::kSetVolume, {LegacyNativeCallFixture::number(60)}).isUndefined());
    // From here on, access to the root movie's object is denied.
    runtime().refused = object("0");
    EXPECT_TRUE(call(sound, M::kSetVolume, {LegacyNativeCallFixture::number(10)}).isUndefined());
    EXPECT_TRUE(call(sound, M::kSetPan, {LegacyNativeCallFixture::number(10)}).isUndefined());
    EXPECT_TRUE(call(sound, M::kStop, {}).isUndefined());
    EXPECT_EQ(number(sound, M::kGetVolume), 60) << "getters still answer";
    EXPECT_EQ(number(sound, M::kGetPan), 0);
    // One report for each of setVolume, setPan and stop; stopping counts as a change, and the
    // getters add no report.
    EXPECT_EQ(sounds().violations, (std::vector<int32_t>{2047, 2047, 2047}));
    EXPECT_TRUE(mixer_.channels.empty());
}

TEST_F(LegacySoundNativesTest, LibrarySoundsAttachStartAndReport) {
    // Durations from the sample counts: 22050 samples at 22 kHz and 22050 at 44 kHz.
    const std::pair<const char*, double> durations[] = {{"loop", 1000}, {"Beep", 500}};
    for (const auto& [linkage, duration] : durations) {
        ScriptObject* sound = newSound();
        EXPECT_TRUE(call(sound, M::kDuration).isUndefined()) << "nothing attached";
        EXPECT_TRUE(call(sound, M::kAttachSound, {text(linkage)}).isUndefined());
        EXPECT_EQ(number(sound, M::kDuration), duration) << linkage;
        // Duration goes on the object itself, id3 on its prototype.
        EXPECT_NE(sound->findSlotExact(name("duration")), nullptr) << "the object gets its duration property";
        EXPECT_NE(sound->getPrototype()->findSlotExact(name("id3")), nullptr);
    }
    // The MP3 (lame, 11 kHz, one second) lasts a second and the encoder's padding.
    ScriptObject* song = newSound();
    (void)call(song, M::kAttachSound, {text("song")});
    EXPECT_GE(number(song, M::kDuration), 1000);
    EXPECT_LE(number(song, M::kDuration), 1300);
    // A name not exported attaches nothing.
    ScriptObject* missing = newSound();
    (void)call(missing, M::kAttachSound, {text("nothing")});
    // Attaching an unknown name fails silently: duration stays undefined, and start sends nothing
    // to the mixer.
    EXPECT_TRUE(call(missing, M::kDuration).isUndefined());
    EXPECT_TRUE(call(missing, M::kStart, {}).isUndefined());
    EXPECT_TRUE(mixer_.channels.empty());

    ScriptObject* loop = newSound();
    (void)call(loop, M::kAttachSound, {text("loop")});
    EXPECT_EQ(number(loop, M::kPosition), 0) << "not started";
    EXPECT_TRUE(call(loop, M::kStart, {LegacyNativeCallFixture::number(0.5), LegacyNativeCallFixture::number(3)}).isUndefined());
    ASSERT_EQ(mixer_.channels.size(), 1u);
    const SoundChannel& started = *mixer_.channels[0];
    // The start point counts samples at 44.1 kHz whatever the sound's own rate: 0.5 * 44100 =
    // 22050, though this sound runs at 22 kHz.
    EXPECT_EQ(started.info.inPoint, 22050u) << "half a second at 44.1 kHz";
    EXPECT_EQ(started.info.loopCount, 3);
    EXPECT_EQ(started.info.syncFlags, 0);
    EXPECT_EQ(started.sound->sampleCount, 22050u);
    // Positions from the samples heard, never past the duration.
    const std::pair<int64_t, double> positions[] = {{0, 0}, {11025, 250}, {44100, 1000}, {441000, 1000}};
    for (const auto& [heard, position] : positions) {
        mixer_.heard = heard;
        EXPECT_EQ(number(loop, M::kPosition), position) << heard;
    }
}

TEST_F(LegacySoundNativesTest, StopByNameIgnoresCaseAndWithoutANameStopsAll) {
    ScriptObject* sound = newSound();
    (void)call(sound, M::kStop, {text("LOOP")});
    // Nothing was started; the stop itself reaches the mixer as a channel.
    ASSERT_EQ(mixer_.channels.size(), 1u);
    EXPECT_EQ(mixer_.channels[0]->info.syncFlags, 2) << "a stop request";
    EXPECT_EQ(mixer_.channels[0]->sound->sampleCount, 22050u);
    // The sample count can't identify the sound, since "Beep" has 22050 samples too. The rate
    // factor does: one sample at 22 kHz spans two at 44.1 kHz.
    EXPECT_EQ(mixer_.channels[0]->sound->rateFactor(), 2) << "the 22 kHz sound exported as \"loop\"";
    // Dropped so that the next count covers the second stop alone.
    mixer_.channels.clear();
    (void)call(sound, M::kStop, {});
    EXPECT_EQ(mixer_.channels.size(), 3u) << "every sound of the movie";
    for (const auto& channel : mixer_.channels) EXPECT_EQ(channel->info.syncFlags, 2);
}

TEST_F(LegacySoundNativesTest, SoundCompletionReachesTheListener) {
    ScriptObject* sound = newSound();
    (void)call(sound, M::kAttachSound, {text("Beep")});
    (void)call(sound, M::kStart, {});
    ASSERT_EQ(mixer_.channels.size(), 1u);
    // Starting a sound leaves a callback on its channel. The test calls it in the mixer's place,
    // as if the sound had played out.
    ASSERT_TRUE(mixer_.channels[0]->completed);
    mixer_.channels[0]->completed();
    EXPECT_EQ(heardEvents, (std::vector<std::string>{"onSoundComplete"}));
}

TEST_F(LegacySoundNativesTest, LoadedMp3ReportsItsTagsAndBytes) {
    const std::string url = LEGACY_TAGGED_MP3;
    const auto fileSize = static_cast<double>(std::filesystem::file_size(buildPath(url)));
    ScriptObject* sound = newSound();
    EXPECT_TRUE(call(sound, M::kBytesTotal).isUndefined()) << "nothing loaded";
    EXPECT_TRUE(call(sound, M::kLoadSound, {text(url.c_str()), ScriptAtom::boolean(false)}).isUndefined());
    // Timeline ids count from 1 for this runtime, and the false argument gives the flags of a
    // whole load.
    EXPECT_EQ(sounds().loads, (std::vector<std::string>{url + " 4352 #1"}));
    EXPECT_EQ(heardEvents, (std::vector<std::string>{"onID3"}));
    // Loaded and total agree because the whole file was pushed during the call.
    EXPECT_EQ(number(sound, M::kBytesTotal), fileSize);
    EXPECT_EQ(number(sound, M::kBytesLoaded), fileSize);
    EXPECT_GE(number(sound, M::kDuration), 1000) << "the wrapped MP3 of one second";
    EXPECT_LE(number(sound, M::kDuration), 1100);

    ScriptObject* id3 = objectOf(call(sound, M::kId3));
    ASSERT_NE(id3, nullptr);
    // The same text appears under a readable name and under its frame id, such as "songname" and
    // "TIT2", so both must be filled.
    const std::pair<const char*, const char*> members[] = {
        {"songname", "Night Song"}, {"artist", "The Band"}, {"album", "First Album"}, {"year", "1999"},
        {"comment", "said twice"},  {"track", "7"},          {"TIT2", "Night Song"},   {"TPE1", "The Band"},
        {"TALB", "First Album"},    {"TRCK", "7"},
    };
    for (const auto& [key, value] : members) EXPECT_EQ(member(id3, key), value) << key;
    // COMM holds an array even for a single comment, unlike the plain text in "comment".
    ScriptObject* comments = objectOf(id3->findSlotExact(name("COMM"))->value.unwrapped());
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(elementsOf(comments), "[said twice]");

    // A second load replaces the first timeline; a streaming one asks for the streaming flags.
    (void)call(sound, M::kLoadSound, {text(url.c_str()), ScriptAtom::boolean(true)});
    // The old timeline is deleted by its id, and the new load takes the next id, 2, instead of
    // using 1 again.
    EXPECT_EQ(sounds().deleted, (std::vector<int32_t>{1}));
    EXPECT_EQ(sounds().loads.back(), url + " 6400 #2");
}

TEST_F(LegacySoundNativesTest, CommentFramesGatherInAnArray) {
    ScriptObject* sound = newSound();
    (void)call(sound, M::kLoadSound, {text(LEGACY_COMMENTS_MP3)});
    ScriptObject* id3 = objectOf(call(sound, M::kId3));
    ASSERT_NE(id3, nullptr);
    EXPECT_EQ(member(id3, "songname"), "Two Notes");
    EXPECT_EQ(member(id3, "comment"), "second note") << "the last comment";
    EXPECT_EQ(member(id3, "songname"), member(id3, "TIT2"));
    ScriptObject* comments = objectOf(id3->findSlotExact(name("COMM"))->value.unwrapped());
    ASSERT_NE(comments, nullptr);
    // The array keeps the order of the frames, while "comment" holds just the last one.
    EXPECT_EQ(elementsOf(comments), "[first note,second note]");
    EXPECT_EQ(member(id3, "track"), "<none>") << "no version-1 tag";
}

TEST_F(LegacySoundNativesTest, AStreamedLoadStartsAtTheFrameOfItsOffset) {
    ScriptObject* sound = newSound();
    (void)call(sound, M::kLoadSound, {text(LEGACY_TAGGED_MP3), ScriptAtom::boolean(true)});
    ScriptThread* loaded = sounds().loadedSoundTimeline(1);
    ASSERT_NE(loaded, nullptr);
    const double frameMs = loaded->movie().frameInterval();
    // More than four frames keep frame 2, expected below, distinct from the last frame.
    ASSERT_GT(loaded->frameCount(), 4);
    ASSERT_GT(frameMs, 0);
    // Frame int(offset / frame time) - 1, within the timeline's frames.
    const std::pair<double, int32_t> starts[] = {
        {0, 0}, {3.5 * frameMs / 1000, 2}, {1000.0, loaded->frameCount() - 1}};
    for (const auto& [offset, frame] : starts) {
        (void)call(sound, M::kStart, {LegacyNativeCallFixture::number(offset)});
        EXPECT_EQ(loaded->currentFrame(), frame) << offset;
    }
    EXPECT_TRUE(mixer_.channels.empty()) << "no event sound starts for a stream";
    (void)call(sound, M::kStop, {});
    EXPECT_EQ(number(sound, M::kPosition), 0);
}

TEST_F(LegacySoundNativesTest, FailedLoadsCallOnLoadWithFalse) {
    // The first URL passes the check but has no file, and the second is stopped by the check; a
    // listener can't tell the two apart.
    for (const char* url : {"player/legacy/sounds/missing.mp3", "http://refused.example/a.mp3"}) {
        // Each URL is judged by its own events, so those of the round before must go.
        heardEvents.clear();
        ScriptObject* sound = newSound();
        (void)call(sound, M::kLoadSound, {text(url)});
        EXPECT_EQ(heardEvents, (std::vector<std::string>{"onLoad(false)"})) << url;
        EXPECT_TRUE(call(sound, M::kBytesLoaded).isUndefined());
        // No loaded sound: the movie's character of the same id is not the Sound's.
        (void)call(sound, M::kStart, {});
        EXPECT_TRUE(mixer_.channels.empty()) << url;
        // A defined 0, unlike the undefined of a Sound that never had anything attached or loaded.
        EXPECT_EQ(call(sound, M::kDuration), LegacyNativeCallFixture::number(0)) << url;
    }
    // The single entry comes from the missing file.
    EXPECT_EQ(sounds().loads.size(), 1u) << "a refused URL is never loaded";
}

TEST_F(LegacySoundNativesTest, ASoundWaitingForItsLoadLeavesThePlayersSoundsAlone) {
    auto owned = std::make_unique<GlobalMixSounds>();
    GlobalMixSounds& mixes = *owned;
    runtime().player().setSounds(std::move(owned));
    // Without a target this Sound would edit the player's transform; asking for a load is what
    // cuts it off, even though the file is missing and no timeline exists for it.
    ScriptObject* sound = newSound();
    (void)call(sound, M::kLoadSound, {text("player/legacy/sounds/missing.mp3")});
    (void)call(sound, M::kSetVolume, {LegacyNativeCallFixture::number(0)});
    EXPECT_TRUE(mixes.mixes.empty()) << "the player's transform is not the waiting Sound's";
    EXPECT_TRUE(call(sound, M::kGetVolume).isUndefined());
    (void)call(sound, M::kStop, {});
    EXPECT_TRUE(mixer_.channels.empty()) << "the root movie's sounds go on";
}

TEST_F(LegacySoundNativesTest, CheckPolicyFileIsAFlag) {
    ScriptObject* sound = newSound();
    EXPECT_EQ(call(sound, M::kGetCheckPolicyFile), ScriptAtom::boolean(false));
    (void)call(sound, M::kSetCheckPolicyFile, {LegacyNativeCallFixture::number(1)});
    // The number 1 was passed, and it reads back as a boolean.
    EXPECT_EQ(call(sound, M::kGetCheckPolicyFile), ScriptAtom::boolean(true));
    EXPECT_EQ(call(sound, M::kInaccessibleSoundPlaying), ScriptAtom::boolean(false));
}

}  // namespace
}  // namespace lumio::testing
