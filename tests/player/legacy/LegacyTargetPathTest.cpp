#include <string>
#include <vector>

#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "platform/gc/GCRoot.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "tests/player/legacy/LegacyStageFixture.h"

namespace lumio {
namespace {

class LegacyTargetPathTest : public testing::LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        loadLevel(0, clipsMovie(8));
        loadLevel(1, clipsMovie(8));
    }
    // What the path names from the clip at from, as a dot path ("" for nothing).
    std::string resolve(const std::string& from, const char* path, uint32_t flags = 0) {
        return pathOf(resolveTargetPath(runtime(), *object(from), path, flags, nullptr));
    }
    // The clip object, counted once, of a new timeline on a new node that nothing else holds (so that
    // the next collection takes them without the timeline having ended); timeline is set to it.
    ScriptObject* countedObjectOfAnUnheldTimeline(ScriptThread*& timeline) {
        SObject* node = SObject::create(*host_);
        timeline = new (&gc()) ScriptThread(*services_, *movies_.back(), *node);
        ScriptObject* object = new (&gc()) ScriptClipObject(*timeline, runtime());
        object->incrementRef();
        return object;
    }
};

TEST_F(LegacyTargetPathTest, DotAndSlashPathsNameClipsFromTheirStart) {
    struct Case {
        const char* from;
        const char* path;
        const char* expected;
    };
    runtime().caseSensitive = false;
    // Members named like negative levels: a level name opening a path is a level, never a member.
    ScriptAtom clipA;
    clipA.makeObject(object("0.a"));
    for (const char* level : {"_level-1", "_level-2"}) ASSERT_TRUE(object("0")->setVariable(name(level), clipA, 0));
    for (const Case& c : {
             Case{"0", "a.b", "_level0.a.b"},
             Case{"0", "a/b", "_level0.a.b"},
             Case{"0.a.b", "_parent._parent.c", "_level0.c"},
             Case{"0.a.b", "../../c", "_level0.c"},
             Case{"0.a.b", "_root.c", "_level0.c"},
             Case{"0.a.b", "/a", "_level0.a"},
             Case{"0.a.b", "/", "_level0"},
             // A level name, then dot syntax until the first slash.
             Case{"0.c", "_level1.a/b", "_level1.a.b"},
             Case{"0.c", "_lumio1", "_level1"},
             Case{"0", "_level7", ""},
             Case{"0", "_level-1", ""},
             Case{"0", "_level-2", ""},
             // In slash syntax a ':' ends a name.
             Case{"0", "/a/b:", "_level0.a.b"},
             Case{"0", "A.B", "_level0.a.b"},
             // The security root has no parent clip.
             Case{"0", "_parent", ""},
             Case{"0", "..", ""},
             Case{"0", "missing", ""},
             Case{"0", "", ""},
         }) {
        EXPECT_EQ(resolve(c.from, c.path), c.expected) << c.from << " " << c.path;
    }
    // Names compare with their case in movies that say so.
    runtime().caseSensitive = true;
    EXPECT_EQ(resolve("0", "A.B"), "");
    EXPECT_EQ(resolve("0", "_Root.a"), "");
    runtime().caseSensitive = false;
    EXPECT_EQ(resolve("0", "_ROOT.a"), "_level0.a");
}

TEST_F(LegacyTargetPathTest, VersionFourCodeReadsOnlySlashPaths) {
    runtime().version4Code = true;
    EXPECT_EQ(resolve("0.a.b", "../../c"), "_level0.c");
    EXPECT_EQ(resolve("0.a.b", "_parent"), "") << "no _parent before version 5";
    EXPECT_EQ(resolve("0", "a.b"), "") << "no dot syntax: one name \"a.b\"";
    EXPECT_EQ(resolve("0", "/a/b"), "_level0.a.b");
}

TEST_F(LegacyTargetPathTest, RootStopsAtALockRootClipOfANewerMovieUnlessOverridden) {
    clip("0.a")->rootObject()->set(SObjectFlag::RootBoundary);
    EXPECT_EQ(resolve("0.a.b", "_root"), "_level0.a");
    EXPECT_EQ(resolve("0.a.b", "/c"), "") << "the absolute path starts at the lock root too";
    stageRuntime().lockRootOverride = true;
    EXPECT_EQ(resolve("0.a.b", "_root"), "_level0");

    // A lock root of a movie before version 7 does not count.
    LegacyStageFixture::TearDown();
    LegacyStageFixture::SetUp();
    loadLevel(0, clipsMovie(6));
    clip("0.a")->rootObject()->set(SObjectFlag::RootBoundary);
    EXPECT_EQ(resolve("0.a.b", "_root"), "_level0");
}

TEST_F(LegacyTargetPathTest, MembersOnThePathLeadToObjectsAndClips) {
    ScriptObject* root = object("0");
    ScriptObject* holder = newObject();
    ScriptAtom holderValue;
    holderValue.makeObject(holder);
    ASSERT_TRUE(root->setVariable(name("holder"), holderValue, 0));
    ScriptAtom clipValue;
    clipValue.makeObject(object("1.a"));
    ASSERT_TRUE(holder->setVariable(name("target"), clipValue, 0));
    ASSERT_TRUE(root->setVariable(name("count"), ScriptAtom(5 << 3), 0));

    EXPECT_EQ(resolveTargetPath(runtime(), *root, "holder", 0, nullptr), holder);
    EXPECT_EQ(resolve("0", "holder.target.b"), "_level1.a.b");
    EXPECT_EQ(resolve("0", "holder.target", kPathClipsOnly), "") << "the path may not pass through objects";
    EXPECT_EQ(resolveTargetPath(runtime(), *root, "holder.missing", 0, nullptr), nullptr);
    // A primitive on the way ends the path with the coercion warning.
    EXPECT_EQ(resolveTargetPath(runtime(), *root, "count", 0, nullptr), nullptr);
    EXPECT_NE(runtime().warnings.find("Parameters of primitive types are no longer coerced"), std::string::npos);

    // The global object is a plain position from content above version 5.
    stageRuntime().global = newObject();
    ASSERT_TRUE(stageRuntime().global->setVariable(name("shared"), holderValue, 0));
    EXPECT_EQ(resolveTargetPath(runtime(), *object("0.a"), "_global.shared", 0, nullptr), holder);
    // Before version 6 "_global" is a name like any other, unless names are compared exactly.
    runtime().actionVersion = 5;
    runtime().caseSensitive = false;
    EXPECT_EQ(resolveTargetPath(runtime(), *object("0.a"), "_global.shared", 0, nullptr), nullptr);
}

TEST_F(LegacyTargetPathTest, AnInaccessibleResultIsNotFound) {
    runtime().refused = object("0.a.b");
    EXPECT_EQ(resolve("0", "a.b"), "");
    EXPECT_EQ(findClip(runtime(), *clip("0"), "a/b", false, nullptr), nullptr);
    EXPECT_EQ(findClipFromNode(runtime(), nullptr, "a/b", nullptr), nullptr);
    EXPECT_EQ(findClipFromNode(runtime(), nullptr, "a", nullptr), clip("0.a")) << "from the security root";
    runtime().refused = object("0.a");
    EXPECT_EQ(findClip(runtime(), *clip("0"), "a/b", false, nullptr), clip("0.a.b")) << "passing through is allowed";
}

TEST_F(LegacyTargetPathTest, ClipValuesCarryTheirPathAndFindItAgain) {
    ScriptAtom value;
    value.makeObject(object("1.a.b"));
    ASSERT_EQ(value.tag(), ScriptAtom::kMovieClipTag);
    EXPECT_STREQ(value.handleValue()->path(), "_level1.a.b");
    EXPECT_EQ(runtime().findTargetPath("_level1.a.b"), object("1.a.b"));
    EXPECT_EQ(runtime().findTargetPath("a.b"), object("0.a.b"));
}

TEST_F(LegacyTargetPathTest, FrameReferencesNameAClipAndAFrameNumberOrLabel) {
    struct Case {
        const char* reference;
        const char* clip;  // null: not found
        int32_t frame;
    };
    for (const Case& c : {
             Case{"3", "0", 2},
             Case{"2x", nullptr, 0},
             Case{"a:5", "0.a", 4},
             Case{"/a/b: 2", "0.a.b", 1},
             Case{"_level1.a.b:-2", nullptr, 0},
             Case{"2147483648", nullptr, 0},
             Case{"a:-2147483648", nullptr, 0},
             Case{"2147483647", "0", 2147483646},
             Case{"_level1:two", "1", 1},
             Case{"_level0:nolabel", nullptr, 0},
             Case{"missing:1", nullptr, 0},
         }) {
        int32_t frame = -1;
        ScriptThread* found = resolveFrameReference(runtime(), c.reference, nullptr, &frame);
        EXPECT_EQ(found, c.clip != nullptr ? clip(c.clip) : nullptr) << c.reference;
        if (c.clip != nullptr) {
            EXPECT_EQ(frame, c.frame) << c.reference;
        }
    }
    const char* rest = nullptr;
    EXPECT_EQ(splitTargetPath(runtime(), "a.b:speed", nullptr, &rest), clip("0.a.b"));
    EXPECT_STREQ(rest, "speed");
    EXPECT_EQ(splitTargetPath(runtime(), "b.x", clip("0.a"), &rest), clip("0.a.b"));
    EXPECT_STREQ(rest, "x");
}

TEST_F(LegacyTargetPathTest, ClipsAreDuplicatedAndRemovedByTheirParents) {
    ScriptObject* init = newObject();
    ASSERT_TRUE(init->setVariable(name("speed"), ScriptAtom(3 << 3), 0));
    ScriptThread* copy = duplicateClip(runtime(), *clip("0.a"), "a2", 5, init);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, clip("0.a2"));
    EXPECT_EQ(copy->rootObject()->depth, 5);
    EXPECT_EQ(resolve("0", "a2.b"), "_level0.a2.b") << "the copy plays its own first frame";
    ScriptVariable* speed = object("0.a2")->findVariable("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->value, ScriptAtom(3 << 3));

    EXPECT_EQ(duplicateClip(runtime(), *clip("0"), "main", 5, nullptr), nullptr) << "a movie's main timeline";
    EXPECT_EQ(duplicateClip(runtime(), *clip("0.c"), "deep", kHighestLevelWithoutPrivilege + 1, nullptr), nullptr);

    ScriptObject* copyObject = object("0.a2");
    ScriptObject* copyChild = object("0.a2.b");
    ScriptAtom copyValue;
    copyValue.makeObject(copyObject);
    removeClip(runtime(), *copy);
    EXPECT_EQ(clip("0.a2"), nullptr);
    EXPECT_TRUE(copyObject->isCleared());
    EXPECT_TRUE(copyChild->isCleared());
    EXPECT_EQ(copyObject->getClip(), nullptr);
    EXPECT_EQ(copyValue.handleValue()->resolve(0), nullptr) << "no clip at its path now";
    EXPECT_EQ(resolve("0", "a2"), "");
    // The main clip of a level unloads its level.
    removeClip(runtime(), *clip("1"));
    EXPECT_EQ(stageRuntime().unloadedLevels, std::vector<int32_t>{1});
}

TEST_F(LegacyTargetPathTest, ObjectsOfRemovedClipsLetGoOfTheirTimelines) {
    struct Case {
        const char* removal;
        void (*remove)(SObject& levelRoot);
        const char* level;
    };
    const pelgc::GCRoot stageRoot(&gc(), &stage_, sizeof stage_);
    for (const Case& c : {
             Case{"by depth", [](SObject& root) { (void)Placement::removeObjectAtDepth(root, 1); }, "0"},
             Case{"all children", [](SObject& root) { Placement::removeAllChildren(root); }, "1"},
         }) {
        const std::string level = c.level;
        ScriptObject* kept[2] = {object(level + ".a"), object(level + ".a.b")};
        for (ScriptObject* each : kept) each->incrementRef();  // the script values that keep them
        pelgc::GCRoot root(&gc(), kept, sizeof kept);
        c.remove(*clip(level)->rootObject());
        // The timelines are collected; the kept objects must not lead to them.
        gc().collect(false);
        for (ScriptObject* each : kept) {
            EXPECT_EQ(each->getClip(), nullptr) << c.removal;
            EXPECT_TRUE(each->isCleared()) << c.removal;
        }
        EXPECT_EQ(resolve(level, "a.b"), "") << c.removal;
        for (ScriptObject* each : kept) pelgc::RCObject::decrementRef(each);
    }
}

TEST_F(LegacyTargetPathTest, AnObjectOutlivingItsTimelineCollectedWithoutEndingHasNoClip) {
    // A clip's timeline and node are collected without the timeline having ended (nobody removed the
    // clip) while a script value keeps the clip's object.
    ScriptThread* timeline = nullptr;
    ScriptObject* kept = countedObjectOfAnUnheldTimeline(timeline);
    const pelgc::GCRoot root(&gc(), &kept, sizeof kept);
    ASSERT_EQ(kept->getClip(), timeline);
    gc().collect(false);
    EXPECT_EQ(kept->getClip(), nullptr);
    EXPECT_EQ(pathOf(kept), "");
    pelgc::RCObject::decrementRef(kept);
}

TEST_F(LegacyTargetPathTest, AnObjectDyingAfterItsTimelineWasCollectedReachesNoTimeline) {
    // As at a player's close, whose last collection destroys what only the player held: the clip's
    // timeline and node were collected (their memory cleared) in an earlier collection that the
    // object outlived, and the object dies in a later one, never asking the timeline for its node. A
    // call on the collected timeline would go unseen here (the collector's memory stays mapped, and
    // cleared it reads as no node); UBSan reports it.
    ScriptThread* timeline = nullptr;
    ScriptObject* kept = countedObjectOfAnUnheldTimeline(timeline);
    {
        const pelgc::GCRoot root(&gc(), &kept, sizeof kept);
        gc().collect(false);
    }
    pelgc::RCObject::decrementRef(kept);
    kept = nullptr;
    gc().collect(false);
}

TEST_F(LegacyTargetPathTest, VariableNamesInValuesGetTheirCanonicalPath) {
    struct Case {
        const char* from;  // null: the root movie
        const char* name;
        const char* expected;
    };
    runtime().caseSensitive = false;
    for (const Case& c : {
             Case{nullptr, "/a/b:c", "_level0/a/b:c"},
             Case{nullptr, "_root.a.b.c", "_level0/a/b:c"},
             Case{"0.a", "v", "_level0/a:v"},
             Case{"0.a", "_parent.x", "_level0:x"},
             Case{"0.a.b", "_level1.c.v", "_level1/c:v"},
             Case{"0.a", "_ROOT.c:v", "_level0/c:v"},
             // A path to no clip is normalised as text from the clip that spoke.
             Case{"0.a", "gone.v", "_level0/a/gone:v"},
         }) {
        ScriptThread* speaker = c.from != nullptr ? clip(c.from) : nullptr;
        ScriptAtom value;
        value.makeString(runtime(), c.name, 8);
        EXPECT_EQ(variablePathOfAtom(runtime(), speaker, value), c.expected) << c.name;
    }
    EXPECT_EQ(variablePathOfAtom(runtime(), nullptr, ScriptAtom::undefined()), "");
}

TEST_F(LegacyTargetPathTest, TargetValuesBecomeClipValuesOrNull) {
    const auto target = [this](ScriptThread* context, ScriptAtom value) {
        targetValueToClip(runtime(), context, &value);
        return value.kind() == ScriptAtom::Kind::kMovieClip ? pathOf(value.handleValue()->resolve(0))
                                                            : value.isNull() ? "null" : "other";
    };
    ScriptAtom path;
    path.makeString(runtime(), "a.b", 8);
    ScriptAtom missing;
    missing.makeString(runtime(), "nowhere", 8);
    ScriptAtom clipC;
    clipC.makeMovieClip(runtime(), clip("0.c"));
    EXPECT_EQ(target(nullptr, path), "_level0.a.b");
    EXPECT_EQ(target(clip("1"), path), "_level1.a.b");
    EXPECT_EQ(target(clip("0.a"), ScriptAtom(uint64_t{1} << 3)), "_level1");
    EXPECT_EQ(target(nullptr, ScriptAtom(uint64_t{5} << 3)), "null");
    EXPECT_EQ(target(nullptr, missing), "null");
    EXPECT_EQ(target(nullptr, ScriptAtom::boolean(true)), "null");
    EXPECT_EQ(target(clip("1"), clipC), "_level0.c");
}

}  // namespace
}  // namespace lumio
