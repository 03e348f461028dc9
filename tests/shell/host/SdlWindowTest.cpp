/*
 * Opens a real window on SDL's off-screen driver and checks how SDL events turn into the host's
 * input events. Tests push events into SDL's queue, the window drains it, and the results are
 * compared as text lines in order. The window keeps state between events, such as whether the
 * button is down or the focus was lost, so the order of the pushed events matters. A last test
 * checks where an alert goes when no message box can show.
 */
#include "shell/host/Alerts.h"
#include "shell/host/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
        // This must come before the window opens, because SDL reads the variable when its video
        // part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto opened = SdlWindow::open({200, 100});
        ASSERT_NE(opened.window, nullptr) << opened.error;
        window_ = std::move(opened.window);
        std::vector<InputEvent> ignored;
        // Draining the queue here keeps those events out of the first lines a test compares.
        window_->takeEvents(0, ignored);  // the window's own events at its opening
    }
    void TearDown() override {
        // The window goes first, while the driver setting it was opened with is still in place.
        window_.reset();
        if (previousDriver_) {
            setenv("SDL_VIDEODRIVER", previousDriver_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    // Coordinates are cut to whole numbers, and an event without a word leaves two blanks in its
    // line, as in "rotate  2 0 0".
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

SDL_Event windowEvent(uint8_t what) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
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
    // SDL gives finger positions as fractions of the window, so in the 200 by 100 window 0.5 and
    // 0.25 become 100 and 25.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    const std::vector<std::string> lines = linesOf({
        motion,  // a move without the button is no touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), motion, mouseButton(SDL_MOUSEBUTTONUP, 15, 25), finger,
        key(SDL_KEYDOWN, 'a'), key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_F12),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // no return without a loss first
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
    });
    // Thirteen events give eleven lines, as the first move and the first focus gain produce none.
    // The finger's touch gets the number 1000001, not SDL's 77, and F12 appears as a rotation, not
    // as a key.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "touch begin 1000000 10 20", "touch move 1000000 15 25", "touch end 1000000 15 25",
                         "touch begin 1000001 100 25", "key down 97 0 0", "key up 1 0 0",
                         // a landscape window turned clockwise: from landscape right to upside down
                         "rotate  2 0 0", "app resign 0 0 0", "app active 0 0 0", "app background 0 0 0",
                         "app foreground 0 0 0"}));
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    // One SDL event gives two lines here, and the terminate line must come before the quit line.
    EXPECT_EQ(linesOf({quit}), (std::vector<std::string>{"app terminate 0 0 0", "quit  0 0 0"}));
}

TEST_F(SdlWindowTest, AlertsFallBackToTheStandardErrorWhereNoBoxShows) {
    ::testing::internal::CaptureStderr();
    presentAlert(Alert{"Title", "Text", "OK"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "alert: Title: Text [OK]\n");
}

}  // namespace
}  // namespace host
