#include "platform/host/Alerts.h"
#include "platform/host/DisplayIdleTimer.h"
#include "platform/host/HostFullScreen.h"
#include "platform/host/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace host {
namespace {

// The window on SDL's off-screen driver, with SDL's events written as input lines "VERB WORD ID X Y".
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only for this process's SDL: the programs other tests start keep their own environment.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver != nullptr) previousDriver_ = driver;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto opened = SdlWindow::open({200, 100});
        ASSERT_NE(opened.window, nullptr) << opened.error;
        window_ = std::move(opened.window);
        std::vector<InputEvent> ignored;
        window_->takeEvents(0, ignored);  // the window's own events at its opening
    }
    void TearDown() override {
        window_.reset();
        if (previousDriver_) {
            setenv("SDL_VIDEODRIVER", previousDriver_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    std::vector<std::string> linesOf(const std::vector<SDL_Event>& pushed) {
        for (SDL_Event event : pushed) SDL_PushEvent(&event);
        std::vector<InputEvent> events;
        window_->takeEvents(7, events);
        std::vector<std::string> lines;
        for (const InputEvent& e : events) {
            lines.push_back(std::string(inputVerbWord(e.verb)) + " " + e.word + " " + std::to_string(e.id) + " " +
                            std::to_string(int(e.x)) + " " + std::to_string(int(e.y)));
        }
        return lines;
    }

    std::unique_ptr<SdlWindow> window_;
    std::optional<std::string> previousDriver_;
};

SDL_Event mouseButton(uint32_t type, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(uint32_t type, SDL_Keycode sym) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event windowEvent(uint8_t what, int32_t first = 0, int32_t second = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = first;
    e.window.data2 = second;
    return e;
}

TEST_F(SdlWindowTest, SdlEventsBecomeInputLines) {
    SDL_Event motion;
    SDL_zero(motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 15;
    motion.motion.y = 25;
    SDL_Event finger;
    SDL_zero(finger);
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    const std::vector<std::string> lines = linesOf({
        motion,  // a move without the button is no touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), motion, mouseButton(SDL_MOUSEBUTTONUP, 15, 25), finger,
        key(SDL_KEYDOWN, 'a'), key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_F12),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // no return without a loss first
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
        windowEvent(SDL_WINDOWEVENT_MOVED, 30, -40), windowEvent(SDL_WINDOWEVENT_MOVED, 30, -40),  // one move
        windowEvent(SDL_WINDOWEVENT_CLOSE),  // the close button asks; it quits nothing
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "touch begin 1000000 10 20", "touch move 1000000 15 25", "touch end 1000000 15 25",
                         "touch begin 1000001 100 25", "key down 97 0 0", "key up 1 0 0",
                         // a landscape window turned clockwise: from landscape right to upside down
                         "rotate  2 0 0", "app resign 0 0 0", "app active 0 0 0", "app background 0 0 0",
                         "app foreground 0 0 0", "window move 0 30 -40", "window close 0 0 0"}));
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    EXPECT_EQ(linesOf({quit}), (std::vector<std::string>{"app terminate 0 0 0", "quit  0 0 0"}));
}

TEST_F(SdlWindowTest, TypedTextComesAsTextLinesBesideItsKeys) {
    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
    SDL_Event realKey = key(SDL_KEYDOWN, 'e');
    realKey.key.keysym.scancode = SDL_SCANCODE_E;
    for (SDL_Event event : {realKey, key(SDL_KEYDOWN, 'e'), text}) SDL_PushEvent(&event);
    std::vector<InputEvent> events;
    window_->takeEvents(3, events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].typedAsText);  // a real key while text input is on
    EXPECT_FALSE(events[1].typedAsText);  // a script's key: its character comes from nowhere else
    EXPECT_EQ(events[2].verb, InputVerb::Text);
    EXPECT_EQ(events[2].text, "\xC3\xA9t\xC3\xA9");
    // Marked text longer than the fixed editing event comes whole in the extended one.
    const std::string marked(40, 'm');
    SDL_Event editing;
    SDL_zero(editing);
    editing.type = SDL_TEXTEDITING_EXT;
    editing.editExt.text = SDL_strdup(marked.c_str());
    editing.editExt.start = 2;
    editing.editExt.length = 3;
    SDL_PushEvent(&editing);
    events.clear();
    window_->takeEvents(4, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].verb, InputVerb::Compose);
    EXPECT_EQ(events[0].text, marked);
    EXPECT_EQ(events[0].x, 2);
    EXPECT_EQ(events[0].y, 5);
}

// Script lines pushed into the window come back as the same lines, whether they travel as SDL's own
// events (fingers, keys, window events) or as user events; fingers keep the script's ids and positions
// written to two decimals, the lines after a resize are placed on the new size, and the rotation keys
// turn on from where a rotate line left the device.
TEST_F(SdlWindowTest, ScriptLinesComeBackAsTheyWereWritten) {
    auto parsed = parseInputScript(
        "1 touch 3 begin 51.49 25.63\n1 touch 4 begin 0 99.99\n1 touch 3 move 120 80.5\n1 touch 4 cancel 1 2\n"
        "1 touch 3 end -5.25 130\n1 key down 97\n1 key up tab\n1 key down 0\n1 key down 9\n1 app resign\n1 app active\n"
        "1 app background\n1 app foreground\n1 app memory-warning\n1 rotate 3\n1 resize 300 150\n"
        "1 touch 5 begin 299.99 0.01\n1 mouse down 4.5 6\n1 window move 12 -7\n1 window close\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    for (const InputEvent& line : parsed.events) window_->pushScriptLine(line);
    std::vector<InputEvent> taken;
    window_->takeEvents(1, taken);
    ASSERT_EQ(taken.size(), parsed.events.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        const InputEvent& sent = parsed.events[i];
        const InputEvent& got = taken[i];
        EXPECT_TRUE(got.verb == sent.verb && got.word == sent.word && got.id == sent.id && got.special == sent.special &&
                    got.x == sent.x && got.y == sent.y)
            << "line " << sent.line << ": " << inputVerbWord(got.verb) << " " << got.word << " " << got.id << " " << got.x
            << " " << got.y;
    }
    EXPECT_EQ(linesOf({key(SDL_KEYDOWN, SDLK_F12)}), (std::vector<std::string>{"rotate  1 0 0"}));
    // The move line moved the window itself: the driver's report of that position is no second move.
    EXPECT_EQ(linesOf({windowEvent(SDL_WINDOWEVENT_MOVED, 12, -7)}), std::vector<std::string>{});
}

// A presented frame fills the window, stretched to its size.
TEST_F(SdlWindowTest, PresentedFramesShowInTheWindow) {
    const std::vector<uint8_t> picture{255, 0, 0, 255, 0, 0, 255, 255};  // red, then blue: 2x1
    window_->writeFrame(0, 2, 1, picture);
    SDL_Renderer* renderer = nullptr;
    for (uint32_t id = 1; id < 256 && renderer == nullptr; ++id) {
        if (SDL_Window* shown = SDL_GetWindowFromID(id)) renderer = SDL_GetRenderer(shown);
    }
    ASSERT_NE(renderer, nullptr);
    for (auto [x, colour] : {std::pair{10, 0xFFFF0000u}, std::pair{190, 0xFF0000FFu}}) {
        uint32_t pixel = 0;
        const SDL_Rect at{x, 50, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
        EXPECT_EQ(pixel, colour) << x;
    }
}

TEST_F(SdlWindowTest, AlertsFallBackToTheStandardErrorWhereNoBoxShows) {
    ::testing::internal::CaptureStderr();
    presentAlert(Alert{"Title", "Text", "OK"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "alert: Title: Text [OK]\n");
}

// SDL's screen saver follows the display idle timer: a window opened while the application lets the
// display sleep turns SDL's own default (no screen saver) around, and each change reaches SDL; without
// a window the setting is only recorded, and the next window takes it.
TEST_F(SdlWindowTest, TheScreenSaverFollowsTheDisplayIdleTimer) {
    EXPECT_FALSE(displayIdleTimerDisabled());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    setDisplayIdleTimerDisabled(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    setDisplayIdleTimerDisabled(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    window_.reset();
    setDisplayIdleTimerDisabled(true);
    EXPECT_TRUE(displayIdleTimerDisabled());
    auto opened = SdlWindow::open({200, 100});
    ASSERT_NE(opened.window, nullptr) << opened.error;
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    setDisplayIdleTimerDisabled(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// Full screen takes the window over the desktop and back without a resize line: the frames are
// letterboxed at the stage's size and the mouse is read in the stage's pixels. A window opened while
// the host is full screen starts so.
TEST_F(SdlWindowTest, FullScreenLetterboxesTheStageWithoutResizingIt) {
    SDL_Window* shown = nullptr;
    for (uint32_t id = 1; id < 256 && shown == nullptr; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    setHostFullScreen(true);
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(shown, &width, &height);
    EXPECT_EQ(width, desktop.w);
    EXPECT_EQ(height, desktop.h);
    // The stage's 200 x 100 fitted into the screen and centred: its middle is the screen's.
    const auto onWindow = [shown](SDL_Event event) {
        event.button.windowID = SDL_GetWindowID(shown);
        return event;
    };
    const std::vector<std::string> lines = linesOf({
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, desktop.w, desktop.h),
        onWindow(mouseButton(SDL_MOUSEBUTTONDOWN, desktop.w / 2, desktop.h / 2)),
        onWindow(mouseButton(SDL_MOUSEBUTTONUP, desktop.w / 2 + 10, desktop.h / 2)),
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"touch begin 1000000 100 50", "touch end 1000000 " + std::to_string(100 + 10 * 200 / desktop.w) + " 50"}));
    setHostFullScreen(false);
    EXPECT_EQ(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_GetWindowSize(shown, &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(linesOf({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 100), onWindow(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20))}),
              (std::vector<std::string>{"touch begin 1000000 10 20"}));
    window_.reset();
    setHostFullScreen(true);
    auto opened = SdlWindow::open({200, 100});
    ASSERT_NE(opened.window, nullptr) << opened.error;
    shown = nullptr;
    for (uint32_t id = 1; id < 256 && shown == nullptr; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    setHostFullScreen(false);
}

// While full screen the input script's touches still land where it wrote them on the stage, and a click
// in the bars around the letterboxed stage touches nothing.
TEST_F(SdlWindowTest, FullScreenKeepsScriptTouchesOnTheStageAndClicksInTheBarsOffIt) {
    SDL_Window* shown = nullptr;
    for (uint32_t id = 1; id < 256 && shown == nullptr; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    setHostFullScreen(true);
    auto parsed = parseInputScript("1 touch 1 begin 100 25\n1 touch 1 end 150 75\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    for (const InputEvent& line : parsed.events) window_->pushScriptLine(line);
    EXPECT_EQ(linesOf({}), (std::vector<std::string>{"touch begin 1 100 25", "touch end 1 150 75"}));
    SDL_Event corner = mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
    corner.button.windowID = SDL_GetWindowID(shown);
    SDL_Event release = mouseButton(SDL_MOUSEBUTTONUP, 0, 0);
    release.button.windowID = SDL_GetWindowID(shown);
    EXPECT_EQ(linesOf({corner, release}), std::vector<std::string>{});
    setHostFullScreen(false);
}

// The desktop's size reported after full screen is left is no resize of the user's; once the window's own
// size is reported, a new size is again.
TEST_F(SdlWindowTest, LateDesktopSizesAfterFullScreenAreNoResize) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    setHostFullScreen(true);
    setHostFullScreen(false);
    EXPECT_EQ(linesOf({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, desktop.w, desktop.h),
                       windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 100),
                       windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150)}),
              (std::vector<std::string>{"resize  0 300 150"}));
}

}  // namespace
}  // namespace host
