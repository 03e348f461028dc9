#include <cmath>
#include <limits>
#include <string>

#include "display/list/SObject.h"
#include "net/security/SecurityContextTable.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/vm/PlayerLegacyRuntime.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio::testing {
namespace {

class LegacyClipPropertiesTest : public LegacyClipFixture {
protected:
    // The clip's own legacy object, which its node holds.
    ScriptObject& clipObject() {
        if (clip_ == nullptr) clip_ = runtime().legacyObjectOf(clipTimeline());
        return *clip_;
    }
    void write(int32_t index, ScriptAtom value) { runtime().setClipProperty(clipObject(), index, value); }
    ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }

    ScriptObject* clip_ = nullptr;
};

TEST_F(LegacyClipPropertiesTest, NamesFindTheirIndexWithTheirCaseIgnoredButOnlyAfterAnUnderscore) {
    loadMovie(10);
    struct Case {
        const char* name;
        int32_t index;
    };
    for (const Case& c : {Case{"_x", 0}, Case{"_ALPHA", 6}, Case{"_Quality", 19}, Case{"_ymouse", 21}, Case{"x", -1},
                          Case{"_xx", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runtime().builtinPropertyIndex(text(c.name)), c.index);
    }
    EXPECT_EQ(runtime().builtinPropertyIndex(number(0)), -1) << "only texts name properties";
}

TEST_F(LegacyClipPropertiesTest, ReadsOfAPlacedClipByMovieVersion) {
    struct Case {
        uint8_t version;
        int32_t index;
        const char* shown;
    };
    // A fresh movie per row: the clip at the origin, unscaled, at its first of one frame, quality high.
    const Case cases[] = {
        {10, 0, "0"},       {10, 2, "100"},      {10, 4, "1"},
        {10, 5, "1"},       {10, 6, "100"},      {10, 7, "true"},
        {10, 10, "0"},      {10, 11, "'/clip'"}, {10, 12, "1"},
        {10, 13, "'clip'"}, {10, 14, "''"},      {10, 15, "'http://media.example/clips.lmv'"},
        {10, 16, "1"},      {10, 17, "null"},    {10, 18, "5"},
        {10, 19, "'HIGH'"}, {5, 17, "1"},        {10, 22, "no read: undefined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " #" + std::to_string(c.index));
        loadMovie(c.version);
        EXPECT_EQ(read(c.index), c.shown);
    }
    // The numbers past the table: 0 up to 25, 1 beyond.
    EXPECT_EQ(runtime().getClipNumber(*clipNode(), 25), 0.0);
    EXPECT_EQ(runtime().getClipNumber(*clipNode(), 26), 1.0);
}

// The host's URLs are UTF-8: a movie of any version reads its own URL as written, characters outside
// ASCII included, though movies before version 6 read their other texts in the system code page.
TEST_F(LegacyClipPropertiesTest, TheUrlReadsAsWrittenInMoviesOfEveryVersion) {
    movieUrl = "file:///home/u/Stra\u00dfe/caf\u00e9 \u2603.lmv";
    for (const uint8_t version : {uint8_t{5}, uint8_t{6}, uint8_t{10}}) {
        SCOPED_TRACE(version);
        loadMovie(version);
        EXPECT_EQ(read(15), "'" + movieUrl + "'");
    }
}

TEST_F(LegacyClipPropertiesTest, WritesAreCoercedAndAppliedThroughThePlayersSetter) {
    // What is written: a text, a number, or one of the special values.
    enum class Value { kText, kNumber, kNull, kUndefined, kFalse };
    struct Case {
        const char* what;
        int32_t index;
        Value kind;
        const char* text;
        double number;
        int32_t readIndex;
        const char* shown;
    };
    const Case cases[] = {
        {"x from text", 0, Value::kText, "12.5", 0, 0, "12.5"},
        {"x from a text that is no number", 0, Value::kText, "far", 0, 0, "0"},
        {"alpha", 6, Value::kNumber, nullptr, 50, 6, "50"},
        {"hidden", 7, Value::kNumber, nullptr, 0, 7, "false"},
        {"x scale", 2, Value::kNumber, nullptr, 250, 2, "250"},
        {"rotation reads reduced", 10, Value::kNumber, nullptr, 270, 10, "-90"},
        {"target is read-only", 11, Value::kText, "/x", 0, 13, "'clip'"},
        {"url is read-only", 15, Value::kText, "x", 0, 15, "'http://media.example/clips.lmv'"},
        {"a name", 13, Value::kText, "hero", 0, 13, "'hero'"},
        {"null names the clip null", 13, Value::kNull, nullptr, 0, 13, "'null'"},
        {"quality by name in any case", 19, Value::kText, "best", 0, 19, "'BEST'"},
        {"best quality is highest", 19, Value::kText, "BEST", 0, 16, "2"},
        {"linear qualities read as their level", 19, Value::kText, "8X8LINEAR", 0, 19, "'8X8'"},
        {"8x8 is not high quality", 19, Value::kText, "8x8", 0, 16, "0"},
        {"an unknown quality changes nothing", 19, Value::kText, "ultra", 0, 19, "'HIGH'"},
        {"focus rectangle off", 17, Value::kFalse, nullptr, 0, 17, "false"},
        {"focus rectangle unset again", 17, Value::kUndefined, nullptr, 0, 17, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadMovie(10);
        clip_ = nullptr;
        ScriptAtom value;
        switch (c.kind) {
            case Value::kText: value = text(c.text); break;
            case Value::kNumber: value = number(c.number); break;
            case Value::kNull: value = ScriptAtom::null(); break;
            case Value::kUndefined: value = ScriptAtom::undefined(); break;
            case Value::kFalse: value = ScriptAtom::boolean(false); break;
        }
        write(c.index, value);
        EXPECT_EQ(read(c.readIndex), c.shown);
    }
}

TEST_F(LegacyClipPropertiesTest, LookupsReadAndWriteATimelinesPropertiesThroughItsClipObject) {
    loadMovie(10);
    RCScriptAtom value;
    ASSERT_TRUE(runtime().getClipProperty(clipTimeline(), 13, &value));
    EXPECT_EQ(shown(value), "'clip'");
    EXPECT_TRUE(runtime().setClipProperty(clipTimeline(), 0, number(15)));
    EXPECT_EQ(read(0), "15");
    EXPECT_FALSE(runtime().getClipProperty(clipTimeline(), 22, &value)) << "past the table";
    ASSERT_TRUE(runtime().getClipProperty(rootTimeline(), 11, &value));
    EXPECT_EQ(shown(value), "'/'") << "level 0's root clip";
    value.release();
}

TEST_F(LegacyClipPropertiesTest, ScalesOutsideVersionFourCodeAreTheStoredOnesEvenForASkewedMatrix) {
    loadMovie(10);
    write(2, number(50));
    SObject& node = *clipNode();
    node.matrix.setB(0.75);
    EXPECT_EQ(read(2), "50");
    // Version-4 code measures the matrix column instead: (0.5, 0.75) is 90.1% long.
    TestLegacyRuntime version4(*player_);
    version4.version4Code = true;
    EXPECT_NEAR(version4.getClipNumber(node, 2), 100.0 * std::hypot(0.5, 0.75), 0.01);
    EXPECT_NEAR(version4.getClipNumber(node, 10), std::atan2(0.75, 0.5) * 180.0 / M_PI, 0.05);
}

TEST_F(LegacyClipPropertiesTest, TheSizeIsMeasuredInTheParentsSpaceAndTheMouseInTheClips) {
    loadMovie(10);
    SObject& node = *clipNode();
    // An empty sprite has no size; the mouse at the stage origin sits at the clip's origin moved back.
    EXPECT_EQ(read(8), "0");
    node.matrix.tx = 200;
    EXPECT_EQ(read(20), "-10");
    EXPECT_NE(dynamic_cast<PlayerLegacyRuntime*>(&runtime()), nullptr) << "the content's runtime answers";
}

TEST_F(LegacyClipPropertiesTest, StagePointsMapIntoTheClipUnlessItsPathCannotBeInverted) {
    loadMovie(10);
    SObject& node = *clipNode();
    // Scaled by 2 and moved by 10 pixels; the root clip above it is the identity.
    node.matrix.fixed = {0x20000, 0, 0, 0x20000};
    node.matrix.tx = 200;
    SPOINT point{600, 400};
    runtime().stageToLocal(node, point, false);
    EXPECT_EQ(point.x, 200);
    EXPECT_EQ(point.y, 200);
    node.matrix.fixed = {0, 0, 0, 0x10000};
    SPOINT unchanged{600, 400};
    runtime().stageToLocal(node, unchanged, false);
    EXPECT_EQ(unchanged.x, 600);
    EXPECT_EQ(unchanged.y, 400);
}

TEST_F(LegacyClipPropertiesTest, StagePointsGoThroughTheProjectionOfA3DClip) {
    loadMovie(10);
    SObject& node = *clipNode();
    // Moved 10 pixels right, then made 3D: the move lives in its 3D matrix, its 2D one is the identity.
    node.matrix.tx = 200;
    node.enable3DCache();
    ASSERT_TRUE(node.is3D());
    SPOINT point{600, 400};
    runtime().stageToLocal(node, point, false);
    // On the plane z = 0 the perspective changes nothing: only the move is undone.
    EXPECT_EQ(point.x, 400);
    EXPECT_EQ(point.y, 400);
}

// A runtime that names every clip's path by the form it is asked for.
class PathFormRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;
    char* slashTargetPathOf(ScriptThread&, bool version8Form) override {
        return stringDuplicate(version8Form ? "/newer" : "/older");
    }
};

TEST_F(LegacyClipPropertiesTest, TheTargetPathTakesTheFormOfItsMoviesVersion) {
    for (const uint8_t version : {uint8_t{7}, uint8_t{8}}) {
        SCOPED_TRACE(version);
        loadMovie(version);
        PathFormRuntime paths(*player_);
        ScriptAtom value;
        ASSERT_TRUE(paths.getClipProperty(*clipNode(), 11, &value));
        EXPECT_EQ(shown(value), version >= 8 ? "'/newer'" : "'/older'");
        // A lock root ends the walk at the clip itself: its own movie decides.
        clipNode()->set(SObjectFlag::RootBoundary);
        EXPECT_EQ(LegacyRuntime::usesVersion8TargetForm(*clipNode()), version >= 8);
    }
}

TEST_F(LegacyClipPropertiesTest, TargetPathsOfNewerMoviesStartBelowTheNearestLockRoot) {
    loadMovie(10);
    ScriptThread& clip = clipTimeline();
    struct Case {
        bool lockRoot;
        bool version8Form;
        const char* path;
    };
    for (const Case& c : {Case{false, false, "/clip"}, Case{false, true, "/clip"}, Case{true, false, "/clip"},
                          Case{true, true, "/"}}) {
        if (c.lockRoot) clipNode()->set(SObjectFlag::RootBoundary);
        char* path = runtime().slashTargetPathOf(clip, c.version8Form);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, c.path) << c.lockRoot << c.version8Form;
        pelgc::systemFree(path);
    }
}

TEST_F(LegacyClipPropertiesTest, ATextFieldIsNamedByItsOwnPath) {
    constexpr uint16_t kFieldId = 3;
    constexpr uint16_t kDefineEditText = 37;
    // A text field with empty bounds, no flags and no variable, placed on the root as "field".
    loadMovie(10, [](MovieBuilder& movie) {
        movie.tag(kDefineEditText, {kFieldId, 0, 0x00, 0x00, 0x00, 0x00}).place(kFieldId, 2, "field");
    });
    SObject* field = rootTimeline().rootObject()->firstChild();
    while (field != nullptr && static_cast<CharacterKind>(field->kind()) != CharacterKind::EditText) {
        field = field->nextSibling();
    }
    ASSERT_NE(field, nullptr) << "the first frame placed the text field";
    ScriptAtom value;
    ASSERT_TRUE(runtime().getClipProperty(*field, 11, &value));
    EXPECT_EQ(shown(value), "'/field'");
}

TEST_F(LegacyClipPropertiesTest, OlderMoviesReadTheStagesFocusRectanglesAsANumber) {
    loadMovie(5);
    stages_.focusRects = false;
    EXPECT_EQ(read(17), "0");
    // A write goes to the stage's switch through the player's setter.
    clip_ = nullptr;
    write(17, number(1));
    EXPECT_EQ(read(17), "1");
    // The root clip of a newer movie reads the stage's switch as a truth value.
    loadMovie(10);
    ScriptAtom value;
    ASSERT_TRUE(runtime().getClipProperty(*rootTimeline().rootObject(), 17, &value));
    EXPECT_EQ(shown(value), "true");
}

TEST_F(LegacyClipPropertiesTest, TheQualityIsThePlayersOneForStageAndClipsAlike) {
    loadMovie(10);
    EXPECT_TRUE(player_->setQualityByName("medium"));
    EXPECT_EQ(read(19), "'MEDIUM'");
    EXPECT_EQ(stages_.layouts, 1) << "a new quality lays the stage out again";
    // The display-property setter's high quality moves the stage's quality along.
    player_->setDisplayProperty(clipNode(), CorePlayer::kDisplayPropertyHighQuality, 0);
    EXPECT_EQ(read(19), "'LOW'");
    player_->setDisplayProperty(clipNode(), CorePlayer::kDisplayPropertyHighQuality, 2);
    EXPECT_EQ(read(16), "2");
    EXPECT_FALSE(player_->setQualityByName(nullptr));
    EXPECT_STREQ(player_->qualityName(), "BEST");

    // Steps by name (text) or by the high-quality number: the name read back, and whether the stage was
    // laid out again (only when the quality changed).
    struct Step {
        const char* name;
        double high;
        const char* reads;
        bool laidOut;
    };
    const Step steps[] = {
        {"LOW", 0, "LOW", true},
        {nullptr, 1, "HIGH", true},
        {nullptr, 1, "HIGH", false},
        {nullptr, 2, "BEST", true},
        {nullptr, 1, "BEST", false},
        {"HIGH", 0, "HIGH", true},
        {nullptr, 1, "HIGH", false},
        {"high", 0, "HIGH", false},
        {"8x8", 0, "8X8", true},
        {nullptr, 1, "HIGH", true},
    };
    for (const Step& step : steps) {
        const int before = stages_.layouts;
        if (step.name != nullptr) {
            EXPECT_TRUE(player_->setQualityByName(step.name));
        } else {
            player_->setDisplayProperty(clipNode(), CorePlayer::kDisplayPropertyHighQuality, step.high);
        }
        const std::string label = step.name != nullptr ? step.name : std::to_string(step.high);
        EXPECT_STREQ(player_->qualityName(), step.reads) << label;
        EXPECT_EQ(stages_.layouts != before, step.laidOut) << label << " reading " << step.reads;
    }
}

TEST_F(LegacyClipPropertiesTest, BitmapDrawsSupersampleAsTheMainStageDoes) {
    loadMovie(10);
    for (const int32_t scale : {1, 2, 16}) {
        stages_.antialiasScale = scale;
        EXPECT_EQ(runtime().bitmapDrawFactor(), scale);
    }
    player_->setStages(nullptr);
    EXPECT_EQ(runtime().bitmapDrawFactor(), 4) << "without a stage: the high quality";
    player_->setStages(&stages_);
}

TEST_F(LegacyClipPropertiesTest, AClipOfPrivilegedContentIsWrittenOnlyByThatContent) {
    loadMovie(10);
    SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext& application = table.applicationContext();
    SecurityContext& remote = *table.contextForURL(UrlResolution("http://media.example/other.lmv"), 10, true, 1);
    ASSERT_TRUE(application.isPrivileged());
    clipObject().setOwnSecurityContext(&application);
    runtime().setCurrentSecurityContext(&remote);
    write(0, number(30));
    EXPECT_EQ(read(0), "0");
    runtime().setCurrentSecurityContext(&application);
    write(0, number(30));
    EXPECT_EQ(read(0), "30");
    clipObject().setOwnSecurityContext(nullptr);
    runtime().setCurrentSecurityContext(nullptr);
}

}  // namespace
}  // namespace lumio::testing
