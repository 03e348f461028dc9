#include <string>
#include <vector>

#include "player/core/EngineHost.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/DisplayObjectObject.h"
#include "api/text/ImeClientBridge.h"
#include "player/vm/PlayerToplevel.h"
#include "api/display/ScriptPointerHost.h"
#include "api/text/TextInputService.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"

namespace lumio::testing {

namespace {

// A text-input service that keeps its client and clauses as the test sets them and counts the ends of
// composition.
class ImeTestService final : public TextInputService {
public:
    [[nodiscard]] vexcore::ScriptObject* imeClient() const override { return client; }
    void setImeClient(vexcore::ScriptObject* value) override { client = value; }
    [[nodiscard]] const std::vector<CompositionClause>& compositionClauses() const override { return clauses; }
    [[nodiscard]] bool delegateHandlesComposition() const override { return delegateHandles; }
    // Only counts and leaves the client alone, so a client found null after a call was cleared
    // through setImeClient, not here.
    void endComposition() override { ++ends; }

    vexcore::ScriptObject* client = nullptr;
    std::vector<CompositionClause> clauses;
    bool delegateHandles = false;
    int32_t ends = 0;
};

// Runs the body with the block's objects: the composing sprite and its bridge over the service.
class ImeClientBridgeTest : public PlayerVmFixture {
protected:
    using BridgeBody = std::function<void(PlayerVmCore&, ImeClientBridge&)>;

    // The bridge lives only as long as the body runs. An ASSERT inside the lambda leaves just the
    // lambda, so the body is skipped when the block fails to load.
    void withBridge(const BridgeBody& body) {
        ASSERT_EQ(withCore([&](PlayerVmCore& core) {
                      const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("ime_client").c_str());
                      // The run also fills global_, which the helpers below read; none of them may
                      // be called before it.
                      ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &global_)), "(none)");
                      // Drops whatever the block reported while loading, so the expected lines
                      // start with the body's first call.
                      owner.lines.clear();
                      ImeClientBridge bridge(core, *displayObject(core, "composer"), &service);
                      body(core, bridge);
                  }),
                  "");
    }

    vexcore::Atom global(PlayerVmCore& core, const char* name) {
        return core.engineToplevel()->getPublicProperty(global_->toAtom(), core.internStringLatin1(name));
    }

    // With a null owner_ the property is set on the global object itself, otherwise on the object
    // that global names: "client" with "failing" writes client.failing.
    void setGlobal(PlayerVmCore& core, const char* owner_, const char* name, vexcore::Atom value) {
        const vexcore::Atom target = owner_ != nullptr ? global(core, owner_) : global_->toAtom();
        core.engineToplevel()->setPublicProperty(target, core.internStringLatin1(name), value);
    }

    // The name must hold a display object, since callers dereference the result unchecked.
    vexcore::DisplayObjectObject* displayObject(PlayerVmCore& core, const char* name) {
        return vexcore::DisplayObjectObject::fromObject(vexcore::atomObject(global(core, name)));
    }

    vexcore::ScriptObject* client(PlayerVmCore& core) { return vexcore::atomObject(global(core, "client")); }

    ImeTestService service;
    vexcore::ScriptObject* global_ = nullptr;
};

// The first update finds no client, sends the start event and keeps the client it is offered; the
// second finds that client in the service, hence a single "start composition". An empty clause
// list reaches the script as null, not as an empty list.
TEST_F(ImeClientBridgeTest, CompositionUpdatesAskForAClientOnceAndPassTheClauses) {
    withBridge([&](PlayerVmCore& /*core*/, ImeClientBridge& bridge) {
        bridge.updateComposition(u"ka", 0, 2);
        service.clauses = {{0, 1, true, false}, {1, 2, false, true}};
        bridge.updateComposition(u"kan", 1, 3);
        EXPECT_EQ(owner.lines, (std::vector<std::string>{"start composition", "updateComposition ka [null] 0 2",
                                                         "updateComposition kan [0-1 selected, 1-2 converted] 1 3"}));
        EXPECT_EQ(service.ends, 0);
        // Read after both updates have returned, so a flag left set by either one would show here.
        EXPECT_FALSE(service.callingClient);
    });
}

TEST_F(ImeClientBridgeTest, WithoutAClientTheCompositionEnds) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        setGlobal(core, nullptr, "offering", vexcore::kFalseAtom);
        bridge.updateComposition(u"x", 0, 1);
        int32_t start = 0;
        int32_t end = 0;
        // Starts true so that the false expected below can only have been written by the bridge.
        bool hasClient = true;
        EXPECT_FALSE(bridge.getSelectionRange(start, end, hasClient));
        EXPECT_FALSE(hasClient);
        EXPECT_EQ(service.ends, 1);
        // The update and the selection query each ask for a client, which makes two start events,
        // yet the composition is ended only once.
        EXPECT_EQ(owner.lines, (std::vector<std::string>{"start composition", "start composition"}));
        // A delegate that handles composition itself gets nothing forwarded, not even the start event.
        service.delegateHandles = true;
        bridge.updateComposition(u"y", 0, 1);
        EXPECT_EQ(owner.lines.size(), 2u);
        EXPECT_EQ(service.ends, 1);
    });
}

// The client's indices: the selection ordered, the composition only when it is not empty, and -1 for
// both when the client raises.
TEST_F(ImeClientBridgeTest, RangesComeOrderedAndFailuresAnswerMinusOne) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        service.client = client(core);
        struct Case {
            int32_t first;
            int32_t second;
            bool selection;
            bool failing;
            int32_t start;
            int32_t end;
            bool answer;
        };
        // Selection rows set anchor and active, the others the composition's two ends. Anchor 5
        // with active 2 comes back as 2 to 5. An empty selection at 3 is a valid caret, while an
        // empty composition at 4 answers false, though its indices are still delivered, as they
        // are for -1 and 4.
        const Case cases[] = {
            {5, 2, true, false, 2, 5, true},    {3, 3, true, false, 3, 3, true},
            {-1, 4, true, false, -1, 4, false}, {1, 3, false, false, 1, 3, true},
            {4, 4, false, false, 4, 4, false},  {1, 3, false, true, -1, -1, false},
        };
        for (const Case& test : cases) {
            setGlobal(core, "client", test.selection ? "anchor" : "compositionStart", core.intToAtom(test.first));
            setGlobal(core, "client", test.selection ? "active" : "compositionEnd", core.intToAtom(test.second));
            // Written for each row because the same client object serves them all and would
            // otherwise keep the last row's setting.
            setGlobal(core, "client", "failing", vexcore::atomFromBool(test.failing));
            int32_t start = 0;
            int32_t end = 0;
            bool hasClient = false;
            const bool answer = test.selection ? bridge.getSelectionRange(start, end, hasClient)
                                               : bridge.getCompositionRange(start, end);
            EXPECT_EQ(answer, test.answer) << test.first << " " << test.second;
            EXPECT_EQ(start, test.start) << test.first << " " << test.second;
            EXPECT_EQ(end, test.end) << test.first << " " << test.second;
        }
    });
}

TEST_F(ImeClientBridgeTest, ConfirmingCallsTheClientThenSendsTextInputAndForgetsTheClient) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        service.client = client(core);
        bridge.confirmComposition(u"kanji", true);
        EXPECT_EQ(service.client, nullptr);
        // Without a client nothing is confirmed.
        bridge.confirmComposition(u"again", false);
        // The exact list also proves order and silence: the client hears the confirmation before
        // the event goes out, and "again" leaves no line of either kind.
        EXPECT_EQ(owner.lines, (std::vector<std::string>{"confirmComposition kanji true",
                                                         "textInput kanji bubbles true cancelable true"}));
    });
}

TEST_F(ImeClientBridgeTest, InsertedTextAnswersWhetherAListenerPreventedIt) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        // True means prevented, so an ordinary insertion answers false. No client is set here: the
        // event goes out without one.
        EXPECT_FALSE(bridge.insertText(u"a"));
        setGlobal(core, nullptr, "preventInput", vexcore::kTrueAtom);
        EXPECT_TRUE(bridge.insertText(u"b"));
        EXPECT_EQ(owner.lines, (std::vector<std::string>{"textInput a bubbles true cancelable true",
                                                         "textInput b bubbles true cancelable true"}));
    });
}

// A client that answers no string for a range is dropped: the next update asks for a client again.
TEST_F(ImeClientBridgeTest, TextOfARangeAndTheClientDroppedWithoutOne) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        service.client = client(core);
        setGlobal(core, "client", "rangeText", vexcore::stringAtom(core.internStringLatin1("abc")));
        std::u16string text;
        EXPECT_TRUE(bridge.getTextInRange(0, 3, text));
        EXPECT_EQ(text, u"abc");
        setGlobal(core, "client", "rangeText", vexcore::kNullObjectAtom);
        EXPECT_FALSE(bridge.getTextInRange(0, 3, text));
        EXPECT_EQ(service.client, nullptr);
        // The new start event brings a client again, so this update is delivered in the same call
        // that asked for it.
        bridge.updateComposition(u"z", 0, 1);
        EXPECT_EQ(owner.lines, (std::vector<std::string>{"start composition", "updateComposition z [null] 0 1"}));
    });
}

TEST_F(ImeClientBridgeTest, BoundsLayoutAndSelectionGoThroughTheClient) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        SRECT bounds;
        EXPECT_FALSE(bridge.getTextBounds(0, 1, bounds));
        service.client = client(core);
        ASSERT_TRUE(bridge.getTextBounds(0, 1, bounds));
        // Pixels to twips, rounded: x 1.26 is 25.2 twips.
        EXPECT_EQ(bounds.xmin, 25);
        // At 20 twips to a pixel, 40 twips are 2 pixels. The rectangle holds edges, not a width
        // and height.
        EXPECT_EQ(bounds.ymin, 40);
        EXPECT_EQ(bounds.xmax, 85);
        EXPECT_EQ(bounds.ymax, 130);
        // An empty range has no bounds, even with a client present.
        EXPECT_FALSE(bridge.getTextBounds(1, 1, bounds));
        EXPECT_FALSE(bridge.isVerticalLayout());
        setGlobal(core, "client", "vertical", vexcore::kTrueAtom);
        EXPECT_TRUE(bridge.isVerticalLayout());
        // The indices are passed on as given, 4 before 1, unlike the selection read back from a
        // client, which is put in order.
        bridge.selectRange(4, 1);
        EXPECT_EQ(owner.lines, (std::vector<std::string>{"selectRange 4 1"}));
    });
}

TEST_F(ImeClientBridgeTest, OnlyAnObjectWithAStartListenerOnAStageServiceWantsComposition) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& bridge) {
        EXPECT_TRUE(bridge.wantsComposition());
        ImeClientBridge bystander(core, *displayObject(core, "bystander"), &service);
        EXPECT_FALSE(bystander.wantsComposition());
        // The same composer that was accepted above, so only the absent service can make the
        // answer false.
        ImeClientBridge withoutService(core, *displayObject(core, "composer"), nullptr);
        EXPECT_FALSE(withoutService.wantsComposition());
    });
}

// The start event the service's call makes (no script runs) is of the composing object's toplevel: a
// remote sandbox's object hears one of its own IMEEvent class.
TEST_F(ImeClientBridgeTest, TheStartEventIsOfTheComposersToplevel) {
    withBridge([&](PlayerVmCore& core, ImeClientBridge& /*bridge*/) {
        // The first movie's realm runs in the engine's toplevel; the remote one gets its own.
        RecordingMovieHost movieHost;
        auto first = std::make_unique<ScriptPlayer>(movieHost, "app:/first.lmv");
        auto remote = std::make_unique<ScriptPlayer>(movieHost, "http://site.lan/remote.lmv");
        // The order matters: this player must be asked for first to take the engine's toplevel,
        // which leaves the remote one to get its own.
        ASSERT_EQ(core.toplevelForPlayer(first.get()), core.engineToplevel());
        PlayerToplevel* remoteTop = core.toplevelForPlayer(remote.get());
        ASSERT_NE(remoteTop, nullptr);
        ASSERT_NE(remoteTop, core.engineToplevel());
        vexcore::ScriptObject* composer = nullptr;
        // Constructing the sprite and adding its listener run script code, so both happen inside a
        // script entry; null means nothing was thrown.
        ASSERT_EQ(core.runScriptEntry([&] {
            composer = core.engineHost().apiClassesOf(remoteTop).get(ApiClass::Sprite)->constructEmpty();
            vexcore::Atom arguments[] = {composer->toAtom()};
            (void)core.engineToplevel()->callFunctionAtom(global(core, "listenForStart"), global_->toAtom(), 1,
                                                          arguments);
        }),
                  nullptr);
        // Built and used outside the script entry above, so no running script could lend the event
        // its toplevel.
        ImeClientBridge bridge(core, *vexcore::DisplayObjectObject::fromObject(composer), &service);
        bridge.updateComposition(u"ka", 0, 2);
        const vexcore::Atom heard = global(core, "heardStart");
        ASSERT_TRUE(vexcore::isObjectAtom(heard));
        EXPECT_EQ(&vexcore::atomObject(heard)->toplevel(), remoteTop);
        // Each toplevel has its own IMEEvent class, so an event made from the engine's class would
        // fail this check.
        EXPECT_TRUE(core.engineHost().apiClassesOf(remoteTop).get(ApiClass::IMEEvent)->isInstance(heard));
        // The core was handed plain pointers to both players, so it must forget them before the
        // body's end destroys them.
        core.forgetMovie(remote.get());
        core.forgetMovie(first.get());
    });
}

// Drag limits from a Rectangle: each edge truncated toward zero, saturating.
TEST(PointerDragBoundsTest, EdgesAreTruncatedTowardZero) {
    struct Case {
        double x, y, width, height;
        int32_t left, top, right, bottom;
    };
    // The far edges are summed before truncation: 10.9 + 5.5 is 16.4 and gives 16, where
    // truncating each part first would give 15. Likewise -3.7 + 1.2 is -2.5 and gives -2, not the
    // -3 of rounding down. Values beyond 32 bits stop at the nearest limit.
    const Case cases[] = {
        {10.9, 20.5, 5.5, 5.5, 10, 20, 16, 26},
        {-3.7, -0.5, 1.2, 0.1, -3, 0, -2, 0},
        {1e12, -1e12, 0, 0, 2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1},
    };
    for (const Case& test : cases) {
        const DragBounds bounds = DragBounds::fromRectangle(test.x, test.y, test.width, test.height);
        // Holds for the last row too: a rectangle of zero width and height still limits the drag.
        EXPECT_TRUE(bounds.hasBounds);
        EXPECT_EQ(bounds.left, test.left) << test.x;
        EXPECT_EQ(bounds.top, test.top) << test.y;
        EXPECT_EQ(bounds.right, test.right) << test.x;
        EXPECT_EQ(bounds.bottom, test.bottom) << test.y;
    }
}

}  // namespace

}  // namespace lumio::testing
