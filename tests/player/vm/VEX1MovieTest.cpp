// The stand-in objects of legacy movies shown inside a script movie: the player makes them around its
// own nodes (scripts cannot), lists them newest first, and takes a node off its parent when its
// object goes away. A legacy movie the timeline placed keeps its place in newer content.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "api/display/VEX1MovieObject.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class VEX1MovieTest : public PlayerVmFixture {
protected:
    // Plays the first frame of a script movie, then runs body with its content.
    void withPlayingMovie(const std::function<void(PlayerVmCore&, PlayerMovieContent&)>& body) {
        const std::vector<uint8_t> bytes = blockFile(MOVIE_SHAPE_DOCUMENT);
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = true;
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                          PlayerMovieContent content(*player, &core, MOVIE_SHAPE_DOCUMENT);
                          owner.displayTree = &content;
                          content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
                          content.streamDone(true);
                          content.advanceTimelines();
                          core.executeQueuedActions();
                          body(core, content);
                          owner.displayTree = nullptr;
                      },
                      options),
                  "");
    }

    // A node the root clip's timeline placed at depth.
    static SObject* placeUnderRoot(PlayerMovieContent& content, int32_t depth) {
        PlacementRecord record;
        record.depth = depth;
        return Placement::placeObject(content.rootTimeline().rootObject(), record, content);
    }

    static vexcore::VEX1MovieObject* makeFor(PlayerVmCore& core, SObject& node) {
        vexcore::VEX1MovieObject* made = nullptr;
        const vexcore::ScriptException* failed =
            core.runScriptEntry([&] { made = vexcore::VEX1MovieObject::createForNode(core, node); });
        EXPECT_EQ(describe(core, failed), "(none)");
        return made;
    }

    ProcessGlobals globals;
    VirtualClock clock;
};

// Each object is bound to its node both ways and goes to the head of the player's list; the node
// being constructed is the player's business again afterwards.
TEST_F(VEX1MovieTest, ObjectsAreBoundToTheirNodesAndListedNewestFirst) {
    withPlayingMovie([&](PlayerVmCore& core, PlayerMovieContent& content) {
        SObject* first = placeUnderRoot(content, 10);
        SObject* second = placeUnderRoot(content, 11);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        vexcore::VEX1MovieObject* older = makeFor(core, *first);
        vexcore::VEX1MovieObject* newer = makeFor(core, *second);
        ASSERT_NE(older, nullptr);
        ASSERT_NE(newer, nullptr);
        EXPECT_EQ(older->node(), first);
        EXPECT_EQ(first->scriptObject(), older);
        EXPECT_EQ(newer->node(), second);
        EXPECT_EQ(core.vex1Movies().head(), newer);
        EXPECT_EQ(core.constructingNode(), nullptr);
    });
}

// Detaching takes the node off its parent and unbinds it; a second detach changes nothing.
TEST_F(VEX1MovieTest, DetachingTakesTheNodeOffItsParentOnce) {
    withPlayingMovie([&](PlayerVmCore& core, PlayerMovieContent& content) {
        SObject* node = placeUnderRoot(content, 12);
        ASSERT_NE(node, nullptr);
        vexcore::VEX1MovieObject* object = makeFor(core, *node);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(node->parent(), nullptr);
        object->detachNode();
        EXPECT_EQ(node->parent(), nullptr);
        EXPECT_EQ(node->scriptObject(), nullptr);
        object->detachNode();
        EXPECT_EQ(node->parent(), nullptr);
    });
}

// The node holds its object only weakly: once nothing else reaches the object, the collection that
// frees it takes the node off its parent, and the object leaves the player's list.
TEST_F(VEX1MovieTest, AnUnreachableObjectLosesItsNodeAtTheNextCollection) {
    withPlayingMovie([&](PlayerVmCore& core, PlayerMovieContent& content) {
        SObject* node = placeUnderRoot(content, 13);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(makeFor(core, *node), nullptr);
        node->setScriptObject(nullptr);
        // The node itself is freed by that collection: only its former parent is looked at after it.
        const SObject* root = content.rootTimeline().rootObject();
        const auto rootHoldsDepth13 = [root] {
            for (const SObject* child = root->firstChild(); child != nullptr; child = child->nextSibling()) {
                if (child->depth == 13) return true;
            }
            return false;
        };
        ASSERT_TRUE(rootHoldsDepth13());
        gc().collect(false);
        EXPECT_FALSE(rootHoldsDepth13());
        EXPECT_EQ(core.vex1Movies().head(), nullptr);
    });
}

// From content version 10 on, a VEX1 movie the timeline placed cannot be moved, not even within its
// own parent; older content may move it.
TEST_F(VEX1MovieTest, APlacedLegacyMovieMovesOnlyInOlderContent) {
    struct Case {
        int32_t contentVersion;
        const char* outcome;
    };
    const Case cases[] = {
        {10, "ArgumentError: Error #2180: It is illegal to move VEX1 content (LS1 or LS2) to a different part of the "
             "displayList when it has been loaded into VEX2 (LS3) content."},
        {9, "(none)"},
    };
    for (const Case& test : cases) {
        owner.contentVersion = test.contentVersion;
        withPlayingMovie([&](PlayerVmCore& core, PlayerMovieContent& content) {
            SObject& root = *content.rootTimeline().rootObject();
            SObject* node = placeUnderRoot(content, 10);
            ASSERT_NE(node, nullptr);
            vexcore::VEX1MovieObject* legacy = makeFor(core, *node);
            ASSERT_NE(legacy, nullptr);
            auto* document = static_cast<vexcore::ScriptObject*>(root.scriptObject());
            ASSERT_NE(document, nullptr);
            vexcore::Toplevel& toplevel = *core.engineToplevel();
            const vexcore::ScriptException* failed = core.runScriptEntry([&] {
                const vexcore::Atom addChild =
                    toplevel.getPublicProperty(document->toAtom(), core.internStringLatin1("addChild"));
                const vexcore::Atom argument = legacy->toAtom();
                (void)toplevel.callFunctionAtom(addChild, document->toAtom(), 1, &argument);
            });
            EXPECT_EQ(describe(core, failed), test.outcome) << test.contentVersion;
            EXPECT_EQ(node->parent(), &root);
        });
    }
}

}  // namespace
}  // namespace lumio::testing
