#include "platform/host/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace host {

namespace {

// The keys SDL names and the input script's names for them.
constexpr std::array<std::pair<SDL_Keycode, const char*>, 13> kSdlSpecialKeys{{
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_DELETE, "delete"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_RETURN, "enter"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_TAB, "tab"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_SPACE, "space"},
    {SDLK_CUT, "cut"},
    {SDLK_COPY, "copy"},
    {SDLK_PASTE, "paste"},
}};

// The device orientations in clockwise order: portrait, landscape right, upside down, landscape left.
constexpr std::array<int32_t, 4> kClockwiseOrientations{1, 4, 2, 3};

// The window events an application line of the input script stands for.
constexpr std::array<std::pair<std::string_view, SDL_WindowEventID>, 4> kSdlAppWindowEvents{{
    {"resign", SDL_WINDOWEVENT_FOCUS_LOST},
    {"active", SDL_WINDOWEVENT_FOCUS_GAINED},
    {"background", SDL_WINDOWEVENT_MINIMIZED},
    {"foreground", SDL_WINDOWEVENT_RESTORED},
}};

// The SDL key of a key line, when SDL has one that the window reads back as the same line: SDL's codes
// of typing keys are their characters, except for the keys the window names (a tab typed as code 9
// would come back as the named key).
std::optional<SDL_Keycode> sdlKeyOfLine(const InputEvent& line) {
    for (auto [sdlKey, name] : kSdlSpecialKeys) {
        if (line.special ? specialKeyNamed(name) == line.id : sdlKey == line.id) {
            return line.special ? std::optional<SDL_Keycode>(sdlKey) : std::nullopt;
        }
    }
    return !line.special && line.id > 0 ? std::optional<SDL_Keycode>(line.id) : std::nullopt;
}

// A finger's position on the window in pixels, from SDL's fraction of the window's size, to a hundredth
// of a pixel: a script's position of up to two decimals comes back exactly as it was written.
double fingerPixels(float fraction, int32_t extent) { return std::round(double(fraction) * extent * 100) / 100; }

InputEvent lineOf(int64_t frame, InputVerb verb, std::string word = {}) {
    InputEvent event;
    event.frame = frame;
    event.verb = verb;
    event.word = std::move(word);
    return event;
}

// An input method's marked text with its cursor (and the length selected from there).
InputEvent composeLine(int64_t frame, const char* text, int32_t start, int32_t length) {
    InputEvent line = lineOf(frame, InputVerb::Compose);
    line.text = text;
    line.x = std::max(0, start);
    line.y = line.x + std::max(0, length);
    return line;
}

}  // namespace

bool SdlWindow::displayAvailable() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

SdlWindow::OpenResult SdlWindow::open(ScreenSize size) {
    // The window's own surface holds the shown frames: SDL is not to back it with a GL texture of its
    // own, whose EGL display (the same one as the host's on the off-screen driver) SDL would make
    // current and terminate behind the host's context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The close button asks the application (a window close line), which may refuse; the close ends the
    // run only as the system's quit does, once the application has no window left to ask.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Marked text longer than the fixed editing event holds comes whole in the extended one.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {nullptr, std::string("no SDL video: ") + SDL_GetError()};
    // The window starts at the screen's origin, where the headless host's window is; the window manager
    // placing it elsewhere is a move.
    SDL_Window* window = SDL_CreateWindow("lumio", 0, 0, size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::string error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return {nullptr, error};
    }
    // Nobody sees an off-screen window: its frames run as fast as they are made. Elsewhere presents wait
    // for the display's refresh where the driver can (SDL times it from the display's rate on the
    // software renderer), and frames for their time on the real clock.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool paced = driver == nullptr || std::strcmp(driver, "offscreen") != 0;
    // The frames are drawn in the host's own OpenGL ES context and read back: a software renderer shows
    // them, so that no second GL context of SDL's shares the thread with the host's (SDL's GL renderers
    // would draw into whatever framebuffer the host left bound).
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | (paced ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer == nullptr) {
        std::string error = std::string("no renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return {nullptr, error};
    }
    // Typed text comes as text events, the characters a layout or an input method composes.
    SDL_StartTextInput();
    return {std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, size, paced)), {}};
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, ScreenSize size, bool paced)
    : window_(window),
      renderer_(renderer),
      size_(size),
      pushedSize_(size),
      paced_(paced),
      scriptEventType_(SDL_RegisterEvents(1)),
      deviceOrientation_(size.width > size.height ? 4 : 1) {
    setAlertPresenter(this);
    setHostClipboard(this);
    setDisplayIdleControl(this);
    setFullScreenControl(this);
}

SdlWindow::~SdlWindow() {
    setAlertPresenter(nullptr);
    setHostClipboard(nullptr);
    setDisplayIdleControl(nullptr);
    setFullScreenControl(nullptr);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::writeFrame(uint64_t, int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    if (texture_ == nullptr || textureSize_.width != width || textureSize_.height != height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureSize_ = {width, height};
        if (texture_ == nullptr) return;
    }
    SDL_UpdateTexture(texture_, nullptr, rgba.data(), width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::pushScriptLine(const InputEvent& line) {
    SDL_Event event;
    SDL_zero(event);
    // Lines SDL has events for come as those events, read back as the user's would be; the rest wait in
    // the queue as user events holding the line.
    switch (line.verb) {
        case InputVerb::Touch: {
            // SDL has no cancelled finger, and keeps its fingers on the window. While full screen SDL maps
            // fingers from the window's letterboxed fractions to the stage's, which the line's already are.
            const double across = line.x / pushedSize_.width;
            const double down = line.y / pushedSize_.height;
            if (fullScreen_ || line.word == "cancel" || across < 0 || across > 1 || down < 0 || down > 1) break;
            event.type = line.word == "begin" ? SDL_FINGERDOWN : line.word == "end" ? SDL_FINGERUP : SDL_FINGERMOTION;
            event.tfinger.touchId = kScriptTouchDevice;
            event.tfinger.fingerId = line.id;
            event.tfinger.x = static_cast<float>(across);
            event.tfinger.y = static_cast<float>(down);
            event.tfinger.windowID = SDL_GetWindowID(window_);
            SDL_PushEvent(&event);
            return;
        }
        case InputVerb::Key:
            if (auto key = sdlKeyOfLine(line)) {
                event.type = line.word == "down" ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.state = line.word == "down" ? SDL_PRESSED : SDL_RELEASED;
                event.key.keysym.sym = *key;
                event.key.windowID = SDL_GetWindowID(window_);
                SDL_PushEvent(&event);
                return;
            }
            break;
        case InputVerb::App:
            for (auto [word, windowEvent] : kSdlAppWindowEvents) {
                if (word != line.word) continue;
                event.type = SDL_WINDOWEVENT;
                event.window.event = windowEvent;
                event.window.windowID = SDL_GetWindowID(window_);
                SDL_PushEvent(&event);
                return;
            }
            break;
        case InputVerb::Window:
            // A close line is the close button's event, as the user's click makes it.
            if (line.word == "close") {
                event.type = SDL_WINDOWEVENT;
                event.window.event = SDL_WINDOWEVENT_CLOSE;
                event.window.windowID = SDL_GetWindowID(window_);
                SDL_PushEvent(&event);
                return;
            }
            break;
        case InputVerb::Resize:
            // The fingers after the line are placed on the new size.
            pushedSize_ = {static_cast<int32_t>(line.x), static_cast<int32_t>(line.y)};
            break;
        default:
            break;
    }
    event.type = scriptEventType_;
    event.user.data1 = const_cast<InputEvent*>(&line);
    SDL_PushEvent(&event);
}

void SdlWindow::takeEvents(int64_t frame, std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type != scriptEventType_) {
            translate(event, frame, events);
            continue;
        }
        const InputEvent& line = *static_cast<const InputEvent*>(event.user.data1);
        // A resize or move line resizes or moves the window itself; its own report then changes nothing.
        if (line.verb == InputVerb::Resize) {
            size_ = {static_cast<int32_t>(line.x), static_cast<int32_t>(line.y)};
            SDL_SetWindowSize(window_, size_.width, size_.height);
            if (fullScreen_) SDL_RenderSetLogicalSize(renderer_, size_.width, size_.height);
        }
        if (line.verb == InputVerb::Window && line.word == "move") {
            position_ = {static_cast<int32_t>(line.x), static_cast<int32_t>(line.y)};
            SDL_SetWindowPosition(window_, position_.x, position_.y);
        }
        // The device keys turn on from where a rotate line left the device.
        if (line.verb == InputVerb::Rotate) deviceOrientation_ = line.id;
        events.push_back(line);
        events.back().frame = frame;
    }
    pushedSize_ = size_;
}

void SdlWindow::waitForFrame(uint64_t frame, uint32_t framesPerSecond) {
    if (!paced_) return;
    const uint64_t ticksPerSecond = SDL_GetPerformanceFrequency();
    const uint64_t ticksPerFrame = ticksPerSecond / (framesPerSecond > 0 ? framesPerSecond : 60);
    const uint64_t now = SDL_GetPerformanceCounter();
    // A frame more than one frame late starts the count again from now rather than hurrying the frames
    // after it.
    if (frame == 0 || now > startTicks_ + (frame + 1) * ticksPerFrame) startTicks_ = now - frame * ticksPerFrame;
    const uint64_t due = startTicks_ + frame * ticksPerFrame;
    if (due > now) SDL_Delay(static_cast<uint32_t>((due - now) * 1000 / ticksPerSecond));
}

std::optional<std::string> SdlWindow::text() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* copied = SDL_GetClipboardText();
    if (copied == nullptr) return std::nullopt;
    std::string result(copied);
    SDL_free(copied);
    return result;
}

void SdlWindow::setText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlWindow::clearText() { SDL_SetClipboardText(""); }

void SdlWindow::setHostFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    fullScreen_ = fullScreen;
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Letterboxed at the stage's size while full screen; SDL then reads the mouse back in its pixels.
    if (fullScreen) {
        SDL_RenderSetLogicalSize(renderer_, size_.width, size_.height);
    } else {
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_SetWindowSize(window_, size_.width, size_.height);
        settledAt_ = SDL_GetTicks64() + kFullScreenSettleMs;
    }
    // The sizes the change itself reported are not the user's resizes: those already queued go now,
    // later ones are dropped while full screen and match the stage's size after it.
    SDL_PumpEvents();
    SDL_FilterEvents(
        [](void*, SDL_Event* event) -> int {
            const bool sized = event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                                  event->window.event == SDL_WINDOWEVENT_RESIZED);
            return sized ? 0 : 1;
        },
        nullptr);
}

void SdlWindow::setDisplayIdleTimerDisabled(bool disabled) {
    if (disabled) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlWindow::present(const Alert& alert) {
    const SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, alert.button.c_str()};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window_, alert.title.c_str(), alert.message.c_str(), 1, &button,
                                 nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) writeAlertLine(alert);
}

int32_t SdlWindow::touchIdOfFinger(int64_t finger) {
    auto [entry, added] = fingerTouchIds_.try_emplace(finger, nextTouchId_);
    if (added) ++nextTouchId_;
    return entry->second;
}

void SdlWindow::turnDevice(bool clockwise, int64_t frame, std::vector<InputEvent>& events) {
    size_t at = 0;
    while (at < kClockwiseOrientations.size() && kClockwiseOrientations[at] != deviceOrientation_) ++at;
    const size_t next = (at + (clockwise ? 1 : kClockwiseOrientations.size() - 1)) % kClockwiseOrientations.size();
    deviceOrientation_ = kClockwiseOrientations[next];
    InputEvent line = lineOf(frame, InputVerb::Rotate);
    line.id = deviceOrientation_;
    events.push_back(line);
}

void SdlWindow::translate(const SDL_Event& event, int64_t frame, std::vector<InputEvent>& events) {
    auto touch = [&](int32_t id, const char* phase, double x, double y) {
        InputEvent line = lineOf(frame, InputVerb::Touch, phase);
        line.id = id;
        line.x = x;
        line.y = y;
        events.push_back(line);
    };
    // A press in the bars around the letterboxed stage touches nothing.
    auto onStage = [this](double x, double y) { return x >= 0 && y >= 0 && x < size_.width && y < size_.height; };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches SDL also reports as the mouse come as fingers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            if (event.type == SDL_MOUSEBUTTONDOWN ? !onStage(event.button.x, event.button.y) : !mouseDown_) return;
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            touch(kMouseTouchId, mouseDown_ ? "begin" : "end", event.button.x, event.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            touch(kMouseTouchId, "move", event.motion.x, event.motion.y);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const char* phase = event.type == SDL_FINGERDOWN ? "begin" : event.type == SDL_FINGERUP ? "end" : "move";
            // The fingers of the input script keep the script's touch ids.
            const bool scripted = event.tfinger.touchId == kScriptTouchDevice;
            const double x = fingerPixels(event.tfinger.x, size_.width);
            const double y = fingerPixels(event.tfinger.y, size_.height);
            // A finger put down off the stage is followed no further.
            const bool followed = event.type == SDL_FINGERDOWN ? onStage(x, y) : fingerTouchIds_.contains(event.tfinger.fingerId);
            if (!scripted && !followed) return;
            const int32_t id = scripted ? static_cast<int32_t>(event.tfinger.fingerId) : touchIdOfFinger(event.tfinger.fingerId);
            touch(id, phase, x, y);
            if (event.type == SDL_FINGERUP && !scripted) fingerTouchIds_.erase(event.tfinger.fingerId);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 || key == SDLK_F12) {
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) turnDevice(key == SDLK_F12, frame, events);
                return;
            }
            InputEvent line = lineOf(frame, InputVerb::Key, event.type == SDL_KEYDOWN ? "down" : "up");
            for (auto [sdlKey, name] : kSdlSpecialKeys) {
                if (sdlKey != key) continue;
                line.id = *specialKeyNamed(name);
                line.special = true;
                events.push_back(line);
                return;
            }
            // Keys that type a character (SDL's key codes of those are the characters). A real key's
            // character also comes as text while text input is on; the script's keys have no scan code.
            if (key > 0 && key <= 0xFFFF && (key & SDLK_SCANCODE_MASK) == 0) {
                line.id = key;
                line.typedAsText = event.key.keysym.scancode != SDL_SCANCODE_UNKNOWN && SDL_IsTextInputActive() == SDL_TRUE;
                events.push_back(line);
            }
            return;
        }
        case SDL_TEXTINPUT: {
            InputEvent line = lineOf(frame, InputVerb::Text);
            line.text = event.text.text;
            events.push_back(line);
            return;
        }
        case SDL_TEXTEDITING:
            events.push_back(composeLine(frame, event.edit.text, event.edit.start, event.edit.length));
            return;
        case SDL_TEXTEDITING_EXT:
            events.push_back(composeLine(frame, event.editExt.text, event.editExt.start, event.editExt.length));
            SDL_free(event.editExt.text);
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost_ = true;
                    events.push_back(lineOf(frame, InputVerb::App, "resign"));
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // The first focus of the window is no return.
                    if (!std::exchange(focusLost_, false)) return;
                    events.push_back(lineOf(frame, InputVerb::App, "active"));
                    return;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    events.push_back(lineOf(frame, InputVerb::App, "background"));
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    if (!std::exchange(minimised_, false)) return;
                    events.push_back(lineOf(frame, InputVerb::App, "foreground"));
                    return;
                case SDL_WINDOWEVENT_MOVED: {
                    if (event.window.data1 == position_.x && event.window.data2 == position_.y) return;
                    position_ = {event.window.data1, event.window.data2};
                    InputEvent line = lineOf(frame, InputVerb::Window, "move");
                    line.x = position_.x;
                    line.y = position_.y;
                    events.push_back(line);
                    return;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    events.push_back(lineOf(frame, InputVerb::Window, "close"));
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    if (fullScreen_) return;
                    // Just after full screen the desktop's late reports are no resize: the window's own size
                    // (or the settle period's end) closes them.
                    if (SDL_GetTicks64() < settledAt_) {
                        if (event.window.data1 == size_.width && event.window.data2 == size_.height) settledAt_ = 0;
                        return;
                    }
                    if (event.window.data1 == size_.width && event.window.data2 == size_.height) return;
                    size_ = {event.window.data1, event.window.data2};
                    InputEvent line = lineOf(frame, InputVerb::Resize);
                    line.x = size_.width;
                    line.y = size_.height;
                    events.push_back(line);
                    return;
                }
                default:
                    return;
            }
        case SDL_QUIT:
            events.push_back(lineOf(frame, InputVerb::App, "terminate"));
            events.push_back(lineOf(frame, InputVerb::Quit));
            return;
        default:
            return;
    }
}

}  // namespace host
