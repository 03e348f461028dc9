#include "shell/Launcher.h"

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/TimeZone.h"
#include "platform/os/UserDirectories.h"
#include "media/capture/PlatformCameraManager.h"
#include "media/sound/AudioSessionSupport.h"
#include "media/sound/ProcessSoundMix.h"
#include "player/core/ASyncManager.h"
#include "player/core/FrameContent.h"
#include "player/core/LumioKey.h"
#include "player/core/NativeTextInput.h"
#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"
#include "player/view/PlayerStage.h"
#include "services/filesystem/PlatformFileManager.h"
#include "api/media/HostWebView.h"
#include "platform/host/AppBundleFiles.h"
#include "platform/host/CommandLine.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostTouch.h"
#include "platform/host/InputScript.h"
#include "platform/host/PngImage.h"
#include "platform/host/ScriptedDragSource.h"
#include "platform/host/SdlAudioOutput.h"
#include "platform/host/SdlMicrophone.h"
#include "platform/host/SdlWindow.h"
#include "platform/host/SensorSource.h"
#include "platform/host/VirtualPads.h"
#include "platform/host/NotificationCenter.h"
#include "shell/ios/CTAppController.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "platform/host/CloudKeyValueStore.h"
#include "platform/host/GamePlayerAccount.h"
#include "platform/host/UserDefaults.h"
#include "shell/ios/CTPlayerConfiguration.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/CTStandaloneViewController.h"
#include "shell/ios/CTUtilities.h"
#include "shell/ios/CTWindow.h"
#include "shell/ios/DescriptorNamespaces.h"
#include "shell/ios/LaunchImages.h"
#include "shell/ios/MovieFiles.h"
#include "shell/ios/NativeApplicationReceiver.h"
#include "shell/ios/NimbraRuntime.h"
#include "shell/ios/StageTextEditing.h"
#include "shell/HeapSelfCheck.h"
#include "text/classic/TextUnits.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

namespace lumio {

namespace {

constexpr int kBadLaunch = 2;
constexpr int kUncaughtErrorStatus = 1;

// The launching program's name, for its messages.
std::string& programName() {
    static std::string name = "lumio";
    return name;
}

// The longest a virtual-time frame waits for background reads and fetches (a server that never answers).
constexpr int32_t kBackgroundWorkLimitMs = 30'000;

// The application lifecycle lines of an input script and the notifications they post.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLifecycleNotifications{{
    {"resign", "UIApplicationWillResignActiveNotification"},
    {"active", "UIApplicationDidBecomeActiveNotification"},
    {"background", "UIApplicationDidEnterBackgroundNotification"},
    {"foreground", "UIApplicationWillEnterForegroundNotification"},
    {"memory-warning", "UIApplicationDidReceiveMemoryWarningNotification"},
    {"terminate", "UIApplicationWillTerminateNotification"},
}};

// The pointer action of a mouse line's word.
ios::MouseAction mouseAction(std::string_view word) {
    if (word == "down") return ios::MouseAction::down;
    return word == "up" ? ios::MouseAction::up : ios::MouseAction::move;
}

// The application on the headless host: input-script lines go to the application delegate (lifecycle,
// URLs, files, quit), and each frame tick is the stage view's display link.
class HostedApplication final : public host::HeadlessApplication {
public:
    HostedApplication(ios::CTStageView& view, ios::CTStandaloneViewController& viewController,
                      ios::CTAppController& controller, host::RunLoop& loop, const platform::ClockSource& clock,
                      platform::AudioSession& audio, host::LayerStorage& layer, host::ScriptedDragSource& drags,
                      std::optional<host::RgbaImage> launchPicture, bool virtualTime)
        : view_(view),
          viewController_(viewController),
          controller_(controller),
          loop_(loop),
          clock_(clock),
          audio_(audio),
          layer_(layer),
          drags_(drags),
          launchPicture_(std::move(launchPicture)),
          virtualTime_(virtualTime) {}

    void applyInput(const host::InputEvent& event, host::RunLoop& loop) override {
        if (event.verb != host::InputVerb::Touch) flushTouches();
        switch (event.verb) {
            case host::InputVerb::App:
                for (auto [state, notification] : kLifecycleNotifications) {
                    if (state == event.word) host::NotificationCenter::defaultCenter().post(notification);
                }
                if (event.word == "resign") controller_.applicationWillResignActive();
                if (event.word == "active") controller_.applicationDidBecomeActive();
                if (event.word == "background") controller_.applicationDidEnterBackground();
                if (event.word == "foreground") controller_.applicationWillEnterForeground();
                if (event.word == "resign" || event.word == "active") media::soundApplicationActive(event.word == "active");
                if (event.word == "terminate") controller_.applicationWillTerminate();
                if (event.word == "memory-warning") controller_.applicationDidReceiveMemoryWarning();
                return;
            case host::InputVerb::Window:
                if (event.word == "move") {
                    moveHostWindow(static_cast<int32_t>(event.x), static_cast<int32_t>(event.y));
                } else if (applicationWindowOpen()) {
                    controller_.userClosedWindow();
                } else {
                    // With no application window left to ask, the close button is the system's quit:
                    // the application terminates and the run ends.
                    host::InputEvent terminate = event;
                    terminate.verb = host::InputVerb::App;
                    terminate.word = "terminate";
                    applyInput(terminate, loop);
                    loop.stop();
                }
                return;
            case host::InputVerb::OpenUrl:
                controller_.openUrl(event.text, std::nullopt, std::nullopt);
                return;
            case host::InputVerb::OpenFile:
                controller_.openFiles({event.text});
                return;
            case host::InputVerb::Notify:
                controller_.didReceiveRemoteNotification(event.fields);
                return;
            case host::InputVerb::NotifyFail:
                controller_.didFailToRegisterForRemoteNotifications(event.text);
                return;
            case host::InputVerb::Quit:
                loop.stop();
                return;
            case host::InputVerb::Rotate:
                viewController_.deviceDidRotate(event.id);
                return;
            case host::InputVerb::Proximity:
                controller_.proximityStateChanged(event.word == "on");
                return;
            case host::InputVerb::TimeZone:
                (void)platform::changeTimeZone(event.text);
                return;
            case host::InputVerb::Gpu:
                if (View* view = stageView()) view->loseStage3DContextAtNextPresent();
                return;
            case host::InputVerb::Sensor:
                deliverSensorLine(event);
                return;
            case host::InputVerb::Pad:
                deliverPadLine(event);
                return;
            case host::InputVerb::Audio:
                if (event.word == "interruption") {
                    audio_.reportInterruption(event.text == "begin");
                } else {
                    media::audioSession().routeChanged(event.text == "headphones");
                }
                return;
            case host::InputVerb::Key:
                if (lumio::NativeTextInput* input = nativeTextInput();
                    input != nullptr && input->deliverKey(event.id, event.special, event.word == "down", event.typedAsText)) {
                    return;
                }
                if (ios::StageTextEditing* editing = textEditing();
                    editing != nullptr && editing->deliverKey(event.id, event.special, event.word == "down", event.typedAsText)) {
                    return;
                }
                deliverKey(event);
                return;
            case host::InputVerb::Text:
                // Typing reaches a field through the host editor over it, while one is open, or the
                // native text input being edited.
                if (lumio::NativeTextInput* input = nativeTextInput();
                    input != nullptr && input->typeText(lumio::classic::utf8ToUtf16(event.text))) {
                    return;
                }
                if (ios::StageTextEditing* editing = textEditing()) (void)editing->typeText(event.text);
                return;
            case host::InputVerb::Select:
                if (lumio::NativeTextInput* input = nativeTextInput();
                    input != nullptr && input->selectText(static_cast<size_t>(event.x), static_cast<size_t>(event.y))) {
                    return;
                }
                if (ios::StageTextEditing* editing = textEditing()) {
                    (void)editing->select(static_cast<size_t>(event.x), static_cast<size_t>(event.y));
                }
                return;
            case host::InputVerb::Compose:
                if (ios::StageTextEditing* editing = textEditing()) {
                    (void)editing->compose(event.text, static_cast<size_t>(event.x), static_cast<size_t>(event.y));
                }
                return;
            case host::InputVerb::Resize:
                // The stage view takes the window's size, and the player's view, drawn again in full,
                // finds its new drawable size at its next rendering pass.
                resizeHostWindow(event.x, event.y);
                return;
            case host::InputVerb::Mouse:
                deliverMouse(event);
                return;
            case host::InputVerb::Touch:
                deliverTouch(event);
                return;
            case host::InputVerb::Drag:
                deliverDrag(event);
                return;
            default:
                return;  // the other verbs reach the player with its input entries
        }
    }
    void drawFrame(uint64_t) override {
        flushTouches();
        // A root movie that cannot play ends the run.
        if (controller_.rootLoadFailed()) {
            loop_.stop();
            return;
        }
        // The launch image (white without one) until the stage has loaded and its view is shown: the
        // frames drawn before reach no layer, which keeps the image from the first frame on, and from then
        // on the last frame shown.
        const ios::CTPlayer* player = view_.existingPlayer();
        if (!viewController_.isStageLoaded() && !launchImageShown_) {
            launchImageShown_ = true;
            if (launchPicture_) {
                layer_.write(0, 0, launchPicture_->width, launchPicture_->height, launchPicture_->pixels);
            } else {
                layer_.clearWhite();
            }
        }
        // On virtual time a frame takes no time at all: background reads and fetches the last frame
        // started end before this one, as they would have on a device, so runs are reproducible.
        if (virtualTime_ && player != nullptr) {
            (void)player->globals().asyncManager().waitWhileBusy(*player, kBackgroundWorkLimitMs);
        }
        view_.displayLinkFired();
    }

private:
    lumio::NativeTextInput* nativeTextInput() {
        ios::CTPlayer* player = view_.existingPlayer();
        return player != nullptr ? player->editedNativeText() : nullptr;
    }

    ios::StageTextEditing* textEditing() {
        ios::CTPlayer* player = view_.existingPlayer();
        return player != nullptr ? player->textEditing() : nullptr;
    }

    // The application's window of the player's main stage, or null.
    ios::CTWindow* applicationWindow() const {
        ios::CTPlayer* player = view_.existingPlayer();
        return player != nullptr ? player->window() : nullptr;
    }

    // The stage view takes the window's size, and the player's view, drawn again in full, finds its new
    // drawable size at its next rendering pass; the application's window tells its new bounds.
    void resizeHostWindow(double width, double height) {
        changeHostWindow(
            [&] {
                view_.setFrame({width, height});
                if (View* stage = stageView()) stage->invalidate(true);
            },
            &ios::CTWindow::boundsChanged);
    }

    // Whether the player's main stage has an application window that is not closed.
    bool applicationWindowOpen() const {
        const ios::CTWindow* window = applicationWindow();
        return window != nullptr && !window->isClosed();
    }

    // The host window moved on the screen: the stage view keeps its position, which the application's
    // window (this one and any later stage's) takes for its bounds, and the window tells of the move.
    void moveHostWindow(int32_t x, int32_t y) {
        changeHostWindow([&] { view_.setScreenPosition({x, y}); }, &ios::CTWindow::moved);
    }

    // Applies change to the host window, then has the application's window, if any, tell of it
    // against its bounds before the change.
    template <typename Change>
    void changeHostWindow(Change change, void (ios::CTWindow::*tell)(const lumio::WindowEdges& before)) {
        ios::CTPlayer* player = view_.existingPlayer();
        ios::CTWindow* window = applicationWindow();
        const lumio::WindowEdges before = window != nullptr ? window->bounds() : lumio::WindowEdges{};
        change();
        if (window == nullptr) return;
        lumio::PlayerEntry entry(player);
        (void)entry.run([&] { (window->*tell)(before); });
    }

    // The view of the player's main stage, or null before the root movie has one.
    View* stageView() {
        ios::CTPlayer* player = view_.existingPlayer();
        if (player == nullptr || player->stage() == nullptr) return nullptr;
        return &player->stage()->view();
    }

    // A mouse line is the pointer's press, move or release at a window point, on the view moved up
    // above the soft keyboard.
    void deliverMouse(const host::InputEvent& event) {
        if (ios::CTPlayer* player = view_.existingPlayer()) {
            player->deliverMouse(mouseAction(event.word), event.x, event.y + player->stagePanOffset());
        }
    }

    // A drag line moves the pointer of the drag the player started, at a window point on the view moved
    // up above the soft keyboard, as a mouse line does.
    void deliverDrag(const host::InputEvent& event) {
        const ios::CTPlayer* player = view_.existingPlayer();
        const double y = event.y + (player != nullptr ? player->stagePanOffset() : 0);
        if (event.word == "move") {
            drags_.move(event.x, y);
        } else if (event.word == "drop") {
            drags_.drop(event.x, y);
        } else if (event.word == "leave") {
            drags_.leave();
        } else {
            drags_.cancel();
        }
    }

    // A touch line is one finger's change on the stage view; the view tracks its touches, plays the
    // mouse with the first and recognises the gestures. Consecutive lines of one frame with the same
    // phase reach the view together, as the fingers of one screen update do.
    void deliverTouch(const host::InputEvent& event) {
        const host::TouchPhase phase = event.word == "begin"  ? host::TouchPhase::began
                                       : event.word == "move" ? host::TouchPhase::moved
                                       : event.word == "end"  ? host::TouchPhase::ended
                                                              : host::TouchPhase::cancelled;
        if (!pendingTouches_.empty() && (event.frame != pendingFrame_ || phase != pendingPhase_)) flushTouches();
        const double seconds = static_cast<double>(clock_.monotonicNanos()) / 1e9;
        const host::HostTouch* touch = touches_.change(event.id, phase, {event.x, event.y}, seconds);
        if (touch == nullptr) return;
        pendingTouches_.push_back(touch);
        pendingFrame_ = event.frame;
        pendingPhase_ = phase;
    }

    void flushTouches() {
        if (pendingTouches_.empty()) return;
        switch (pendingPhase_) {
            case host::TouchPhase::began:
                view_.touchesBegan(pendingTouches_);
                break;
            case host::TouchPhase::moved:
                view_.touchesMoved(pendingTouches_);
                break;
            case host::TouchPhase::ended:
                view_.touchesEnded(pendingTouches_);
                break;
            default:
                view_.touchesCancelled(pendingTouches_);
                break;
        }
        pendingTouches_.clear();
        touches_.release();
    }

    // A reading or notice of a sensor source, at the host clock's time.
    void deliverSensorLine(const host::InputEvent& event) {
        const double now = static_cast<double>(clock_.monotonicNanos()) / 1e6;
        const std::vector<double>& values = event.values;
        host::LocationSource& location = host::locationSource();
        if (event.word == "accel") {
            host::accelerometerSource().setReading({now, values});
        } else if (event.word == "rotation") {
            host::deviceRotationSource().setReading(host::rotationReading(
                now, values[0], values[1], values[2], values[3], ios::CTStandaloneViewController::deviceOrientation()));
        } else {
            // The location source's notices reach the location sensors, so they run inside the player.
            lumio::PlayerEntry entry(view_.existingPlayer());
            (void)entry.run([&] {
                if (event.word == "location") {
                    location.setLocation(now, values);
                } else if (event.word == "heading") {
                    location.setHeading(now, values[0]);
                } else if (event.word == "error") {
                    location.fail(static_cast<int>(values[0]));
                } else if (event.word == "auth") {
                    location.setAuthorization(static_cast<int>(values[0]));
                }
            });
        }
    }

    // A pad line plugs in, works or unplugs a virtual game controller; the player's game input reads
    // it as it reads any controller SDL offers.
    void deliverPadLine(const host::InputEvent& event) {
        const auto pad = static_cast<size_t>(event.id);
        if (event.word == "attach") {
            if (!pads_.attach(event.text)) std::cerr << programName() << ": line " << event.line << ": the pad cannot be attached\n";
        } else if (event.word == "button") {
            pads_.setButton(pad, host::padButtonNamed(event.text).value_or(0), event.x != 0);
        } else if (event.word == "axis") {
            pads_.setAxis(pad, host::padAxisNamed(event.text).value_or(0), event.x);
        } else {
            pads_.detach(pad);
        }
    }

    // A key down is the key down and its press (the character or command it types); a key up ends it.
    // A named key comes from the shell as a special key.
    void deliverKey(const host::InputEvent& event) {
        View* stage = stageView();
        if (stage == nullptr) return;
        LumioKey key = event.special ? LumioKey::shellSpecial(event.id) : LumioKey(event.id);
        if (event.word == "up") {
            (void)stage->handleKeyUp(key);
            return;
        }
        bool prevented = false;
        int32_t handled = 0;
        (void)stage->handleKeyDown(key, prevented);
        (void)stage->handleKeyPress(key, false, handled);
    }

    ios::CTStageView& view_;
    ios::CTStandaloneViewController& viewController_;
    ios::CTAppController& controller_;
    host::RunLoop& loop_;
    const platform::ClockSource& clock_;
    platform::AudioSession& audio_;
    host::LayerStorage& layer_;
    host::ScriptedDragSource& drags_;
    // The launch image at the layer's size, turned as the device holds it, bottom row first.
    std::optional<host::RgbaImage> launchPicture_;
    bool launchImageShown_ = false;
    // Whether frames follow the virtual clock without pacing (no window shown in real time).
    bool virtualTime_;
    host::HostTouches touches_;
    host::VirtualPads pads_;
    // The touch changes waiting to reach the view together: one frame's, of one phase.
    std::vector<const host::HostTouch*> pendingTouches_;
    int64_t pendingFrame_ = 0;
    host::TouchPhase pendingPhase_ = host::TouchPhase::began;
};

int refuse(const std::string& message) {
    std::cerr << programName() << ": " << message << "\n";
    return kBadLaunch;
}

std::string describeFailure(const MovieFailure& failure) {
    std::string text = failure.url + ": " + failure.reason;
    if (failure.tagOffset >= 0) text += " (tag at offset " + std::to_string(failure.tagOffset) + ")";
    return text;
}

std::string describeShortMovie(const ShortMovie& movie) {
    std::string text = movie.url + ": the file ends after " + std::to_string(movie.bytes) + " of the " +
                       std::to_string(movie.declaredLength) + " bytes its header declares; ";
    text += movie.framesLoaded > 0 ? "the last frame loaded is " + std::to_string(movie.framesLoaded)
                                   : std::string("no frame loaded");
    return text;
}

// The heap of the process, as the application delegate configures it at launch: a smaller first
// reservation, and unused memory kept rather than returned.
pelgc::GCHeapSettings processHeapSettings() {
    pelgc::GCHeapSettings settings;
    settings.startPages = 256;
    settings.releaseFreePages = false;
    return settings;
}

}  // namespace

std::string programNameOf(const char* argv0, std::string_view fallback) {
    std::string name = argv0 != nullptr ? std::filesystem::path(argv0).filename().string() : std::string();
    return name.empty() ? std::string(fallback) : name;
}

int launch(const LaunchProgram& program, std::span<const std::string_view> arguments) {
    programName() = program.name;
    const host::CommandLineResult commandLine = host::parseCommandLine(arguments);
    const std::string usage = host::commandLineUsage(program.name, program.ownMovie);
    if (!commandLine.options) {
        std::cerr << program.name << ": " << commandLine.error << "\n" << usage;
        return kBadLaunch;
    }
    const host::LaunchOptions& options = *commandLine.options;
    switch (options.request) {
        case host::LaunchRequest::Help: std::cout << usage; return 0;
        case host::LaunchRequest::Version: std::cout << program.name << ' ' << LUMIO_VERSION << "\n"; return 0;
        case host::LaunchRequest::SelfCheck: return runHeapSelfCheck(std::cout) ? 0 : 1;
        case host::LaunchRequest::Run: break;
    }

    auto device = host::deviceProfileFromEnvironment();
    if (!device.profile) return refuse(device.error);

    std::vector<host::InputEvent> input;
    if (options.inputScript && *options.inputScript != "-") {
        std::ifstream file(*options.inputScript, std::ios::binary);
        if (!file) return refuse("cannot read the input script " + options.inputScript->string());
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        auto script = host::parseInputScript(text);
        if (script.errorLine) return refuse(options.inputScript->string() + ": " + script.error);
        input = std::move(script.events);
    }

    auto bundle = host::readBundleFiles(options.movie, ios::newestDescriptorNamespaceURI());
    if (!bundle.files) return refuse(bundle.error);
    host::BundleFiles& files = *bundle.files;
    if (options.render) files.info.set("renderMode", std::string(host::renderChoiceName(*options.render)));
    // The movie on the command line is the root content, in the descriptor's namespace.
    if (!files.info.string("CTInitialWindowContent")) files.info.set("CTInitialWindowContent", options.movie.filename().string());
    if (!files.info.string("CTNamespaceURI")) files.info.set("CTNamespaceURI", files.descriptorNamespace);
    ios::CTAppDescriptor::installBundle(
        ios::AppBundle{files.info, files.bundlePath, files.bundlePath / options.movie.stem(), *device.profile,
                       {files.descriptorText, files.applicationId}});
    // The user's defaults and permission answers are kept in the application's storage folder, beside
    // (not inside) the storage directory its scripts see.
    if (!files.applicationId.empty()) {
        const std::filesystem::path storage = PlatformFileManager::applicationStorageDirectory(files.applicationId, {});
        (void)host::UserDefaults::standard().open(storage.parent_path() / host::UserDefaults::kFileName);
        // So are the game services' cloud key-value store and the player's achievements.
        host::CloudKeyValueStore::standard().open(storage.parent_path() / host::CloudKeyValueStore::kFolderName);
        host::GamePlayerAccount::standard().open(
            host::GamePlayerAccount::signInNamed(device.profile->gameSignIn).value_or(host::GamePlayerAccount::SignIn::SignedOut),
            storage.parent_path() / host::GamePlayerAccount::kAchievementsFileName);
    }
    // The cameras turn their frames for the interface orientation the stage view shows.
    media::platformCameraManager().setOrientationSource([] { return ios::CTUtilities::orientation(); });
    auto& descriptor = ios::CTAppDescriptor::activeDescriptor();
    descriptor.setLaunchParameters({options.arguments, std::nullopt, std::nullopt, std::nullopt, std::nullopt});

    // The first player reads the runtime configuration files of the bundle (and the user's debug
    // configuration); the log files go to the "Logs" folder of the documents directory.
    ProcessGlobals& processGlobals = ios::CTStageView::initializeGlobals();
    processGlobals.ownsMemoryHeap = true;
    processGlobals.startUp(processHeapSettings());
    processGlobals.setConfigurationDirectories(files.bundlePath, platform::userConfigurationDirectory());
    processGlobals.setLogDirectory(platform::documentsDirectory() / "Logs");
    // An application built for debugging reads the debug configuration "zq.cfg" too (the player host
    // lets the debugger's settings take their defaults).
    processGlobals.readDebugConfiguration = descriptor.debugMode();
    ios::MovieProbe probe;
    (void)pelgc::runInsideHeap([&] { probe = ios::probeMovieFile(options.movie); });
    if (probe.failure) return refuse(describeFailure(*probe.failure));

    host::HeadlessSettings settings;
    // The host's display refreshes at the movie's rate: each tick is one frame of the movie.
    settings.framesPerSecond = static_cast<uint32_t>(std::lround(probe.frameRate > 0 ? probe.frameRate : EmptyFrameContent::kDefaultFrameRate));
    const host::ScreenSize screen =
        options.size.value_or(host::ScreenSize{device.profile->screenWidth, device.profile->screenHeight});
    settings.size = screen;
    if (options.frames) settings.frames = static_cast<uint64_t>(*options.frames);
    settings.pngDirectory = options.pngDirectory;
    settings.pngEvery = static_cast<uint64_t>(options.pngEvery);
    settings.pngAt = options.pngAt;
    settings.wavFile = options.wavFile;
    if (const char* frameTimes = std::getenv("LUMIO_FRAME_TIMES"); frameTimes != nullptr && *frameTimes != '\0') {
        settings.frameTimesFile = std::filesystem::path(frameTimes);
    }
    settings.renderingEngineType = ios::CTPlayerConfiguration::renderingEngineType();
    settings.input = std::move(input);
    if (options.inputScript == "-") settings.inputStream = &std::cin;
    // A display (or an SDL video driver named in the environment) shows the run in a window.
    if (!options.headless && host::SdlWindow::displayAvailable()) {
        auto window = host::SdlWindow::open(screen);
        if (!window.window) return refuse(window.error + " (--headless runs without a window)");
        settings.window = std::move(window.window);
    }
    // A window someone sees plays the sound through SDL's audio device as it is made; headless runs,
    // off-screen windows and runs writing a WAV file play it through the host's output, on its clock.
    const bool realTime = settings.window && settings.window->realTime();
    bool speakers = realTime && !options.wavFile;
    // Without a sound device the window plays the sound nowhere, as headless runs do, so sounds still
    // start and run on the clock.
    if (speakers) {
        if (const auto reason = host::SdlAudioOutput::deviceUnavailable()) {
            std::cerr << "lumio: no sound device (" << *reason << "): sounds play silently\n";
            speakers = false;
        }
    }
    // Such a window also hears SDL's microphone, unless the device profile names what it hears.
    host::setSdlMicrophoneByDefault(realTime);
    auto host = host::HeadlessHost::create(std::move(settings));
    if (!host.host) return refuse(host.error);
    host::SdlAudioOutput speakerOutput;
    media::installSoundOutput(speakers ? static_cast<platform::HostAudioOutput*>(&speakerOutput) : &host.host->audioOutput(),
                              &host.host->audioSession());
    // Web views fetch their pages through the engine's URL streams; nothing is shown of them.
    installWebViewFactory(&HostWebView::create);

    // The run holds a reference on the globals, so the configuration is read before the collector is
    // made from it and stays while the player comes and goes.
    processGlobals.addRef();
    pelgc::GC* gc = nullptr;
    (void)pelgc::runInsideHeap(
        [&] { gc = new pelgc::GC(*pelgc::GCHeap::instance(), processGlobals.collectorConfiguration()); });
    if (gc == nullptr) return refuse("the heap cannot be made");
    int status = 0;
    // The input script's drag lines carry the drags the player starts; the source outlives the player,
    // whose drag manager lets go of it as it goes.
    host::ScriptedDragSource dragSource;
    host::setHostDragSource(&dragSource);
    {
        const ios::PlayerGraphics graphics{host.host->display(), host.host->context(), &host.host->layer(),
                                           [&host] { return host.host->openContext(); }};
        // The application launches on the host's clock and main run loop, as it would inside the device's
        // run loop: its player and VM start at the clock's zero.
        const host::InstalledClock launchClock(host.host->clock());
        const host::MainRunLoopScope launchLoop(host.host->loop());
        // The runtime's player host makes the platform player on the host's graphics and collector.
        ios::NimbraRuntime& runtime = ios::NimbraRuntime::instance();
        runtime.setPlayerFactory([&](ProcessGlobals& globals) {
            auto player = std::make_unique<ios::CTPlayer>(globals, *gc, nullptr, graphics);
            player->setInterpretMovieBlocks(options.interpret);
            player->setSampling(options.sampler);
            return player;
        });
        const ios::ViewSize viewSize{double(screen.width), double(screen.height)};
        ios::CTStageView view(viewSize, host.host->loop());
        // The window's root view controller holds the stage view.
        ios::CTStandaloneViewController viewController(view, host.host->loop(), descriptor.wantsFullScreen());
        // The program, then the arguments after "--", which the launch invoke hands to the content.
        std::vector<std::string> processArguments{"lumio"};
        if (!options.arguments.empty()) {
            processArguments.emplace_back("--");
            processArguments.insert(processArguments.end(), options.arguments.begin(), options.arguments.end());
        }
        // The delegate's invokes and "exiting" reach the player's NativeApplication object.
        ios::NativeApplicationReceiver application(view);
        ios::CTAppController controller(view, host.host->loop(), &application, processArguments);
        controller.applicationDidFinishLaunching();
        HostedApplication hosted(view, viewController, controller, host.host->loop(), host.host->clock(),
                                 host.host->audioSession(), host.host->layer(), dragSource,
                                 ios::launchPicture(descriptor, screen, viewController.orientation(),
                                                    ios::CTStandaloneViewController::deviceOrientation()),
                                 !realTime);
        host.host->run(hosted);
        if (auto error = host.host->outputError()) std::cerr << programName() << ": " << *error << "\n";
        // A root movie that could not be read or turned out damaged ends the run with the status of a
        // bad movie.
        const ios::CTPlayer* player = view.existingPlayer();
        const auto failure = player != nullptr ? player->rootMovieFailure() : std::nullopt;
        // A script's System.exit names the status the run ends with, whatever was found of the root
        // movie after it (the player closes as at any end).
        if (const auto exitStatus = player != nullptr ? player->exitStatus() : std::nullopt) {
            status = *exitStatus;
        } else if (failure) {
            status = refuse(describeFailure(*failure));
        } else if (controller.rootLoadFailed()) {
            status = refuse(controller.startRefusal().value_or("the movie did not load"));
        } else {
            status = controller.exitCode();
            // A script error that went uncaught fails the run, although the player went on.
            if (status == 0 && player != nullptr && player->uncaughtErrorSeen()) status = kUncaughtErrorStatus;
            // A root movie cut short played the frames that loaded; the run then ends as for a bad movie.
            if (const auto cut = player != nullptr ? player->shortRootMovie() : std::nullopt) {
                status = refuse(describeShortMovie(*cut));
            }
        }
    }
    host::setHostDragSource(nullptr);
    // The runtime goes with the run: its player closed with the stage view, and the factory it kept
    // refers to this run's graphics and collector.
    ios::NimbraRuntime::destroyInstance();
    (void)pelgc::runInsideHeap([&] { delete gc; });
    media::installSoundOutput(nullptr, nullptr);
    installWebViewFactory(nullptr);
    processGlobals.release();
    processGlobals.shutdown();
    return status;
}

}  // namespace lumio
