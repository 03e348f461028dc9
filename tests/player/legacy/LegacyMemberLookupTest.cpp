/*
 * Checks how legacy script code finds a member by name: on the object, along its prototypes,
 * through getters and __resolve, and among the built-in names of clips. getMember and
 * getMemberCaseSensitive are run on the same kinds of objects where their rules differ, with the
 * running code's version, the content's version and the version-4 switch set on the runtime
 * beforehand. The last two tests follow a placed clip to the class registered for its symbol,
 * first by direct calls and then through a timeline. They need registerWidget for the call stacks
 * and the recording constructor, and TearDown to take these apart in order.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/movie/ClipActions.h"
#include "tests/player/legacy/LegacyStageFixture.h"
#include "tests/player/legacy/StandInContexts.h"
#include "tests/player/movie/MovieBuilder.h"

namespace lumio {
namespace {

// The objects the native class constructor of the fixture's "Widget" class ran on, in order.
std::vector<ScriptObject*> constructedObjects;
// A dispatcher is a plain function that can capture nothing, so it reports through the list above.
// Calls that don't construct are left out.
void recordConstruction(NativeCallRecord* call) {
    if (call->constructing) constructedObjects.push_back(toScriptObject(*call->runtime, call->thisValue));
}

// Builds objects, prototype chains and a small movie for the tests, and owns the call stacks that
// class construction runs on.
class LegacyMemberLookupTest : public testing::LegacyStageFixture {
protected:
    ScriptAtom objectValue(ScriptObject* object) {
        ScriptAtom value;
        value.makeObject(object);
        return value;
    }
    // Adds the slot itself and assigns its value directly, so that a test can choose the version
    // flags.
    void store(ScriptObject* object, const char* text, ScriptAtom value, uint16_t flags = 0) {
        ScriptVariable* slot = object->addSlot(name(text), flags);
        ScriptAtom::assignInObject(&gc(), &slot->value, value);
    }
    // A chain of count new prototypes above object; the last one holds "m" = 1.
    void chainPrototypes(ScriptObject* object, int count) {
        // For a count of 2 the chain is object -> P1 -> P2, with "m" on P2, so a lookup has to
        // pass every prototype to find it. A failed assertion ends just this helper, not the test
        // that called it.
        for (int i = 0; i < count; ++i) {
            ScriptObject* prototype = newObject();
            ASSERT_TRUE(object->setPrototype(objectValue(prototype), 0));
            object = prototype;
        }
        // An integer atom carries its value above three tag bits, so 1 << 3 is the integer 1; the
        // same form is used for the integers further down.
        store(object, "m", ScriptAtom(1 << 3));
    }
    // A version-8 movie whose clip "w" shows the sprite exported as "Widget" (with the clip actions,
    // when given) and whose clip "p" shows a sprite without an export name.
    static std::vector<uint8_t> widgetMovie(const std::vector<uint8_t>& clipActions) {
        constexpr uint16_t kExportAssets = 56;
        constexpr uint16_t kPlainSprite = 4;
        testing::MovieBuilder movie(8, false);
        movie.defineSprite(kEmptySprite).defineSprite(kPlainSprite);
        // The tag holds a count of 1 in two bytes, low byte first, then the sprite's id in the
        // same order and the name with its closing 0.
        movie.tag(kExportAssets, {1, 0, testing::MovieBuilder::lo(kEmptySprite), testing::MovieBuilder::hi(kEmptySprite),
                                  'W', 'i', 'd', 'g', 'e', 't', 0});
        if (clipActions.empty()) {
            movie.place(kEmptySprite, 1, "w");
        } else {
            movie.placeWithClipActions(kEmptySprite, 1, "w", clipActions);
        }
        // Clip "p" goes to a depth of its own, so it stands beside "w" in the same frame instead
        // of taking its place.
        movie.place(kPlainSprite, 2, "p").showFrame();
        return movie.bytes();
    }
    // Attaches call stacks for the test and registers "Widget", a class of a native constructor that
    // records the objects it runs on (constructedObjects, emptied here); answers its prototype.
    ScriptObject* registerWidget() {
        for (int i = 0; i < 3; ++i) stacks_.push_back(std::make_unique<LumioScriptStack>(&gc()));
        // The runtime gets bare pointers, so the stacks must live until TearDown detaches them.
        runtime().attachCallStacks(stacks_[0].get(), stacks_[1].get(), stacks_[2].get());
        ScriptObject* widget = newObject();
        widget->setNativeDispatcher(&recordConstruction);
        ScriptObject* prototype = newObject();
        // The class's "prototype" variable is what a constructed clip gets as its prototype, so
        // the tests compare against the object returned here.
        EXPECT_TRUE(widget->setVariable(name("prototype"), objectValue(prototype), 0));
        EXPECT_TRUE(runtime().registerClass("Widget", widget));
        // The list is global and may still hold objects of an earlier test.
        constructedObjects.clear();
        return prototype;
    }
    void TearDown() override {
        // Stacks exist only if registerWidget ran. The runtime lets go of them and then of its
        // global objects before they are destroyed, and the base class takes down the rest last.
        if (!stacks_.empty()) {
            runtime().attachCallStacks(nullptr, nullptr, nullptr);
            runtime().releaseGlobalObjects();
            // The stacks go before their collector.
            stacks_.clear();
        }
        testing::LegacyStageFixture::TearDown();
    }
    // Keeps the attached stacks alive; an empty list tells TearDown that there is nothing to
    // detach.
    std::vector<std::unique_ptr<LumioScriptStack>> stacks_;
    // What the value stands for: a clip's dot path, "int:N" or "undefined".
    std::string describe(ScriptAtom value) {
        // A clip value holds a handle and not the object, so it has to be resolved before its path
        // can be built.
        if (value.tag() == ScriptAtom::kMovieClipTag) return pathOf(value.handleValue()->resolve(0));
        if (value.tag() == ScriptAtom::kIntegerTag) return "int:" + std::to_string(value.integerValue());
        // The fraction is cut off, so 2.5 reads as "number:2"; the prefix keeps it apart from an
        // integer of the same value.
        if (value.tag() == ScriptAtom::kNumberTag) return "number:" + std::to_string(static_cast<int>(value.numberValue()));
        if (value.tag() == ScriptAtom::kObjectTag) return "object";
        return value.isUndefined() ? "undefined" : "other";
    }
};

TEST_F(LegacyMemberLookupTest, VersionBitsHideMembersFromOlderOrNewerCode) {
    struct Case {
        uint16_t flags;
        int32_t version;
        bool visible;       // to the lookup of content before LMV 7
        bool visibleExact;  // to that of LMV 7 and later, which tests only the bits of 8 to 10
    };
    // A member marked kFromVersion7 is hidden from version-6 code in getMember, yet the exact
    // lookup finds it, since that one doesn't test the bit of version 7. With kFromVersion8 and
    // version 7 both miss. kSystemSet works the other way round: version 5 sees the member and
    // version 6 doesn't.
    for (const Case& c : {
             Case{0, 5, true, true},
             Case{kSystemSet, 5, true, true},
             Case{kSystemSet, 6, false, true},
             Case{kFromVersion6, 5, false, true},
             Case{kFromVersion6, 6, true, true},
             Case{kFromVersion7, 6, false, true},
             Case{kFromVersion7, 7, true, true},
             Case{kFromVersion8, 7, false, false},
             Case{kFromVersion8, 8, true, true},
             Case{kFromVersion9, 8, false, false},
             Case{kFromVersion10, 9, false, false},
             Case{kFromVersion10, 10, true, true},
             // Without running code the newest version counts.
             Case{kSystemSet, LegacyRuntime::kNewestActionVersion, false, true},
             Case{kFromVersion10, LegacyRuntime::kNewestActionVersion, true, true},
         }) {
        ScriptObject* object = newObject();
        store(object, "m", ScriptAtom(7 << 3), c.flags);
        // The version of the running code decides here, not the content version that other tests
        // set through runtime().version.
        runtime().actionVersion = c.version;
        RCScriptAtom value;
        EXPECT_EQ(getMember(runtime(), *object, name("m"), value, 0, nullptr), c.visible)
            << std::hex << c.flags << std::dec << " v" << c.version;
        EXPECT_EQ(getMemberCaseSensitive(runtime(), *object, name("m"), value, 0, nullptr), c.visibleExact)
            << std::hex << c.flags << std::dec << " v" << c.version;
    }
}

TEST_F(LegacyMemberLookupTest, InheritedMembersReportWhereTheyWereFound) {
    ScriptObject* object = newObject();
    chainPrototypes(object, 2);
    ScriptObject* first = object->getPrototype();
    ScriptObject* second = first->getPrototype();
    // "m" lies on the second prototype. Content of version 10 is told the first prototype above
    // the object, and content of version 6 the one that really holds the member. The value is the
    // same in both cases.
    for (const auto& [contentVersion, expected] : {std::pair{10, first}, std::pair{6, second}}) {
        runtime().version = contentVersion;
        RCScriptAtom value;
        ScriptObject* found = nullptr;
        ASSERT_TRUE(getMember(runtime(), *object, name("m"), value, kMemberReportFoundObject, &found));
        EXPECT_EQ(value, ScriptAtom(1 << 3));
        EXPECT_EQ(found, expected) << "content version " << contentVersion;
    }
    // Version-4 code reads only the object's own members.
    runtime().version4Code = true;
    // This is the same object whose inherited "m" was just found twice, so the switch alone makes
    // the lookup fail.
    RCScriptAtom value;
    EXPECT_FALSE(getMember(runtime(), *object, name("m"), value, 0, nullptr));
}

TEST_F(LegacyMemberLookupTest, AChainOfMoreThan256PrototypesAbortsTheScripts) {
    ScriptObject* longest = newObject();
    // "m" is on the last prototype, so finding it proves that all 256 were searched.
    chainPrototypes(longest, 256);
    RCScriptAtom value;
    EXPECT_TRUE(getMemberCaseSensitive(runtime(), *longest, name("m"), value, 0, nullptr));
    // Checked before the longer chain is searched, because that search sets the flag.
    EXPECT_FALSE(runtime().scriptsAborted());
    ScriptObject* tooLong = newObject();
    chainPrototypes(tooLong, 257);
    // One prototype more turns the lookup into a miss, although the member is there, and stops the
    // scripts as well.
    EXPECT_FALSE(getMember(runtime(), *tooLong, name("m"), value, 0, nullptr));
    EXPECT_TRUE(runtime().scriptsAborted());
}

TEST_F(LegacyMemberLookupTest, SuperReferencesSearchAbovePrototypeOfThis) {
    // self -> p1 (m = 1) -> p2 (m = 2) -> p3 (m = 3)
    ScriptObject* self = newObject();
    // Moves up the chain as it is built, so each new prototype is set on the one before and "m"
    // tells by its number which prototype answered.
    ScriptObject* at = self;
    for (int i = 1; i <= 3; ++i) {
        ScriptObject* prototype = newObject();
        store(prototype, "m", ScriptAtom(static_cast<uint64_t>(i) << 3));
        ASSERT_TRUE(at->setPrototype(objectValue(prototype), 0));
        at = prototype;
    }
    ScriptObject* super1 = newObject();
    // A super object points at what it is the super of. With self as its target, the search begins
    // above p1 and finds the 2 of p2.
    super1->setSuperTarget(objectValue(self));
    ScriptObject* super2 = newObject();
    // The target is itself a super object, so the levels add up: the search starts one prototype
    // higher and finds the 3 of p3.
    super2->setSuperTarget(objectValue(super1));
    RCScriptAtom value;
    ASSERT_TRUE(getMember(runtime(), *super1, name("m"), value, 0, nullptr));
    EXPECT_EQ(value, ScriptAtom(2 << 3)) << "one super level: two prototypes above this";
    ASSERT_TRUE(getMember(runtime(), *super2, name("m"), value, 0, nullptr));
    EXPECT_EQ(value, ScriptAtom(3 << 3));
    // Three levels start the search above p3, where the chain ends.
    ScriptObject* super3 = newObject();
    super3->setSuperTarget(objectValue(super2));
    EXPECT_FALSE(getMember(runtime(), *super3, name("m"), value, 0, nullptr)) << "no fourth prototype";
}

TEST_F(LegacyMemberLookupTest, GettersNestUpToTheirDepthInNewerCodeAndNotAtAllInOlder) {
    struct Case {
        int32_t version;
        bool exact;
        int expectedCalls;
    };
    // In version 7 the getter reads its own property again until the depth is used up; the 65th
    // call then gets the stored value and the chain unwinds. getMember for version-6 code refuses
    // the first nested read, so one call is made. The exact lookup nests whatever the version.
    for (const Case& c : {Case{7, false, 65}, Case{6, false, 1}, Case{6, true, 65}}) {
        runtime().actionVersion = c.version;
        ScriptObject* object = newObject();
        int calls = 0;
        ScriptAtom innermost;
        const ScriptAtom getter = newFunction([&](ScriptObject& self, const ScriptAtom*, int) {
            ++calls;
            RCScriptAtom inner;
            const bool found = c.exact ? getMemberCaseSensitive(runtime(), self, name("g"), inner, 0, nullptr)
                                       : getMember(runtime(), self, name("g"), inner, 0, nullptr);
            // Reads further out get the getter's answer, a call count, so the stored 99 can come
            // only from the read that was refused another getter call.
            if (found && inner.tag() == ScriptAtom::kIntegerTag && inner.integerValue() == 99) innermost = inner;
            // Computed after the nested read has returned, so at every level calls already has its
            // final count and the outermost answer is 65 or 1.
            return ScriptAtom(static_cast<uint64_t>(calls) << 3);
        });
        ASSERT_TRUE(object->addProperty(name("g"), getter, ScriptAtom::null(), 0));
        // A property with a getter still has a stored value; it is set directly in the slot, past
        // the accessor.
        ScriptAtom::assignInObject(&gc(), &object->findVariable("g")->value, ScriptAtom(99 << 3));
        RCScriptAtom value;
        ASSERT_TRUE(c.exact ? getMemberCaseSensitive(runtime(), *object, name("g"), value, 0, nullptr)
                            : getMember(runtime(), *object, name("g"), value, 0, nullptr));
        EXPECT_EQ(calls, c.expectedCalls) << "v" << c.version << (c.exact ? " exact" : "");
        EXPECT_EQ(innermost, ScriptAtom(99 << 3)) << "the innermost read sees the stored value";
        EXPECT_EQ(value, ScriptAtom(static_cast<uint64_t>(c.expectedCalls) << 3));
    }
}

TEST_F(LegacyMemberLookupTest, AGetterEndedByAScriptErrorCanRunAgain) {
    // In version 6 a single mark left behind would already keep the getter from running. In
    // version 7 it takes as many as the nesting depth, hence the kMaxDepth + 1 failing calls.
    for (const int32_t version : {6, 7}) {
        runtime().actionVersion = version;
        ScriptObject* object = newObject();
        bool fail = true;
        const ScriptAtom getter = newFunction([&](ScriptObject&, const ScriptAtom*, int) -> ScriptAtom {
            if (fail) throw std::runtime_error("script error");
            return ScriptAtom(5 << 3);
        });
        ASSERT_TRUE(object->addProperty(name("g"), getter, ScriptAtom::null(), 0));
        RCScriptAtom value;
        // Each failed call must unmark the record, else newer code runs out of nesting depth.
        for (int i = 0; i <= ScriptAccessorRecord::kMaxDepth; ++i)
            EXPECT_THROW((void)getMember(runtime(), *object, name("g"), value, 0, nullptr), std::runtime_error);
        // The getter holds this flag by reference, so the very accessor that failed before now
        // answers.
        fail = false;
        ASSERT_TRUE(getMember(runtime(), *object, name("g"), value, 0, nullptr));
        EXPECT_EQ(value, ScriptAtom(5 << 3)) << "v" << version << ": the getter answers, not the stored value";
    }
}

TEST_F(LegacyMemberLookupTest, ResolveAnswersForMissingNamesWhenAsked) {
    ScriptObject* object = newObject();
    ScriptObject* prototype = newObject();
    ASSERT_TRUE(object->setPrototype(objectValue(prototype), 0));
    std::string asked;
    ScriptObject* calledOn = nullptr;
    // The function records the object it is called on and the name it is asked for. With a number
    // of arguments other than one, asked stays empty and the comparison below fails.
    const ScriptAtom resolve = newFunction([&](ScriptObject& self, const ScriptAtom* arguments, int count) {
        calledOn = &self;
        if (count == 1) {
            char* text = arguments[0].toUTF8();
            asked = text;
            // toUTF8 hands over a buffer that the caller has to free, so the text is copied first.
            pelgc::systemFree(text);
        }
        return ScriptAtom(42 << 3);
    });
    ASSERT_TRUE(prototype->setVariable(name("__resolve"), resolve, 0));
    RCScriptAtom value;
    // Without kMemberUseResolve a missing name stays missing, even though a __resolve can be
    // reached.
    EXPECT_FALSE(getMember(runtime(), *object, name("nothing"), value, 0, nullptr));
    ASSERT_TRUE(getMember(runtime(), *object, name("nothing"), value, kMemberUseResolve, nullptr));
    EXPECT_EQ(value, ScriptAtom(42 << 3));
    EXPECT_EQ(asked, "nothing");
    // __resolve was found on the prototype but runs on the object the lookup began at.
    EXPECT_EQ(calledOn, object);
    store(object, "present", ScriptAtom(1 << 3));
    ASSERT_TRUE(getMember(runtime(), *object, name("present"), value, kMemberUseResolve, nullptr));
    // A member that exists wins over __resolve, which would have answered 42.
    EXPECT_EQ(value, ScriptAtom(1 << 3));
}

TEST_F(LegacyMemberLookupTest, ClipsAnswerTheirBuiltInNames) {
    // Two levels are loaded so that "_level1" names a real clip; "_level5" stays unloaded and is
    // not found.
    loadLevel(0, clipsMovie(8));
    loadLevel(1, clipsMovie(8));
    // "_global" answers this object, so it has to be set before the cases run.
    stageRuntime().global = newObject();
    struct Case {
        const char* from;
        const char* member;
        bool version4;
        bool found;
        const char* value;
    };
    // Being found and having a value are separate: "_parent" of the root is found, and its value
    // is undefined. For "_level5" and in version-4 code the lookup itself fails.
    for (const Case& c : {
             Case{"0.a.b", "_parent", false, true, "_level0.a"},
             Case{"0.a.b", "_root", false, true, "_level0"},
             Case{"0.a", "_level1", false, true, "_level1"},
             Case{"0.a", "_level5", false, false, ""},
             Case{"0.a", "b", false, true, "_level0.a.b"},
             // Version-4 code sees no built-in names.
             Case{"0.a", "b", true, false, ""},
             Case{"0", "_parent", false, true, "undefined"},
             Case{"0.a", "_global", false, true, "object"},
             Case{"0.a", "_rotation", false, true, "int:1010"},
             Case{"0.a.b", "_parent", true, false, ""},
         }) {
        runtime().version4Code = c.version4;
        RCScriptAtom value;
        const bool found = getMember(runtime(), *object(c.from), name(c.member), value, 0, nullptr);
        EXPECT_EQ(found, c.found) << c.from << " " << c.member;
        // After a miss there is no value to compare, which is why those cases hold an empty text.
        if (found) {
            EXPECT_EQ(describe(value), c.value) << c.from << " " << c.member;
        }
    }
    // The last case left the switch on, and the lookups below need the clips' names again.
    runtime().version4Code = false;

    // The exact lookup gives a child clip of a newer movie its class; any walk past a clip object
    // without a prototype does.
    stageRuntime().classesSet.clear();
    // The list was emptied just before, so the one entry expected below comes from this read of
    // "b".
    RCScriptAtom child;
    ASSERT_TRUE(getMemberCaseSensitive(runtime(), *object("1.a"), name("b"), child, 0, nullptr));
    EXPECT_EQ(stageRuntime().classesSet, std::vector<std::string>{"MovieClip clip"});
    EXPECT_FALSE(getMember(runtime(), *object("1.c"), name("nothing"), child, 0, nullptr));
    // The name is missing, so the search passes the clip itself, and that adds the second entry.
    EXPECT_EQ(stageRuntime().classesSet.size(), 2u);

    // An inaccessible clip answers no parent.
    runtime().refused = object("0.a");
    // Both names were found on this clip in the cases above, so the refusal is what hides the
    // parent and the child.
    RCScriptAtom value;
    EXPECT_FALSE(getMember(runtime(), *object("0.a"), name("_parent"), value, 0, nullptr));
    EXPECT_FALSE(getMember(runtime(), *object("0.a"), name("b"), value, 0, nullptr));
}

TEST_F(LegacyMemberLookupTest, PlacedClipsOfARegisteredSymbolAreConstructedByItsClass) {
    runtime().setCurrentSecurityContext(testing::standInContext(0x1000));
    (void)loadLevel(0, widgetMovie({}));
    // Registered after the movie has placed its clips, so the class can reach them only through
    // the two calls that follow.
    ScriptObject* prototype = registerWidget();
    // The runtime goes from the clip to its symbol's export name and from there to the registered
    // class; the sprite of "p" has no such name.
    runtime().bindPlacedObjectClass(*clip("0.w"));
    runtime().bindPlacedObjectClass(*clip("0.p"));
    // The registered class constructed "w", its prototype now the class's; "p" became a MovieClip.
    EXPECT_EQ(constructedObjects, std::vector<ScriptObject*>{object("0.w")});
    EXPECT_EQ(object("0.w")->getPrototype(), prototype);
    // One entry, for "p": the clip with a registered class does not get the MovieClip class as
    // well.
    EXPECT_EQ(stageRuntime().classesSet, std::vector<std::string>{"MovieClip clip"});
    // Constructing must leave the first call stack as it was found, with nothing on it.
    EXPECT_EQ(stacks_[0]->top(), 0u);
}

TEST_F(LegacyMemberLookupTest, ATimelinePlacingAClipOfARegisteredSymbolGivesItTheClass) {
    // The class is registered before the movie places its clips; "w" has a construct clip action.
    runtime().setCurrentSecurityContext(testing::standInContext(0x1000));
    // This comes first because the clips are placed during loadLevel, and the constructor has to
    // be known and the call stacks attached by then.
    ScriptObject* prototype = registerWidget();
    // Connects the timeline's placements to the stage runtime, so this test needs no
    // bindPlacedObjectClass call. It has to be set before the movie is loaded.
    services_->legacyPlacements = &stageRuntime();
    // Version-8 clip actions: one construct record whose action bytes are 5 0.
    (void)loadLevel(0, widgetMovie(testing::clipActionList(8, {{clipEventMask(ClipEvent::Construct), {5, 0}}})));

    // The same results as for the direct calls: "w" is constructed once by its class, and "p"
    // becomes a MovieClip.
    EXPECT_EQ(constructedObjects, std::vector<ScriptObject*>{object("0.w")});
    EXPECT_EQ(object("0.w")->getPrototype(), prototype);
    EXPECT_EQ(stageRuntime().classesSet, std::vector<std::string>{"MovieClip clip"});
    // The class's construction ran the clip's construct actions: they wait on the frame queue.
    const ActionEntry* queued = registry_->actionList(TimelineRegistry::kFrameActions).head();
    // Stops the test here if nothing was queued, since the next line reads through the pointer.
    ASSERT_NE(queued, nullptr);
    // The first byte of the entry is the 5 given in the construct record, so the queued code is
    // that of the clip's own actions.
    EXPECT_EQ(queued->code[0], 5);
    EXPECT_EQ(stacks_[0]->top(), 0u);
}

}  // namespace
}  // namespace lumio
