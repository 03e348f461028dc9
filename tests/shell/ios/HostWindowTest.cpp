#include "shell/ios/CTWindow.h"

#include "player/core/ApiClassTable.h"
#include "player/core/ComponentFactory.h"
#include "shell/ios/CTComponentFactory.h"
#include "shell/ios/CTWorkerViewClient.h"
#include "shell/ios/CTWorkerWindow.h"
#include "platform/host/EglContext.h"
#include "player/view/View.h"
#include "player/view/ViewDisplayContext.h"
#include "render/gpu/BitmapSurface.h"
#include "api/events/EventDispatcherObject.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/NativeWindowObject.h"
#include "tests/shell/ios/ShellPlayerFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"

namespace ios::testing {
namespace {

class HostWindowTest : public ShellPlayerFixture {};

// The platform player's first attach carries the settings of a fresh window. A close asked for runs on
// the next turn of the loop (at once during the system's exit), once however often it is asked for; a
// window dropped before its close runs is not closed later.
TEST_F(HostWindowTest, TheFirstAttachHasDefaultSettingsAndACloseRunsOnce) {
    struct Case {
        bool systemExit;
        bool closedAtOnce;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        CTPlayer& player = makePlayer();
        ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
        CTWindow* window = player.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->settings(), CTWindowSettings{});
        EXPECT_TRUE(window->settings().resizable && window->settings().minimizable && window->settings().maximizable);
        const size_t timersBefore = loop_.pendingTimers();
        window->requestClose(c.systemExit);
        window->requestClose(c.systemExit);
        EXPECT_EQ(loop_.pendingTimers(), timersBefore + (c.closedAtOnce ? 0 : 1)) << c.systemExit;
        EXPECT_TRUE(window->isClosing());
        EXPECT_EQ(window->isClosed(), c.closedAtOnce) << c.systemExit;
        loop_.runFrame(nextFrame_++, [](uint64_t) {});
        EXPECT_TRUE(window->isClosed()) << c.systemExit;
        EXPECT_EQ(loop_.pendingTimers(), timersBefore) << c.systemExit;
    }
    CTPlayer& player = makePlayer();
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    player.window()->requestClose(false);
    player.unloadMovie();
    players_.pop_back();
    loop_.runFrame(nextFrame_++, [](uint64_t) {});
}

// A window without a script window closes without events and still calls back, once; nothing
// activates or shows it once a close is asked for.
TEST_F(HostWindowTest, AClosingWindowStaysShutAndCallsBackOnce) {
    CTPlayer& player = makePlayer();
    int32_t closedCalls = 0;
    CTWindow window(player, [&](CTWindow& closed) {
        EXPECT_EQ(&closed, &window);
        ++closedCalls;
    });
    EXPECT_TRUE(window.mayClose());
    window.requestClose(false);
    window.activate();
    EXPECT_FALSE(window.isActive());
    EXPECT_FALSE(window.isVisible());
    runFrame();
    window.requestClose(true);
    window.activate();
    EXPECT_TRUE(window.isClosed());
    EXPECT_FALSE(window.isActive());
    EXPECT_EQ(closedCalls, 1);
}

// The platform player's host window is its factory's product, which calls back the closed function
// it was made with; a window-less factory makes none, and a player whose factory makes none still plays
// its movie, without an application window.
TEST_F(HostWindowTest, TheHostWindowComesFromThePlayersFactory) {
    struct CountingFactory final : CTComponentFactory {
        bool makesWindows = true;
        mutable std::vector<const lumio::PlatformWindow*> made;
        std::unique_ptr<CTWindow> createHostWindow(lumio::CorePlayer& player, WindowClosed closed) const override {
            std::unique_ptr<CTWindow> window =
                makesWindows ? CTComponentFactory::createHostWindow(player, std::move(closed)) : nullptr;
            made.push_back(window.get());
            return window;
        }
    };
    for (const bool makesWindows : {true, false}) {
        CTPlayer& player = makePlayer();
        auto factory = std::make_unique<CountingFactory>();
        factory->makesWindows = makesWindows;
        const CountingFactory& kept = *factory;
        player.setComponentFactory(std::move(factory));
        ASSERT_TRUE(player.loadMovie("app:/Main.lmv")) << makesWindows;
        ASSERT_EQ(kept.made.size(), 1u) << makesWindows;
        EXPECT_EQ(player.window(), kept.made[0]) << makesWindows;
        // The application's window is made for the host window only.
        vexcore::ScriptObject* applicationWindow = player.vmCore()->primordialWindow();
        EXPECT_EQ(applicationWindow != nullptr, makesWindows);
        if (applicationWindow != nullptr) {
            EXPECT_EQ(player.platformWindowOf(applicationWindow), player.window());
        }
        runFrame();
        EXPECT_NE(player.stage(), nullptr) << makesWindows;
    }

    CTPlayer& player = makePlayer();
    const lumio::ComponentFactory& factory = player.componentFactory();
    int32_t closedCalls = 0;
    const lumio::PlatformWindow* closedWindow = nullptr;
    std::unique_ptr<lumio::PlatformWindow> window = factory.createWindow(player, [&](lumio::PlatformWindow& closed) {
        closedWindow = &closed;
        ++closedCalls;
    });
    ASSERT_NE(dynamic_cast<CTWindow*>(window.get()), nullptr);
    window->close();
    runFrame();
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(closedWindow, window.get());
    EXPECT_EQ(lumio::ComponentFactory().createWindow(player, {}), nullptr);
    // A window made without a closed function closes all the same.
    std::unique_ptr<lumio::PlatformWindow> silent = factory.createWindow(player, {});
    silent->close();
    runFrame();
    EXPECT_TRUE(silent->isClosed());
}

// A worker's host window keeps the size it is given, set directly or through its view rectangle, which
// is {0, width, 0, height}; it closes as the platform player's does.
TEST_F(HostWindowTest, AWorkersWindowKeepsTheSizeItIsGiven) {
    CTPlayer& player = makePlayer();
    int32_t closedCalls = 0;
    std::unique_ptr<lumio::PlatformWindow> made = player.componentFactory().createWorkerFactory()->createWindow(
        player, [&](lumio::PlatformWindow&) { ++closedCalls; });
    auto* window = dynamic_cast<CTWorkerWindow*>(made.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->viewRect(), (lumio::SRECT{0, 0, 0, 0}));
    window->setSize(320, 200);
    EXPECT_EQ(window->viewRect(), (lumio::SRECT{0, 320, 0, 200}));
    window->setViewRect(lumio::SRECT{10, 50, -5, 25});
    EXPECT_EQ(window->viewRect(), (lumio::SRECT{0, 40, 0, 30}));
    window->close();
    runFrame();
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(closedCalls, 1);
}

// A shown worker's window gives the view its client: the view is the window's size, a CPU display and
// the client's own surfaces are bitmaps of the size asked for (none of no size), and an OpenGL ES display
// comes only with the CPU engine and a platform player that has a context to share. A closed window
// installs nothing. Drawing the stage then makes the view's display through the worker's client; showing
// the window again replaces the display.
TEST_F(HostWindowTest, AShownWorkersWindowDrawsItsViewOffScreen) {
    auto opened = host::EglDisplay::openHeadless();
    ASSERT_TRUE(opened.display) << opened.error;
    struct Case {
        const char* renderMode;
        bool sharedContext;
        bool gpuDisplay;
    };
    for (const Case c : {Case{"cpu", true, true}, Case{"auto", true, true}, Case{"cpu", false, false},
                         Case{"gpu", true, false}, Case{"direct", true, false}}) {
        SCOPED_TRACE(std::string(c.renderMode) + (c.sharedContext ? " shared" : " alone"));
        AppBundle bundle = CTAppDescriptor::activeDescriptor().bundle();
        bundle.info.set("renderMode", std::string(c.renderMode));
        CTAppDescriptor::installBundle(bundle);
        PlayerGraphics graphics;
        graphics.display = c.sharedContext ? opened.display.get() : nullptr;
        players_.push_back(std::make_unique<CTPlayer>(globals_, gc(), nullptr, graphics));
        CTPlayer& player = *players_.back();
        player.setRunLoop(&loop_);
        ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
        lumio::View& view = player.stage()->view();
        std::unique_ptr<lumio::PlatformWindow> made = player.componentFactory().createWorkerFactory()->createWindow(player, {});
        auto* window = dynamic_cast<CTWorkerWindow*>(made.get());
        ASSERT_NE(window, nullptr);
        window->setSize(320, 200);
        window->show(view);
        auto* client = dynamic_cast<CTWorkerViewClient*>(&view.client());
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(&client->view(), &view);
        EXPECT_EQ(view.viewRect(), (lumio::SRECT{0, 320, 0, 200}));

        std::unique_ptr<lumio::BitmapSurface> surface = client->createSurface(64, 32, 0, lumio::View::kClientSurfaceFlag);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->width(), 64);
        EXPECT_EQ(surface->height(), 32);
        EXPECT_EQ(client->createSurface(0, 32, 0, 0), nullptr);
        int32_t width = 320;
        int32_t height = 200;
        std::unique_ptr<lumio::ViewDisplayContext> cpu = client->createDisplayContext(false, 1, width, height);
        ASSERT_NE(cpu, nullptr);
        EXPECT_FALSE(cpu->isGpu());
        EXPECT_EQ(cpu->surfaceRect(), (lumio::SRECT{0, 320, 0, 200}));
        cpu.reset();
        std::unique_ptr<lumio::ViewDisplayContext> gpu = client->createDisplayContext(true, 3, width, height);
        EXPECT_EQ(gpu != nullptr, c.gpuDisplay);
        if (gpu != nullptr) {
            EXPECT_TRUE(gpu->isGpu());
            EXPECT_EQ(gpu->surfaceRect(), (lumio::SRECT{0, 320, 0, 200}));
        }
        gpu.reset();

        // Drawing the stage makes the view's display through the worker's client, at the window's size.
        player.stage()->renderStages();
        ASSERT_NE(view.displayContext(), nullptr);
        EXPECT_EQ(view.displayContext()->surfaceRect(), (lumio::SRECT{0, 320, 0, 200}));
        // Shown again at another size, the window's new client makes the view's display anew.
        window->setSize(160, 120);
        window->show(view);
        EXPECT_EQ(view.displayContext(), nullptr);
        player.stage()->renderStages();
        ASSERT_NE(view.displayContext(), nullptr);
        EXPECT_EQ(view.displayContext()->surfaceRect(), (lumio::SRECT{0, 160, 0, 120}));

        // A closed window leaves the view's client as it is.
        view.setViewClient(nullptr);
        window->close();
        runFrame();
        window->show(view);
        EXPECT_EQ(dynamic_cast<CTWorkerViewClient*>(&view.client()), nullptr);
        made.reset();
        players_.pop_back();
    }
}

// The edge relays move the opposite edge along with a moved one and keep the rest; edges past the
// integer range stop at its ends.
TEST_F(HostWindowTest, EdgeRelaysChangeOneEdgeOrSize) {
    struct RecordingWindow final : lumio::PlatformWindow {
        lumio::WindowEdges edges{10, 110, 20, 220};
        void activate() override {}
        bool isActive() const override { return false; }
        bool isVisible() const override { return false; }
        std::u16string title() const override { return {}; }
        void setTitle(std::u16string_view) override {}
        bool isClosed() const override { return false; }
        bool mayClose() override { return true; }
        void close() override {}
        lumio::WindowEdges bounds() const override { return edges; }
        void setBounds(const lumio::WindowEdges& bounds) override { edges = bounds; }
        void setMoveTracking(bool) override {}
    };
    struct Case {
        void (lumio::PlatformWindow::*relay)(int32_t);
        int32_t value;
        lumio::WindowEdges expected;
    };
    for (const Case c : {Case{&lumio::PlatformWindow::setX, 5, {5, 105, 20, 220}},
                         Case{&lumio::PlatformWindow::setY, -3, {10, 110, -3, 197}},
                         Case{&lumio::PlatformWindow::setWidth, 7, {10, 17, 20, 220}},
                         Case{&lumio::PlatformWindow::setHeight, 0, {10, 110, 20, 20}},
                         Case{&lumio::PlatformWindow::setX, INT32_MAX, {INT32_MAX, INT32_MAX, 20, 220}},
                         Case{&lumio::PlatformWindow::setWidth, INT32_MAX, {10, INT32_MAX, 20, 220}},
                         Case{&lumio::PlatformWindow::setY, INT32_MIN, {10, 110, INT32_MIN, INT32_MIN + 200}}}) {
        RecordingWindow window;
        (window.*c.relay)(c.value);
        EXPECT_EQ(window.edges, c.expected) << c.value;
    }
}

// The window's bounds are the stage view's frame at the host window's position; an edge past the
// integer range stops at its end. The window of a root movie replacing the stage starts where the host
// window is.
TEST_F(HostWindowTest, BoundsFollowTheHostWindowsPositionAndSaturate) {
    CTStageView& view = makeView();
    ASSERT_TRUE(view.loadMovieWithUrl("app:/Main.lmv"));
    CTWindow* window = view.existingPlayer()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bounds(), (lumio::WindowEdges{0, 640, 0, 480}));
    struct Case {
        int32_t x;
        int32_t y;
        lumio::WindowEdges expected;
    };
    for (const Case c : {Case{40, -20, {40, 680, -20, 460}},
                         Case{INT32_MAX - 10, INT32_MIN, {INT32_MAX - 10, INT32_MAX, INT32_MIN, INT32_MIN + 480}},
                         Case{INT32_MIN, INT32_MAX, {INT32_MIN, INT32_MIN + 640, INT32_MAX, INT32_MAX}}}) {
        view.setScreenPosition({c.x, c.y});
        EXPECT_EQ(window->bounds(), c.expected) << c.x << " " << c.y;
    }
    view.setScreenPosition({40, -20});
    ASSERT_TRUE(view.loadMovieWithUrl("app:/Main.lmv"));
    ASSERT_NE(view.existingPlayer()->window(), nullptr);
    EXPECT_EQ(view.existingPlayer()->window()->bounds(), (lumio::WindowEdges{40, 680, -20, 460}));
}

// The application's window binds the host window once; listeners for "move" or "moving" switch the
// host window's move tracking; a second window made natively must agree with the player in being
// "gpu" (1508).
TEST_F(HostWindowTest, TheApplicationWindowBindsOnceAndTracksMoveListeners) {
    CTPlayer& player = makePlayer();
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    CTWindow* window = player.window();
    ASSERT_NE(window, nullptr);
    vexcore::EventDispatcherObject* scriptWindow = window->scriptWindow();
    ASSERT_NE(scriptWindow, nullptr);
    EXPECT_EQ(player.platformWindowOf(scriptWindow), window);
    lumio::PlayerVmCore& core = *player.vmCore();
    EXPECT_EQ(core.primordialWindow(), scriptWindow);
    int32_t thrownId = 0;
    vexcore::ScriptException* failed = core.runScriptEntry([&] {
        lumio::PlayerToplevel& toplevel = *core.engineToplevel();
        EXPECT_EQ(player.bindWindow(scriptWindow, {}).platformWindow, nullptr);
        auto name = [&](const char* text) { return core.internConstantStringLatin1(text); };
        vexcore::ScriptObject* listener =
            vexcore::atomObject(toplevel.getPublicProperty(scriptWindow->toAtom(), name("toString")));
        struct Step {
            const char* type;
            bool add;
            bool tracking;
        };
        for (const Step step : {Step{"move", true, true}, Step{"moving", true, true}, Step{"move", false, true},
                                Step{"moving", false, false}, Step{"resize", true, false}}) {
            if (step.add) {
                scriptWindow->addEventListener(name(step.type), listener, false, 0, false);
            } else {
                scriptWindow->removeEventListener(name(step.type), listener, false);
            }
            EXPECT_EQ(window->moveTracking(), step.tracking) << step.type << " " << step.add;
        }
        vexcore::ClassClosure* optionsClass = core.apiClasses().get(lumio::ApiClass::NativeWindowInitOptions);
        vexcore::Atom optionsArguments[1] = {optionsClass->toAtom()};
        const vexcore::Atom options = optionsClass->construct(0, optionsArguments);
        toplevel.setPublicProperty(options, name("renderMode"), vexcore::stringAtom(name("gpu")));
        vexcore::ClassClosure* windowClass = core.apiClasses().get(lumio::ApiClass::NativeWindow);
        vexcore::Atom windowArguments[2] = {windowClass->toAtom(), options};
        auto* second = vexcore::NativeWindowObject::fromObject(vexcore::atomObject(windowClass->construct(1, windowArguments)));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->stage(), nullptr);
        second->init(vexcore::atomObject(options), false);
    });
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(core.runScriptEntry([&] {
        thrownId = core.atomToInt32(
            core.engineToplevel()->getPublicProperty(failed->value(), core.internConstantStringLatin1("errorID")));
    }), nullptr);
    EXPECT_EQ(thrownId, 1508);
}

}  // namespace
}  // namespace ios::testing
