#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "media/sound/MovieMpegFrames.h"
#include "player/core/ProcessGlobals.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacySoundNatives.h"
#include "player/movie/ScriptThread.h"
#include "tests/player/legacy/LegacyLoadsFixture.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kSoundClassId = 500;

// Sounds loaded by legacy Sound objects on a real player, from the loopback server.
class LegacySoundLoadsTest : public LegacyServedLoadsFixture {
protected:
    void SetUp() override {
        LegacyServedLoadsFixture::SetUp();
        loadMovie(8);
        // The reader of MPEG frame headers the shell gives the content.
        content_->setMpegFrameReader(&media::readMovieMpegFrame);
        // Content of the server's own domain, which the sandbox check of a sound load lets through.
        remote_ = contextOf(server_.url() + "/m.lmv");
        // One second of tone by sox and lame, with ID3 tags, made by the build.
        std::filesystem::copy_file(buildPath(LEGACY_TAGGED_MP3), server_.folder() / "tagged.mp3");
    }
    ScriptAtom callSound(ScriptObject& sound, LegacySoundMethod method, const std::vector<ScriptAtom>& args = {}) {
        ScriptAtom self;
        self.makeObject(&sound);
        return callNative(kSoundClassId, static_cast<uint32_t>(method), self, args);
    }
    // A Sound of the whole player whose "onLoad" and "onID3" are heard, held by the holder.
    ScriptObject* newSound(RCScriptAtom& holder) {
        const ScriptAtom sound = construct(kSoundClassId, static_cast<uint32_t>(LegacySoundMethod::kConstruct));
        holder.assign(sound);
        ScriptObject* object = NativeCallRecord::objectOfValue(sound);
        listen(*object, "onLoad");
        listen(*object, "onID3");
        return object;
    }
    // sound.loadSound(server + path, streaming) from the remote movie's context, then frames until
    // "onLoad" is heard.
    void loadSound(ScriptObject& sound, const std::string& path, bool streaming) {
        startLoad(sound, path, streaming);
        runUntilHeard({"onLoad"});
    }

public:
    // sound.loadSound(server + path, streaming) from the remote movie's context.
    void startLoad(ScriptObject& sound, const std::string& path, bool streaming) {
        startLoadFrom(sound, server_.url() + path, streaming, remote_);
    }
    // sound.loadSound(url, streaming) from the sender's context.
    void startLoadFrom(ScriptObject& sound, const std::string& url, bool streaming, SecurityContext* sender) {
        runtime().setCurrentSecurityContext(sender);
        (void)callSound(sound, LegacySoundMethod::kLoadSound, {text(url.c_str()), ScriptAtom::boolean(streaming)});
        runtime().setCurrentSecurityContext(nullptr);
    }

protected:

    SecurityContext* remote_ = nullptr;
};

// A sound loaded whole: its tags are announced, then "onLoad" (true); its duration is the MP3's second
// and its byte counts the file's.
TEST_F(LegacySoundLoadsTest, AnMp3LoadedWholeReachesOnLoadWithItsDuration) {
    ScopedRCScriptAtom holder;
    ScriptObject* sound = newSound(holder);
    loadSound(*sound, "/tagged.mp3", false);
    EXPECT_EQ(heard(), (std::vector<std::string>{"onID3()", "onLoad(true)"}));
    const ScriptAtom duration = callSound(*sound, LegacySoundMethod::kDuration);
    ASSERT_FALSE(duration.isUndefined());
    EXPECT_GE(atomToNumber(runtime(), duration), 1000);
    EXPECT_LE(atomToNumber(runtime(), duration), 1100);
    const auto size = std::filesystem::file_size(server_.folder() / "tagged.mp3");
    EXPECT_EQ(shown(callSound(*sound, LegacySoundMethod::kBytesLoaded)), std::to_string(size));
    EXPECT_EQ(shown(callSound(*sound, LegacySoundMethod::kBytesTotal)), std::to_string(size));
    ScriptObject* id3 = NativeCallRecord::objectOfValue(callSound(*sound, LegacySoundMethod::kId3));
    ASSERT_NE(id3, nullptr);
    EXPECT_EQ(member(*id3, "songname"), "'Night Song'");
}

// A missing sound, streamed or not, ends with "onLoad" (false).
TEST_F(LegacySoundLoadsTest, AMissingSoundEndsWithAFailedLoad) {
    for (const bool streaming : {false, true}) {
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* sound = newSound(holder);
        loadSound(*sound, "/missing.mp3", streaming);
        EXPECT_EQ(heard(), (std::vector<std::string>{"onLoad(false)"})) << streaming;
    }
}

// While the administrator's LocalFileReadDisable is on, local content loading a local sound hears
// "onLoad" (false); with the switch off the sound loads.
TEST_F(LegacySoundLoadsTest, LocalFileReadDisableRefusesALocalSound) {
    SecurityContext* local = contextOf("file:///d/m.lmv");
    const std::string url = "file://" + (server_.folder() / "tagged.mp3").string();
    ProcessSettings& settings = player_->globals().settings();
    for (const bool disabled : {true, false}) {
        settings.localFileReadDisabled = disabled;
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* sound = newSound(holder);
        startLoadFrom(*sound, url, false, local);
        runUntilHeard({"onLoad"});
        ASSERT_FALSE(heard().empty()) << disabled;
        EXPECT_EQ(heard().back(), disabled ? "onLoad(false)" : "onLoad(true)") << disabled;
    }
    settings.localFileReadDisabled = false;
}

// A picture or a movie is no sound: loaded whole or streamed, it ends with "onLoad" (false) and
// leaves no timeline behind.
TEST_F(LegacySoundLoadsTest, PicturesAndMoviesAreNoSounds) {
    ASSERT_EQ(std::system(("convert -size 6x4 xc:red " + (server_.folder() / "picture.png").string()).c_str()), 0);
    const std::vector<uint8_t> movie = MovieBuilder(8, false).showFrame().bytes();
    std::ofstream(server_.folder() / "movie.lmv", std::ios::binary)
        .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    for (const char* path : {"/picture.png", "/movie.lmv"}) {
        for (const bool streaming : {false, true}) {
            heard().clear();
            ScopedRCScriptAtom holder;
            ScriptObject* sound = newSound(holder);
            loadSound(*sound, path, streaming);
            EXPECT_EQ(heard(), (std::vector<std::string>{"onLoad(false)"})) << path << " " << streaming;
            const LegacySoundRecord* record = legacySoundRecordOf(holder);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(runtime().loadedSoundTimeline(record->loadedTimelineId), nullptr) << path << " " << streaming;
        }
    }
}

// A sound whose "onID3" starts another load: the first load, stopped there, reports no "onLoad"; the
// second does.
TEST_F(LegacySoundLoadsTest, ALoadStartedFromOnID3SupersedesTheEndingOne) {
    static LegacySoundLoadsTest* test = nullptr;
    static bool reloaded = false;
    test = this;
    reloaded = false;
    ScopedRCScriptAtom holder;
    ScriptObject* sound = newSound(holder);
    ScriptObject* onId3 = runtime().newPlainObject();
    onId3->setNativeDispatcher([](NativeCallRecord* call) {
        heard().push_back("onID3()");
        if (reloaded || call->thisObject() == nullptr) return;
        reloaded = true;
        test->startLoad(*call->thisObject(), "/tagged.mp3", false);
    });
    ScriptAtom handler;
    handler.makeObject(onId3);
    (void)sound->setVariable(runtime().internName("onID3"), handler, 0);
    loadSound(*sound, "/tagged.mp3", false);
    EXPECT_EQ(heard(), (std::vector<std::string>{"onID3()", "onID3()", "onLoad(true)"}));
}

// A Sound that loaded a sound and that nothing holds any more is reaped on the player's next entry,
// and takes its sound's timeline off the stage. Reading the tags gave the loaded sound's clip a legacy
// object, which the stage's removal event then meets and must not take for a script object of the
// newer generation.
TEST_F(LegacySoundLoadsTest, AReapedSoundTakesItsLoadedTimelineOffTheStage) {
    int32_t timelineId = LegacySoundRecord::kNone;
    {
        ScopedRCScriptAtom holder;
        ScriptObject* sound = newSound(holder);
        loadSound(*sound, "/tagged.mp3", false);
        ScriptAtom self;
        self.makeObject(sound);
        timelineId = legacySoundRecordOf(self)->loadedTimelineId;
        ScriptThread* loaded = runtime().loadedSoundTimeline(timelineId);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->rootObject(), nullptr);
        EXPECT_NE(loaded->rootObject()->parent(), nullptr);
        EXPECT_NE(NativeCallRecord::objectOfValue(callSound(*sound, LegacySoundMethod::kId3)), nullptr);
        EXPECT_NE(dynamic_cast<ScriptClipObject*>(loaded->rootObject()->scriptObject()), nullptr);
    }
    player_->doPlay(false);
    EXPECT_EQ(runtime().loadedSoundTimeline(timelineId), nullptr);
}

}  // namespace
}  // namespace lumio::testing
