// The container natives on objects only the player makes: a legacy movie placed in newer content
// keeps its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/VEX1MovieObject.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// Places a legacy movie under the root of a played script movie, lets script add it to that same
// root again, and compares the outcome under two content versions. The fixture's helper builds the
// player and content inside a running core and brings the movie to the state where its root has a
// script object. The test body then works on the live display list, and the content is gone once
// the helper returns.
class ContainerNativesTest : public PlayerVmFixture {
protected:
    // Plays the first frame of a script movie, then runs body with its content.
    void withContainerMovie(const std::function<void(PlayerVmCore&, PlayerMovieContent&)>& body) {
        const std::vector<uint8_t> bytes = blockFile(MOVIE_SHAPE_DOCUMENT);
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = true;
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          // The content is built on the player, so the player is declared first
                          // and destroyed last.
                          const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                          PlayerMovieContent content(*player, &core, MOVIE_SHAPE_DOCUMENT);
                          // The owner only points at the content, which is local to this lambda.
                          // The pointer is set before any data arrives and must be cleared before
                          // the lambda ends.
                          owner.displayTree = &content;
                          // The order matters from here on: the whole file goes in as one piece,
                          // the stream is closed, the timeline advances, and the queued actions
                          // run. Only then may body count on the first frame and its document
                          // object.
                          content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
                          content.streamDone(true);
                          content.advanceTimelines();
                          core.executeQueuedActions();
                          body(core, content);
                          // An ASSERT that fails in body returns from body alone, so this line is
                          // still reached.
                          owner.displayTree = nullptr;
                      },
                      options),
                  "");
    }

    // Both are fixture members because the player made in the helper refers to them and must not
    // outlive them.
    ProcessGlobals globals;
    VirtualClock clock;
};

// From content version 10 on, a VEX1 movie the timeline placed cannot be moved, not even within its
// own parent; older content may move it.
TEST_F(ContainerNativesTest, APlacedLegacyMovieMovesOnlyInOlderContent) {
    struct Case {
        int32_t contentVersion;
        const char* outcome;
    };
    // The two versions sit on either side of the limit: 10 is refused and 9 is allowed. The text
    // "(none)" is what describe gives when no exception came back.
    const Case cases[] = {
        {10, "ArgumentError: Error #2180: It is illegal to move VEX1 content (LS1 or LS2) to a different part of the "
             "displayList when it has been loaded into VEX2 (LS3) content."},
        {9, "(none)"},
    };
    for (const Case& test : cases) {
        // The version has to be in place before the helper creates the core and content that run
        // under it.
        owner.contentVersion = test.contentVersion;
        withContainerMovie([&](PlayerVmCore& core, PlayerMovieContent& content) {
            SObject& root = *content.rootTimeline().rootObject();
            // Only the depth is filled in; the other fields keep their defaults.
            PlacementRecord record;
            record.depth = 10;
            SObject* node = Placement::placeObject(&root, record, content);
            ASSERT_NE(node, nullptr);
            vexcore::VEX1MovieObject* legacy = nullptr;
            // The script entry hands back a thrown exception as its result, so a failed creation
            // ends the test here, before legacy is used.
            ASSERT_EQ(describe(core, core.runScriptEntry([&] {
                          legacy = vexcore::VEX1MovieObject::createForNode(core, *node);
                      })),
                      "(none)");
            ASSERT_NE(legacy, nullptr);
            auto* document = static_cast<vexcore::ScriptObject*>(root.scriptObject());
            ASSERT_NE(document, nullptr);
            vexcore::Toplevel& toplevel = *core.engineToplevel();
            const vexcore::ScriptException* failed = core.runScriptEntry([&] {
                // This does by hand what script does with document.addChild(legacy): the function
                // is read as a property of the document and called with the document as receiver.
                // The count of 1 covers the argument alone.
                const vexcore::Atom addChild =
                    toplevel.getPublicProperty(document->toAtom(), core.internStringLatin1("addChild"));
                const vexcore::Atom argument = legacy->toAtom();
                (void)toplevel.callFunctionAtom(addChild, document->toAtom(), 1, &argument);
            });
            EXPECT_EQ(describe(core, failed), test.outcome) << test.contentVersion;
            // The parent is the root in both cases, since the allowed call adds the node to the
            // parent it already had. What tells the versions apart is the outcome above.
            EXPECT_EQ(node->parent(), &root);
        });
    }
}

}  // namespace
}  // namespace lumio::testing
