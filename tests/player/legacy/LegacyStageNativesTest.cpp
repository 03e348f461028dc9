// The legacy Stage, IME, view-host and redraw-outline natives against a player stage of the test.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "player/core/FrameStages.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/StageDisplayState.h"
#include "player/core/StageViewService.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/natives/LegacyImeNatives.h"
#include "player/legacy/natives/LegacyNativeClassTable.h"
#include "player/legacy/natives/LegacyStageNatives.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyStageFixture.h"

namespace lumio {
namespace {

// The platform side of the stage's view: full screen as a flag, the display states asked for.
class TestStageView final : public StageViewService {
public:
    // The orientation and aspect-ratio members are inert: getters give fixed answers and setters
    // drop their value. What a test can steer or observe is fullScreen and statesAsked.
    std::string stageOrientation() override { return "default"; }
    void setStageOrientation(const std::string&) override {}
    void setAspectRatio(const std::string&) override {}
    std::string deviceOrientation() override { return "default"; }
    bool autoOrients() override { return false; }
    void setAutoOrients(bool) override {}
    bool isFullScreen() const override { return fullScreen; }
    bool isFullScreenInteractive() const override { return false; }
    // Records the request without touching fullScreen, so asking for full screen does not make
    // isFullScreen() true. A test that needs the view to be full screen sets the flag itself.
    void setDisplayState(int32_t state, int32_t) override { statesAsked.push_back(state); }

    bool fullScreen = false;
    std::vector<int32_t> statesAsked;
};

// The main stage: its layout flags and size, the layouts a flag change started, the source rectangle,
// the focus and the view (none until the test gives one).
class TestStages final : public FrameStages {
public:
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    // Copies the whole layout out, so a native reads whatever the test or setStageLayoutFlags
    // wrote last.
    bool stageLayout(StageLayout& out) const override {
        out = layout;
        return true;
    }
    // Counts every call, even one that passes the flags already in place. A count that stays at 0
    // therefore shows that the native compared the flags itself and did not call.
    void setStageLayoutFlags(uint32_t flags) override {
        layout.flags = flags;
        ++relayouts;
    }
    // Answers true even while the rectangle is still the default one. The native has to recognise
    // "none set" from the rectangle's edges, not from this result.
    bool fullScreenSource(SourceRect& rect) const override {
        rect = source;
        return true;
    }
    void setFullScreenSource(const SourceRect& rect) override { source = rect; }
    StageViewService* stageView() override { return view; }
    SObject* scriptFocus() override { return focus; }
    void setShowsDefaultContextMenu(bool shown) override { menuShown = shown; }
    bool showsDefaultContextMenu() const override { return menuShown; }
    // Keeps each colour in call order, repeats included, so the list also tells how often the
    // native set one.
    void setRedrawRegionColor(uint32_t argb) override { outlineColors.push_back(argb); }
    void invalidateMainView() override { ++fullRedraws; }

    // The stage size differs from the view size, so a native that read the view's 800 by 600
    // instead of the stage's 550 by 400 would show up in the width and height test.
    StageLayout layout{.flags = 0, .width = 550, .height = 400, .viewWidth = 800, .viewHeight = 600};
    int relayouts = 0;
    SourceRect source;
    StageViewService* view = nullptr;
    SObject* focus = nullptr;
    bool menuShown = true;
    std::vector<uint32_t> outlineColors;
    int fullRedraws = 0;
};

// The platform's input method editor: answers as set, records what it was asked.
class TestIme final : public LegacyImeHost {
public:
    bool enabled() override { return on; }
    // Records the request and returns the preset answer. It leaves `on` alone, so enabled() does
    // not follow what was asked here.
    bool setEnabled(bool value) override {
        asked.push_back(value ? "enable" : "disable");
        return answer;
    }
    std::string conversionMode() override { return mode; }
    bool setConversionMode(const std::string& value) override {
        asked.push_back("mode " + value);
        return answer;
    }
    bool setCompositionText(const std::string& text) override {
        asked.push_back("compose " + text);
        return answer;
    }
    bool convert() override {
        asked.push_back("convert");
        return answer;
    }

    bool on = true;
    bool answer = true;
    std::string mode = "KOREAN";
    std::vector<std::string> asked;
};

// Turns the runtime's answers about the root movie's context, the input method editor and the
// outlining permission into plain fields, so that a test can change one of them without the
// others. A null ime stands for a player that has no editor to ask.
class StageNativesRuntime final : public testing::StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;
    SecurityContext* rootMovieContext() override { return rootContext; }
    LegacyImeHost* imeHost() override { return ime; }
    bool redrawRegionsAllowed() const override { return outliningAllowed; }

    SecurityContext* rootContext = nullptr;
    LegacyImeHost* ime = nullptr;
    bool outliningAllowed = true;
};

// Joins the natives to a player whose stages are stages_ and a runtime whose answers a test can
// set. A test changes these objects, calls a dispatcher directly and then checks both the returned
// value and what the objects recorded.
class LegacyStageNativesTest : public testing::LegacyStageFixture {
protected:
    // The base goes first because the next line already reads the player from the runtime_ that
    // the base made.
    void SetUp() override {
        LegacyStageFixture::SetUp();
        // The player is read from the old runtime before the assignment replaces it. natives()
        // casts runtime_ to StageNativesRuntime, so it may be used only from here on, and the
        // set-up that follows applies to the runtime now in place.
        runtime_ = std::make_unique<StageNativesRuntime>(runtime_->player());
        stageRuntime().stage = stage_;
        services_->timelineEnds = &stageRuntime();
        player().setStages(&stages_);
        // The root movie's context and the calling context are the same one, so each test starts
        // as a caller that may script the root movie. Tests of refused callers change one of the
        // two.
        natives().rootContext = rootContext_;
        runtime_->setCurrentSecurityContext(rootContext_);
    }
    // stages_ and contexts_ belong to this class and are destroyed before the members of the base.
    // The runtime and the player must let go of them here, or they would keep pointers to
    // destroyed objects.
    void TearDown() override {
        runtime_->setCurrentSecurityContext(nullptr);
        player().setStages(nullptr);
        player().userInitiated = false;
        LegacyStageFixture::TearDown();
    }

    testing::TestPlayer& player() { return static_cast<testing::TestPlayer&>(runtime_->player()); }
    // An unchecked downcast, valid because SetUp put a StageNativesRuntime into runtime_.
    StageNativesRuntime& natives() { return static_cast<StageNativesRuntime&>(*runtime_); }

    ScriptAtom text(const char* value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value, 10);
        return atom;
    }
    ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    // atomToString hands over a buffer that the caller has to free with systemFree, so the text is
    // copied before the buffer goes.
    std::string textOf(ScriptAtom value) {
        char* chars = atomToString(runtime(), value);
        std::string copy = chars;
        pelgc::systemFree(chars);
        return copy;
    }
    double numberOf(ScriptAtom value) { return atomToNumber(runtime(), value); }
    static bool booleanOf(ScriptAtom value) { return value.unwrapped().booleanValue(); }

    // Builds the call record by hand and invokes the dispatcher without running any script. The
    // arguments are taken by value because the record points into the vector, which has to live
    // until the dispatcher returns. The result starts as undefined, so a native that sets nothing
    // reads as undefined, and many checks below rely on that. A null thread means that no timeline
    // is calling.
    ScriptAtom call(NativeDispatcher dispatcher, int64_t method, std::vector<ScriptAtom> args = {},
                    ScriptThread* thread = nullptr) {
        NativeCallRecord record{.runtime = runtime_.get(),
                                .thread = thread,
                                .argc = static_cast<int32_t>(args.size()),
                                .args = args.data(),
                                .constructing = false,
                                .result = ScriptAtom::undefined(),
                                .thisValue = ScriptAtom::undefined(),
                                .methodIndex = method,
                                .callee = nullptr};
        dispatcher(&record);
        return record.result;
    }
    // The method numbers used below: 1 and 2 read and set the scale mode, 3 and 4 the alignment, 5
    // and 7 read the width and the height, 9 and 10 read and set the menu switch, 11 and 12 the
    // display state, 100 and 101 the full-screen source rectangle.
    ScriptAtom stage(int64_t method, std::vector<ScriptAtom> args = {}) {
        return call(legacyStageNative, method, std::move(args));
    }
    // A plain object with numbered members.
    ScriptAtom rectangle(double x, double y, double width, double height) {
        ScriptObject* object = newObject();
        (void)object->setNumberVariable("x", x);
        (void)object->setNumberVariable("y", y);
        (void)object->setNumberVariable("width", width);
        (void)object->setNumberVariable("height", height);
        return objectValue(object);
    }

    // The order of these members matters: the context table is built on the host, and the root
    // context comes out of the table. They are destroyed in reverse, so the table goes before the
    // host it refers to.
    testing::SecurityTestHost host_;
    SecurityContextTable contexts_{host_};
    SecurityContext* rootContext_ = contexts_.contextForURL(UrlResolution("http://a.test/root.lmv"), 10, true, 1);
    TestStages stages_;
};

TEST_F(LegacyStageNativesTest, TheTableNamesEachDispatcherByClassId) {
    const std::vector<std::pair<uint32_t, NativeDispatcher>> expected = {
        {666, legacyStageNative}, {13, legacyImeNative}, {1999, legacyViewHostNative}, {1021, legacyRedrawRegionsNative}};
    // The scan turns a class id into a position in the table. The ids themselves are not used as
    // positions.
    for (const auto& [id, dispatcher] : expected) {
        EXPECT_EQ(legacyNativeClassTable()[scanLegacyNativeClassTable(id)].dispatcher, dispatcher) << id;
    }
}

TEST_F(LegacyStageNativesTest, ScaleModesByNameWithoutCaseKeepTheAlignment) {
    struct Case {
        const char* set;
        uint32_t mode;
        const char* read;
    };
    stages_.layout.flags = 0x50;  // left and top
    // The mode fills the low two bits and the alignment lies above them. "noscale" gives 0x50 | 3
    // = 0x53 and reads back as "noScale", in the getter's spelling and not the caller's. "fill"
    // and the empty text are no mode names and select mode 0, showAll.
    for (const Case& c : {Case{"noscale", 3, "noScale"}, Case{"EXACTFIT", 2, "exactFit"}, Case{"noBorder", 1, "noBorder"},
                          Case{"fill", 0, "showAll"}, Case{"", 0, "showAll"}}) {
        (void)stage(2, {text(c.set)});
        EXPECT_EQ(stages_.layout.flags, 0x50u | c.mode) << c.set;
        EXPECT_EQ(textOf(stage(1)), c.read) << c.set;
    }
    // 7 is noScale's 3 with one more bit set. A getter that masked with 3 would answer "noScale";
    // the empty text shows that the extra bit counts as part of the mode.
    stages_.layout.flags = 7;
    EXPECT_EQ(textOf(stage(1)), "") << "a mode beyond the four names";
}

TEST_F(LegacyStageNativesTest, AlignmentLettersSetBitsAndReadInOrderLTRB) {
    struct Case {
        const char* set;
        uint32_t bits;
        const char* read;
    };
    // Starts in noScale so that each row also shows that the two mode bits survive a new
    // alignment.
    stages_.layout.flags = 3;
    // L is 0x10, R 0x20, T 0x40 and B 0x80, so "tl" gives 0x10 | 0x40 = 0x50. Case and order of
    // the letters do not matter, and letters that name no edge are skipped. Each call replaces the
    // alignment as a whole: "xyz" after "rbtl" leaves no alignment bits.
    for (const Case& c : {Case{"tl", 0x50, "LT"}, Case{"BR", 0xa0, "RB"}, Case{"rbtl", 0xf0, "LTRB"},
                          Case{"xyz", 0, ""}, Case{"T", 0x40, "T"}, Case{"", 0, ""}}) {
        (void)stage(4, {text(c.set)});
        EXPECT_EQ(stages_.layout.flags, 3u | c.bits) << c.set;
        EXPECT_EQ(textOf(stage(3)), c.read) << c.set;
    }
}

TEST_F(LegacyStageNativesTest, OnlyAChangeLaysTheStageOutAgain) {
    // Left alignment with noScale, which is just what the next two calls ask for in other
    // spellings. The comparison is between resulting flags, so neither call lays the stage out.
    stages_.layout.flags = 0x10 | 3;
    (void)stage(4, {text("l")});
    (void)stage(2, {text("NOSCALE")});
    EXPECT_EQ(stages_.relayouts, 0);
    (void)stage(4, {text("r")});
    (void)stage(2, {text("showAll")});
    // "r" takes the flags from 0x13 to 0x23 and "showAll" takes them to 0x20: two changes, two
    // layouts.
    EXPECT_EQ(stages_.relayouts, 2);
    EXPECT_EQ(stages_.layout.flags, 0x20u);
}

TEST_F(LegacyStageNativesTest, WidthAndHeightAreTheLaidOutStageSize) {
    // The layout computes the size per scale mode; the natives read what it computed.
    for (const auto& [width, height] : {std::pair{550, 400}, std::pair{800, 600}}) {
        // The size is written straight into the layout, with no flag change, so the natives have
        // to read it afresh on each call.
        stages_.layout.width = width;
        stages_.layout.height = height;
        EXPECT_EQ(numberOf(stage(5)), width);
        EXPECT_EQ(numberOf(stage(7)), height);
    }
}

TEST_F(LegacyStageNativesTest, TheMenuSwitchSendsTheHostCommandOnlyOnAChange) {
    // The switch starts on, so the first of the four calls changes nothing. The first 0 turns it
    // off, the second repeats that, and "yes" converts to true and turns it on again: four calls,
    // two commands.
    EXPECT_TRUE(booleanOf(stage(9)));
    (void)stage(10, {ScriptAtom::boolean(true)});
    (void)stage(10, {number(0)});
    (void)stage(10, {number(0)});
    (void)stage(10, {text("yes")});
    EXPECT_TRUE(booleanOf(stage(9)));
    EXPECT_EQ(player().record.commands,
              (std::vector<std::string>{"QSCommand:showmenu false", "QSCommand:showmenu true"}));
    // The switch is the stage's: the host turning the menu off shows in the getter, and turning it on
    // again from script is a change.
    stages_.menuShown = false;
    EXPECT_FALSE(booleanOf(stage(9)));
    (void)stage(10, {ScriptAtom::boolean(true)});
    EXPECT_TRUE(stages_.menuShown);
    EXPECT_EQ(player().record.commands.back(), "QSCommand:showmenu true");
    // Two commands from the first part and one from turning the menu on again. The host's own
    // change to menuShown sent none.
    EXPECT_EQ(player().record.commands.size(), 3u);
}

TEST_F(LegacyStageNativesTest, CodeThatMayNotScriptTheRootMovieChangesNothing) {
    // The root's context is the player's, whatever level 0's script object says: a caller from another
    // domain, a caller without a context and a player without a root context all change nothing.
    SecurityContext* other = contexts_.contextForURL(UrlResolution("http://evil.test/ad.lmv"), 8, false, 1);
    struct Case {
        const SecurityContext* caller;
        SecurityContext* root;
    };
    for (const Case& c : {Case{other, rootContext_}, Case{nullptr, rootContext_}, Case{rootContext_, nullptr}}) {
        // A fresh view for each row, so statesAsked holds just what that row's call asked for.
        TestStageView view;
        stages_.view = &view;
        // With the user's input given, the full-screen request below can fail only on the caller's
        // context, which is what this test is about.
        player().userInitiated = true;
        runtime_->setCurrentSecurityContext(const_cast<SecurityContext*>(c.caller));
        natives().rootContext = c.root;
        stages_.layout.flags = 0;
        (void)stage(2, {text("noScale")});
        (void)stage(4, {text("TL")});
        (void)stage(10, {ScriptAtom::boolean(false)});
        (void)stage(12, {text("fullScreen")});
        (void)stage(101, {rectangle(1, 2, 30, 40)});
        // Had the two setters worked, the flags would be 0x53: left and top with noScale.
        EXPECT_EQ(stages_.layout.flags, 0u);
        EXPECT_TRUE(booleanOf(stage(9)));
        EXPECT_TRUE(player().record.commands.empty());
        EXPECT_TRUE(view.statesAsked.empty());
        // An accepted rectangle would have put the right edge at 1 + 30 = 31.
        EXPECT_EQ(stages_.source.right, 0);
        // Reading stays allowed.
        EXPECT_EQ(textOf(stage(1)), "showAll");
        // The view ends with this round of the loop, so the stage must not keep its address.
        stages_.view = nullptr;
    }
}

TEST_F(LegacyStageNativesTest, DisplayStateNeedsAViewAndFullScreenNeedsTheUsersInput) {
    EXPECT_TRUE(stage(11).isUndefined()) << "no view";
    TestStageView view;
    stages_.view = &view;
    // The getter answers from the view's flag at the time of the call, which the test switches by
    // hand.
    EXPECT_EQ(textOf(stage(11)), "normal");
    view.fullScreen = true;
    EXPECT_EQ(textOf(stage(11)), "fullScreen");

    // The user's input may be stood in for by the setting that overrides user-invoked actions; the
    // setting that disables full screen refuses it to content that is not privileged.
    struct Case {
        const char* state;
        bool userInput;
        bool overridden;
        bool disabled;
        std::vector<int32_t> asked;
    };
    const int32_t full = StageDisplayState::kFullScreen;
    const int32_t normal = StageDisplayState::kNormal;
    ProcessSettings& settings = player().globals().settings();
    // Full screen needs the user's input or the override, and the disabling setting refuses it
    // even with input, as the fourth row shows. Going back to normal needs neither and works while
    // full screen is disabled. "fullScreenInteractive" is not taken as a state here, so the view
    // is asked nothing.
    for (const Case& c : {Case{"fullscreen", true, false, false, {full}}, Case{"FULLSCREEN", false, false, false, {}},
                          Case{"fullScreen", false, true, false, {full}}, Case{"fullScreen", true, false, true, {}},
                          Case{"Normal", false, false, true, {normal}},
                          Case{"fullScreenInteractive", true, false, false, {}}}) {
        // view.fullScreen is still true from above, and the accepted full-screen requests reach
        // the view all the same: the native does not compare a request with the current state.
        view.statesAsked.clear();
        player().userInitiated = c.userInput;
        settings.overrideUserInvokedActions = c.overridden;
        settings.fullScreenDisabled = c.disabled;
        (void)stage(12, {text(c.state)});
        EXPECT_EQ(view.statesAsked, c.asked) << c.state << " " << c.userInput << c.overridden << c.disabled;
    }
}

TEST_F(LegacyStageNativesTest, TheFullScreenSourceRectangleIsSetReadAndCleared) {
    // TestStages reports success with its default rectangle, and the native turns that empty
    // rectangle into null.
    EXPECT_TRUE(stage(100).isNull()) << "none set";
    (void)stage(101, {rectangle(10, 20, 300, 200)});
    // Script passes a corner and a size, while the stage stores edges: 10 + 300 = 310 on the right
    // and 20 + 200 = 220 at the bottom.
    EXPECT_EQ(stages_.source.left, 10);
    EXPECT_EQ(stages_.source.right, 310);
    EXPECT_EQ(stages_.source.top, 20);
    EXPECT_EQ(stages_.source.bottom, 220);
    ScriptObject* read = NativeCallRecord::objectOfValue(stage(100));
    ASSERT_NE(read, nullptr);
    // The object read back carries the edges under their own names, not the x, y, width and height
    // that script passed in.
    const std::vector<std::pair<const char*, double>> members = {{"xMin", 10}, {"xMax", 310}, {"yMin", 20}, {"yMax", 220}};
    for (const auto& [member, value] : members) {
        ScriptVariable* slot = read->findSlotExact(name(member));
        ASSERT_NE(slot, nullptr) << member;
        EXPECT_EQ(numberOf(slot->value.unwrapped()), value) << member;
    }
    // A negative width clears it, and so does a value that is no rectangle.
    (void)stage(101, {rectangle(0, 0, -10, 50)});
    EXPECT_TRUE(stage(100).isNull());
    (void)stage(101, {rectangle(5, 5, 5, 5)});
    (void)stage(101, {number(3)});
    // A valid rectangle was set just before the number 3, so null here means that the number
    // cleared it and was not merely ignored.
    EXPECT_TRUE(stage(100).isNull());
    // While full screen, the rectangle stays.
    TestStageView view;
    stages_.view = &view;
    (void)stage(101, {rectangle(5, 5, 5, 5)});
    view.fullScreen = true;
    (void)stage(101, {rectangle(0, 0, -1, -1)});
    // 5 + 5 = 10 is the right edge set before the view went full screen. The negative size would
    // have cleared it otherwise.
    EXPECT_EQ(stages_.source.right, 10);
}

TEST_F(LegacyStageNativesTest, ASourceRectanglePastTheIntegerRangeIsNone) {
    // Each start fits a 32-bit integer but the far edge does not: 2147483647 + 1000 and 2147483000
    // + 1000 both pass 2147483647. The sum has to be checked before it is stored as an integer.
    for (const auto& [x, y] : {std::pair{2147483647.0, 0.0}, std::pair{0.0, 2147483000.0}}) {
        (void)stage(101, {rectangle(5, 5, 5, 5)});
        (void)stage(101, {rectangle(x, y, 1000, 1000)});
        EXPECT_TRUE(stage(100).isNull()) << x << "," << y;
        // The small rectangle set first had its right edge at 10, so 0 shows that the oversized
        // one cleared it.
        EXPECT_EQ(stages_.source.right, 0) << x << "," << y;
    }
}

TEST_F(LegacyStageNativesTest, TheSourceRectangleIsReadBeforeTheFullScreenCheck) {
    // A getter of the rectangle that enters full screen: the rectangle is then refused.
    TestStageView view;
    stages_.view = &view;
    ScriptObject* object = NativeCallRecord::objectOfValue(rectangle(1, 2, 30, 40));
    // The getter runs while the native reads the members, so the view becomes full screen in the
    // middle of the call.
    const ScriptAtom getter = newFunction([&](ScriptObject&, const ScriptAtom*, int) {
        view.fullScreen = true;
        return number(7);
    });
    ASSERT_TRUE(object->addProperty(name("x"), getter, ScriptAtom::null(), 0));
    (void)stage(101, {objectValue(object)});
    EXPECT_TRUE(view.fullScreen);
    // With the check made before the members are read, the rectangle would have been accepted with
    // its right edge at 7 + 30 = 37.
    EXPECT_EQ(stages_.source.right, 0);
}

TEST_F(LegacyStageNativesTest, WithoutAStageNothingHappensAndNoSurfaceIsOffered) {
    // With a stage present the answer is a real false. Without one, the same method gives
    // undefined below.
    EXPECT_FALSE(booleanOf(stage(106)));
    player().setStages(nullptr);
    // Every getter has to test for missing stages before it reads from them, and leaves the result
    // undefined.
    for (const int64_t method : {1, 3, 5, 7, 9, 11, 100, 106}) EXPECT_TRUE(stage(method).isUndefined()) << method;
    (void)stage(10, {ScriptAtom::boolean(false)});
    EXPECT_TRUE(player().record.commands.empty());
}

TEST_F(LegacyStageNativesTest, ImeCallsAnswerWhatTheHostAnswers) {
    // Without a view: false, and an unknown conversion mode.
    for (const int64_t method : {0, 1, 3, 4, 5}) EXPECT_FALSE(booleanOf(call(legacyImeNative, method, {text("x")}))) << method;
    EXPECT_EQ(textOf(call(legacyImeNative, 2)), "UNKNOWN");

    TestIme ime;
    natives().ime = &ime;
    EXPECT_TRUE(booleanOf(call(legacyImeNative, 0)));
    EXPECT_EQ(textOf(call(legacyImeNative, 2)), "KOREAN");
    // True is the host's answer to the request, not the new state: the editor was asked to disable
    // itself and agreed.
    EXPECT_TRUE(booleanOf(call(legacyImeNative, 1, {ScriptAtom::boolean(false)})));
    EXPECT_FALSE(booleanOf(call(legacyImeNative, 1, {number(1)}))) << "not a boolean";
    EXPECT_TRUE(booleanOf(call(legacyImeNative, 3, {text("JAPANESE_HIRAGANA")})));
    EXPECT_FALSE(booleanOf(call(legacyImeNative, 3, {number(2)}))) << "not a string";
    EXPECT_FALSE(booleanOf(call(legacyImeNative, 4, {text("ka")}))) << "nothing has the focus";
    // Composition text goes to the editor only while something has the script focus. Any object
    // will do here, so the stage serves.
    stages_.focus = stage_;
    EXPECT_TRUE(booleanOf(call(legacyImeNative, 4, {text("ka")})));
    // From here the host refuses. Its false is passed on to script, although the request itself
    // still reaches it.
    ime.answer = false;
    EXPECT_FALSE(booleanOf(call(legacyImeNative, 5)));
    EXPECT_TRUE(call(legacyImeNative, 6).isUndefined());
    // Lists just the calls that reached the editor. The number given as the enabled state, the
    // number given as the mode and the text composed without a focus were all turned away earlier
    // and left no entry.
    EXPECT_EQ(ime.asked, (std::vector<std::string>{"disable", "mode JAPANESE_HIRAGANA", "compose ka", "convert"}));
}

TEST_F(LegacyStageNativesTest, TheViewHostQueryAnswersFalseOnlyForATimelineWithAView) {
    ScriptThread* timeline = loadLevel(0, clipsMovie(10));
    EXPECT_TRUE(call(legacyViewHostNative, 0, {}, timeline).isUndefined()) << "no view";
    TestStageView view;
    stages_.view = &view;
    const ScriptAtom answer = call(legacyViewHostNative, 0, {}, timeline);
    // The kind is checked as well as the value, since false is the whole answer here and must be
    // told apart from the undefined of the other cases.
    EXPECT_EQ(answer.unwrapped().kind(), ScriptAtom::Kind::kBoolean);
    EXPECT_FALSE(booleanOf(answer));
    EXPECT_TRUE(call(legacyViewHostNative, 0).isUndefined()) << "no timeline";
    EXPECT_TRUE(call(legacyViewHostNative, 1, {}, timeline).isUndefined());
}

TEST_F(LegacyStageNativesTest, TheOutlineSwitchSetsTheOpaqueColourAndRedrawsWhenTurnedOff) {
    (void)call(legacyRedrawRegionsNative, 1, {ScriptAtom::boolean(true)});
    EXPECT_TRUE(player().showsRedrawRegions());
    (void)call(legacyRedrawRegionsNative, 1, {ScriptAtom::boolean(true), number(0x00123456)});
    // Turning outlines on, or on again with another colour, asks for no full redraw.
    EXPECT_EQ(stages_.fullRedraws, 0);
    (void)call(legacyRedrawRegionsNative, 1, {number(0)});
    EXPECT_FALSE(player().showsRedrawRegions());
    // Turning them off redraws the whole view once, which removes the outlines already drawn.
    EXPECT_EQ(stages_.fullRedraws, 1);
    (void)call(legacyRedrawRegionsNative, 1, {number(0)});
    EXPECT_EQ(stages_.fullRedraws, 1) << "already off";
    // Each of the four calls set a colour, even the one that found outlining already off. Without
    // a colour argument it is opaque red, 0xFFFF0000, and a given colour gets full alpha:
    // 0x00123456 becomes 0xFF123456.
    EXPECT_EQ(stages_.outlineColors, (std::vector<uint32_t>{0xFFFF0000u, 0xFF123456u, 0xFFFF0000u, 0xFFFF0000u}));

    // Without the permission the native stops before it touches the switch or the colour, so the
    // list stays at four entries.
    natives().outliningAllowed = false;
    (void)call(legacyRedrawRegionsNative, 1, {ScriptAtom::boolean(true)});
    (void)call(legacyRedrawRegionsNative, 1, {});
    EXPECT_FALSE(player().showsRedrawRegions());
    EXPECT_EQ(stages_.outlineColors.size(), 4u);
}

}  // namespace
}  // namespace lumio
