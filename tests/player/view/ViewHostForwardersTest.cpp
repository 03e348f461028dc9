// The view's host forwarders and IME focus handling over a recording client.
#include <gtest/gtest.h>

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

// Stands for a script object the view only holds and compares: zeroed storage, whose count word of 0
// marks an object its collector does not count, so the view's counted references leave it alone.
struct UncountedStandIn {
    [[nodiscard]] vexcore::ScriptObject* get() { return reinterpret_cast<vexcore::ScriptObject*>(bytes); }
    alignas(16) unsigned char bytes[64] = {};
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
        return orientationMarker.get();
    }
    std::string deviceOrientation() override { return "rotatedLeft"; }

    bool handlesNotify = false;
    bool acceptsValue = true;
    int32_t orientationQueries = 0;

private:
    std::vector<std::string>& log_;
    UncountedStandIn orientationMarker;
};

class ViewHostForwardersTest : public PlayerFixture {
protected:
    View& makeView() {
        view = std::make_unique<View>(makePlayer(), displayList, stage);
        return *view;
    }
    ImeRecordingClient& installClient() {
        auto client = std::make_unique<ImeRecordingClient>(log);
        ImeRecordingClient& ref = *client;
        view->setViewClient(std::move(client));
        return ref;
    }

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
    View& v = makeView();
    ImeRecordingClient& client = installClient();
    EXPECT_EQ(v.deviceOrientation(), "rotatedLeft");
    vexcore::ScriptObject* first = v.supportedOrientations();
    EXPECT_EQ(v.supportedOrientations(), first);
    EXPECT_EQ(client.orientationQueries, 1);
    // A new client is asked again.
    ImeRecordingClient& next = installClient();
    (void)v.supportedOrientations();
    EXPECT_EQ(next.orientationQueries, 1);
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
    static UncountedStandIn clientMarker;
    const Case cases[] = {
        {"disabled: nothing", true, true, true, false, {}, true},
        {"the host handles it: the composition ends", false, true, true, false, {"notify:1", "end"}, true},
        {"the host refuses the value: commit", false, false, false, false, {"notify:1"}, false},
        {"an IME client is set: commit", false, false, true, true, {"notify:1"}, false},
        {"the host accepts the value: nothing more", false, false, true, false, {"notify:1"}, true},
    };
    for (const Case& c : cases) {
        View& v = makeView();
        ImeRecordingClient& client = installClient();
        log.clear();
        client.handlesNotify = c.handlesNotify;
        client.acceptsValue = c.acceptsValue;
        v.setImeDisabled(c.disabled);
        if (c.imeClient) v.setIMEClient(clientMarker.get());
        v.imeText() = u"kana";
        v.imeFocusChanged(1);
        EXPECT_EQ(log, c.expectedLog) << c.what;
        // A commit frees the composition: the text is made afresh, empty.
        EXPECT_EQ(v.imeText().empty(), !c.composedTextLeft) << c.what;
        v.setIMEClient(nullptr);
    }
}

TEST_F(ViewHostForwardersTest, AStartingCompositionHandsTheChosenClientToTheView) {
    View& v = makeView();
    static UncountedStandIn chosenClient;
    ImeCompositionView& side = v.imeCompositionView();
    side.setCompositionStarting(true);
    side.setImeClient(chosenClient.get());
    side.setCompositionStarting(false);
    EXPECT_EQ(v.imeClient(), chosenClient.get());
    // With a client set, a focus change commits the composition even when the host takes the value.
    ImeRecordingClient& client = installClient();
    client.acceptsValue = true;
    v.imeText() = u"kana";
    v.imeFocusChanged(0);
    EXPECT_TRUE(v.imeText().empty());
    v.setIMEClient(nullptr);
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
