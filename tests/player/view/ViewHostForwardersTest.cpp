// The view's host forwarders and IME focus handling over a recording client.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/core/LumioKey.h"
#include "api/events/EventHost.h"
#include "player/view/ImeComposition.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewStage.h"
#include "render/window/DisplayList.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class ForwarderTestStage final : public ViewStage {
public:
    [[nodiscard]] bool hasScriptStage() const override { return false; }
    void dispatchRenderEvent() override {}
    void dispatchStageVideoAvailability(const char*, const char*, const char*) override {}
    void setVSyncAvailability(bool) override {}
    void updateViewLayout(int32_t) override {}
};

// Answers what a test sets and logs the IME calls it gets.
class ImeRecordingClient final : public ViewClient {
public:
    explicit ImeRecordingClient(std::vector<std::string>& log) : log_(log) {}
    bool imeFocusNotify(int32_t value) override {
        log_.push_back("notify:" + std::to_string(value));
        return handlesNotify;
    }
    bool acceptsImeFocusValue(int32_t) override { return acceptsValue; }
    void imeEndComposition() override { log_.push_back("end"); }
    vexcore::ScriptObject* supportedOrientations() override {
        ++orientationQueries;
        return orientations;
    }
    std::string deviceOrientation() override { return "rotatedLeft"; }

    bool handlesNotify = false;
    bool acceptsValue = true;
    int32_t orientationQueries = 0;
    // What supportedOrientations answers.
    vexcore::ScriptObject* orientations = nullptr;

private:
    std::vector<std::string>& log_;
};

class ViewHostForwardersTest : public PlayerVmFixture {
protected:
    void TearDown() override {
        view.reset();
        player.reset();
        PlayerVmFixture::TearDown();
    }
    View& makeView() {
        if (player == nullptr) player = std::make_unique<TestPlayer>(globals, gc(), clock);
        view = std::make_unique<View>(*player, displayList, stage);
        return *view;
    }
    // Runs body with a started VM core, whose toplevel makes the script objects the view only holds
    // and compares; the view goes, with its references to them, before the core does.
    void withToplevel(const std::function<void(vexcore::Toplevel&)>& body) {
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      body(*core.engineToplevel());
                      view.reset();
                  }),
                  "");
    }
    ImeRecordingClient& installClient() {
        auto client = std::make_unique<ImeRecordingClient>(log);
        ImeRecordingClient& ref = *client;
        view->setViewClient(std::move(client));
        return ref;
    }

    ProcessGlobals globals;
    VirtualClock clock;
    std::unique_ptr<TestPlayer> player;
    DisplayList displayList{nullptr};
    ForwarderTestStage stage;
    std::unique_ptr<View> view;
    std::vector<std::string> log;
};

TEST_F(ViewHostForwardersTest, TheNullClientAnswersNothing) {
    View& v = makeView();
    EXPECT_EQ(v.imeConversionMode(), "UNKNOWN");
    EXPECT_EQ(v.stageOrientation(), "UNKNOWN");
    EXPECT_FALSE(v.imeEnabled());
    EXPECT_EQ(v.setImeEnabled(true), 0);
    EXPECT_FALSE(v.requestSoftKeyboard(true));
    EXPECT_EQ(v.supportedOrientations(), nullptr);
    int32_t width = 550, height = 400;
    v.adjustStageSize(width, height);
    EXPECT_EQ(width, 550);
    EXPECT_EQ(height, 400);
}

TEST_F(ViewHostForwardersTest, SupportedOrientationsAreAskedOncePerClient) {
    withToplevel([&](vexcore::Toplevel& toplevel) {
        View& v = makeView();
        ImeRecordingClient& client = installClient();
        client.orientations = toplevel.newObject();
        EXPECT_EQ(v.deviceOrientation(), "rotatedLeft");
        vexcore::ScriptObject* first = v.supportedOrientations();
        EXPECT_EQ(first, client.orientations);
        EXPECT_EQ(v.supportedOrientations(), first);
        EXPECT_EQ(client.orientationQueries, 1);
        // A new client is asked again.
        ImeRecordingClient& next = installClient();
        next.orientations = toplevel.newObject();
        EXPECT_EQ(v.supportedOrientations(), next.orientations);
        EXPECT_EQ(next.orientationQueries, 1);
    });
}

TEST_F(ViewHostForwardersTest, ImeFocusChangesEndOrCommitTheComposition) {
    struct Case {
        const char* what;
        bool disabled;
        bool handlesNotify;
        bool acceptsValue;
        bool imeClient;
        std::vector<std::string> expectedLog;
        bool composedTextLeft;
    };
    const Case cases[] = {
        {"disabled: nothing", true, true, true, false, {}, true},
        {"the host handles it: the composition ends", false, true, true, false, {"notify:1", "end"}, true},
        {"the host refuses the value: commit", false, false, false, false, {"notify:1"}, false},
        {"an IME client is set: commit", false, false, true, true, {"notify:1"}, false},
        {"the host accepts the value: nothing more", false, false, true, false, {"notify:1"}, true},
    };
    withToplevel([&](vexcore::Toplevel& toplevel) {
        vexcore::ScriptObject* imeClient = toplevel.newObject();
        for (const Case& c : cases) {
            View& v = makeView();
            ImeRecordingClient& client = installClient();
            log.clear();
            client.handlesNotify = c.handlesNotify;
            client.acceptsValue = c.acceptsValue;
            v.setImeDisabled(c.disabled);
            if (c.imeClient) v.setIMEClient(imeClient);
            v.imeText() = u"kana";
            v.imeFocusChanged(1);
            EXPECT_EQ(log, c.expectedLog) << c.what;
            // A commit frees the composition: the text is made afresh, empty.
            EXPECT_EQ(v.imeText().empty(), !c.composedTextLeft) << c.what;
            v.setIMEClient(nullptr);
        }
    });
}

TEST_F(ViewHostForwardersTest, AStartingCompositionHandsTheChosenClientToTheView) {
    withToplevel([&](vexcore::Toplevel& toplevel) {
        View& v = makeView();
        vexcore::ScriptObject* chosenClient = toplevel.newObject();
        ImeCompositionView& side = v.imeCompositionView();
        side.setCompositionStarting(true);
        side.setImeClient(chosenClient);
        side.setCompositionStarting(false);
        EXPECT_EQ(v.imeClient(), chosenClient);
        // With a client set, a focus change commits the composition even when the host takes the value.
        ImeRecordingClient& client = installClient();
        client.acceptsValue = true;
        v.imeText() = u"kana";
        v.imeFocusChanged(0);
        EXPECT_TRUE(v.imeText().empty());
        v.setIMEClient(nullptr);
    });
}

TEST_F(ViewHostForwardersTest, KeysBeforeTheStageIsAttachedTakeNothing) {
    View& v = makeView();
    LumioKey key('a');
    bool prevented = false;
    int32_t handled = 7;
    EXPECT_FALSE(v.handleKeyDown(key, prevented));
    EXPECT_TRUE(prevented);
    EXPECT_FALSE(v.handleKeyPress(key, false, handled));
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(v.handleKeyUp(key));
    EXPECT_EQ(v.stageFocus(), nullptr);
}

}  // namespace
}  // namespace lumio::testing
