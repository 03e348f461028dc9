#pragma once

#include "player/core/CorePlayer.h"
#include "player/movie/MovieHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class EglContext;
class EglDisplay;
class LayerStorage;
class RunLoop;
}  // namespace host

namespace lumio {
struct GestureRecord;
struct TouchRecord;
class PlayerMovieContent;
class PlayerStage;
class PlayerVmCore;
}  // namespace lumio

namespace ios {

class CTPlayerTimerGlue;
class StageTextEditing;
class CTWindow;
class CTPlayerVmOwner;
class CTStageView;
class StageCommandTarget;

// The rendering engine a platform player obtained: OpenGL ES 2, OpenGL ES 3 (also when only ES 2 could
// be made), or the CPU engine.
enum class EngineType : int32_t { cpu = 1, gles2 = 3, gles3 = 4 };

// The pointer actions of the host's mouse and of the touch that plays it.
enum class MouseAction : int32_t { down = 0, up = 1, move = 2 };

// Input modes: bit 0 touch points, bit 1 gestures.
inline constexpr uint32_t kTouchPointInputMode = 1;
inline constexpr uint32_t kGestureInputMode = 2;

// The URL a navigation request opens: leading tabs, line feeds, carriage returns and spaces dropped, then
// "?" and the variables appended unless the URL already ends with exactly the variables text.
[[nodiscard]] std::string urlToOpen(std::string_view url, std::optional<std::string_view> variables);

// The remote-notification type mask of notification styles: 7 for none; "alert" 4, "sound" 2, "badge" 1
// each; nothing (no registration) when a style is none of these.
[[nodiscard]] std::optional<uint32_t> notificationTypeMask(const std::vector<std::string>& styles);

// Where a platform player draws: the host's display and the context whose share group the player's
// contexts join (null members: the player has no OpenGL ES and runs the CPU engine).
struct PlayerGraphics {
    host::EglDisplay* display = nullptr;
    const host::EglContext* shareWith = nullptr;
    // The stage's layer, in shareWith's context or in memory without one: the player's view shows its
    // frames there (null: the view has no surface and draws nothing).
    host::LayerStorage* layer = nullptr;
    // Opens the layer's context when a view asks for OpenGL ES and shareWith is null, moving the layer
    // onto it; answers null when it cannot (unset: never).
    std::function<const host::EglContext*()> openLayerContext;
};

// The platform player: the player core plus what only the device gives. It owns the OpenGL ES context
// the renderers draw into (and the upload context of texture-upload threads), the timer glue that turns
// the stage view's display link and the network timer into frames and message service, and the link to
// the stage view that shows it; it answers the player core's platform questions.
//
// Frames never come from a timer of the player core: its request for a play timer is answered without
// one, and the stage view's clock calls playFromDisplayLink.
class CTPlayer final : public lumio::CorePlayer {
public:
    CTPlayer(lumio::ProcessGlobals& globals, pelgc::GC& gc, lumio::CorePlayer* parent, PlayerGraphics graphics = {});
    ~CTPlayer() override;

    // ---- The stage view's calls ----------------------------------------------------------------------
    // One frame when the content is running.
    void playFromDisplayLink();
    // Loads the root movie from url inside a player entry (making the player's VM first), sizes the
    // stage view's content to the movie's frame and starts the network timer. False when the entry was
    // refused, aborted or the player was shutting down, or when the movie could not be played.
    bool loadMovie(std::string_view url);
    // Why the root movie cannot play (it could not be read, or it turned out damaged while playing).
    [[nodiscard]] std::optional<lumio::MovieFailure> rootMovieFailure() const;
    // The root movie when its file ended before the length it declares (it played what loaded).
    [[nodiscard]] std::optional<lumio::ShortMovie> shortRootMovie() const;
    // Whether code tags carrying whole blocks run on the interpreter (set before the first load).
    void setInterpretMovieBlocks(bool interpret) { interpretMovieBlocks_ = interpret; }
    // The main core samples for lumio.sampler (lumio --sampler).
    void setSampling(bool sampling) { sampling_ = sampling; }
    // Stops both timers of the glue.
    void unloadMovie();
    // Whether the root movie has shown its first frame.
    [[nodiscard]] bool rootFirstFrameShown() const;
    // The root content's first frame exists: the application delegate's launch invoke runs (once).
    void activateApplication();
    void attachStageView(CTStageView* view) { stageView_ = view; }
    [[nodiscard]] CTStageView* stageView() const { return stageView_; }
    // The stage view's full-screen state (false without a view).
    [[nodiscard]] bool isFullScreen() const;
    void setStageView(CTStageView* view) { stageView_ = view; }
    void setRunLoop(host::RunLoop* loop) { runLoop_ = loop; }
    // The run loop the player's timers run on: the one given by the stage view, else the main one.
    [[nodiscard]] host::RunLoop* runLoop() const;
    void setHostString(std::string_view text) { hostString_ = std::string(text); }
    [[nodiscard]] const std::optional<std::string>& hostString() const { return hostString_; }
    void releaseHostString() { hostString_.reset(); }
    [[nodiscard]] bool didLoadSent() const { return didLoadSent_; }
    void setDidLoadSent() { didLoadSent_ = true; }
    [[nodiscard]] CTPlayerTimerGlue* timerGlue() const { return timerGlue_.get(); }
    // A script error went uncaught (it was reported and the player went on).
    void noteUncaughtError() { uncaughtErrorSeen_ = true; }
    [[nodiscard]] bool uncaughtErrorSeen() const { return uncaughtErrorSeen_; }
    // The main stage with its view, while the root movie's content is the player's.
    [[nodiscard]] lumio::PlayerStage* stage() const { return stage_.get(); }
    // Native text editing on the main stage, while there is a stage shown in a layer.
    [[nodiscard]] StageTextEditing* textEditing() const { return textEditing_.get(); }
    // How far the stage view is moved up above the soft keyboard (pixels): a point of the window lies
    // this much lower on the view.
    [[nodiscard]] double stagePanOffset() const;
    // The host window the main stage's View is attached to, while there is a stage.
    [[nodiscard]] CTWindow* window() const { return window_.get(); }
    // The player's VM, once the first load (or the extensions' registration) made it.
    [[nodiscard]] lumio::PlayerVmCore* vmCore() const { return vmCore_; }
    // Makes the player's VM when it has none (inside the player's entry); the failure's text when it
    // cannot start.
    [[nodiscard]] std::optional<std::string> startVm();

    // ---- Input of the host, at view points; nothing while there is no stage ----------------------------
    // The pointer's press (a move to the point with the button down, then the press), move or release;
    // the dispatch doubles a click by time unless a click count is given.
    static constexpr int32_t kClickCountByTime = -1;
    void deliverMouse(MouseAction action, double x, double y, int32_t clickCount = kClickCountByTime);
    // The touch that plays the mouse: deliverMouse with single clicks only while the touch-to-mouse
    // switch is on (the touch's second tap doubles the click with onDoubleClick).
    void onMouseEvent(MouseAction action, double x, double y);
    // A touch change: handed to the stage's view only in touch-point input mode.
    void onTouch(lumio::TouchRecord& record);
    // The mouse touch's second tap: the view's double click at the point (truncated).
    void onDoubleClick(double x, double y);
    // A recognised gesture of the type named: handed to the stage's view only in gesture input mode,
    // continuing the gesture's earlier record unless its phase is begin or all.
    void onGesture(const char* type, lumio::GestureRecord& record);

    // ---- Platform answers -----------------------------------------------------------------------------
    [[nodiscard]] EngineType engineType() const { return engineType_; }
    [[nodiscard]] const host::EglContext* glContext() const { return glContext_.get(); }
    // Touch points and gestures; stores the answer in the process globals' input-mode field.
    uint32_t supportedInputModes() override;
    // A non-zero mode sharing no bit with the supported ones is refused.
    bool setInputMode(uint32_t mode) override;
    [[nodiscard]] uint32_t currentInputMode() const { return inputMode; }
    // 11 on a pad, else 5.
    [[nodiscard]] int32_t maxTouchPoints() const override;
    // The device's facts from its profile (CTPlayerCapabilities.cpp); touches come from fingers.
    std::string addPlatformCapabilities(lumio::CapabilityTable& table) override;
    [[nodiscard]] int32_t touchscreenKind() const override { return 1; }
    // The system keyboard; an attached hardware keyboard is not reported.
    [[nodiscard]] bool hasVirtualKeyboard() const override { return true; }
    [[nodiscard]] std::array<int32_t, 4> softKeyboardArea() const override;
    // With gestures among the supported modes, makes the gesture list once (the device's five gestures).
    void createSupportedGestures() override;
    // Sensor update intervals below this (ms) are raised to it.
    [[nodiscard]] static constexpr int32_t minimumSensorInterval() { return 15; }
    // A script's request to exit does not end the process.
    [[nodiscard]] static constexpr bool mayExitApplication() { return false; }
    // The platform keeps no key state: every key reads as up.
    [[nodiscard]] static constexpr bool isKeyDown(int32_t keyCode) { return (void)keyCode, false; }
    // The lowest usable stack address of the calling thread (the stack size limit below the current
    // position; 512 KB when there is none).
    [[nodiscard]] static uintptr_t stackLimit();
    // Stores the application state and tells the core.
    void setAppActive(bool active);
    [[nodiscard]] bool appActive() const { return appActive_; }
    // Turning it off while the application delegate's background task runs ends that task (and so
    // pauses the player as the background does).
    void setExecuteInBackground(bool execute);
    [[nodiscard]] bool executeInBackground() const { return executeInBackground_; }
    // The application object's executeInBackground is this flag.
    void setBackgroundTaskWanted(bool wanted) override { setExecuteInBackground(wanted); }
    [[nodiscard]] bool backgroundTaskWanted() const override { return executeInBackground(); }
    // Launch time stamp (ms since 1970) written by the application delegate.
    uint64_t startupTime = 0;

    // ---- The player core's hooks ------------------------------------------------------------------
    [[nodiscard]] bool isActive() const override { return active_; }
    // Cleared while the application has resigned.
    void setActiveFlag(bool active) { active_ = active; }
    // The pause, resume and activity lines go to standard error.
    void writeLogLine(std::string_view line) override;
    [[nodiscard]] bool canRunInBackground() const override;
    bool startTimer(int32_t intervalMs) override { return (void)intervalMs, true; }
    void stopTimer() override {}
    void handleCommand(std::string_view command, std::string_view args) override;
    // This device has no browser: a navigation is recorded on standard output as "[navigation] WINDOW
    // METHOD URL", and never handed to a shell or another program.
    void navigateWindow(const lumio::URLRequest& request) override;
    // The movie loads like the first one (loadMovie), from the run loop once the frame has ended; a URL
    // that names no playable local file is refused.
    bool replaceRootMovie(const lumio::URLRequest& request) override;
    // The same job without a movie to load: the stage stays empty until one is.
    void releaseRootMovie() override;
    void scheduleAsyncDelivery() override;
    void startAsyncService() override;
    bool makeThreadGLContext() override { return beginUploadContext(); }
    void releaseThreadGLContext() override { endUploadContext(); }
    void setApplicationActive(bool active) override;
    // The one screen of the device: the stage view's frame at the device's scale.
    [[nodiscard]] std::vector<lumio::ScreenRecord> screens() const override;
    [[nodiscard]] std::vector<lumio::ScreenRecord> screensForRect(const std::array<int32_t, 4>& rect) const override;
    // The host's display idle timer: off while the application keeps the device awake.
    void applyIdleMode() override;
    // The application's first window binds the host window and the main stage; no other window binds.
    [[nodiscard]] lumio::WindowBinding bindWindow(vexcore::ScriptObject* window, const lumio::WindowSettings& settings) override;
    [[nodiscard]] lumio::PlatformWindow* platformWindowOf(vexcore::ScriptObject* window) override;
    // No push service here: a registration for any type answers on the next run-loop turn with a fixed
    // device token, the bytes of the application id; one for no type answers nothing.
    void registerForRemoteNotifications(uint32_t types) override;
    // The descriptor's "renderMode" (the launch's choice when it made one); no depth-and-stencil text.
    [[nodiscard]] std::optional<std::string> descriptorInitialWindowText(std::string_view name) const override;
    // Kinds 1 and 2 write the playback summary line.
    void onTimerEvent(int32_t kind) override;
    void close() override;

    // A context of the upload thread in the main context's share group, current on the calling thread,
    // with an off-screen frame buffer; false without one.
    bool beginUploadContext();
    void endUploadContext();

private:
    void createGLContext(PlayerGraphics graphics);
    // The stage and its view over the root movie's content, shown in the host's layer when there is one.
    void makeStage(lumio::PlayerMovieContent& content);
    void dropStage();

    PlayerGraphics graphics_;
    std::unique_ptr<CTPlayerTimerGlue> timerGlue_;
    bool appActive_ = false;
    host::RunLoop* runLoop_ = nullptr;
    CTStageView* stageView_ = nullptr;
    std::optional<std::string> hostString_;
    bool didLoadSent_ = false;
    EngineType engineType_ = EngineType::cpu;
    std::unique_ptr<host::EglContext> glContext_;
    std::unique_ptr<host::EglContext> uploadContext_;
    uint32_t uploadFramebuffer_ = 0;
    uint32_t uploadColorBuffer_ = 0;
    uint32_t uploadDepthBuffer_ = 0;
    // The VM's view of this player; declared before the VM it serves, which the core's close releases.
    std::unique_ptr<CTPlayerVmOwner> vmOwner_;
    lumio::PlayerVmCore* vmCore_ = nullptr;
    bool interpretMovieBlocks_ = false;
    bool sampling_ = false;
    bool uncaughtErrorSeen_ = false;
    std::optional<lumio::MovieFailure> rootMovieFailure_;
    // The root movie's content while it is the player's.
    lumio::PlayerMovieContent* movieContent_ = nullptr;
    // The URL of the movie that replaces the root one once the frame has ended (empty: none, the root
    // movie only goes), while that job is posted.
    std::optional<std::string> pendingRootUrl_;
    // Posts the job that drops the running content for the movie at url (empty: for none), unless one is
    // posted already: then only its URL changes, so that the batch's last request wins.
    void postRootMovieChange(std::string url);
    // The stage over that content, dropped before it.
    std::unique_ptr<lumio::PlayerStage> stage_;
    // Native text editing on that stage, dropped after the host window whose client it serves.
    std::unique_ptr<StageTextEditing> textEditing_;
    // The host window of the stage's View, dropped before the stage.
    std::unique_ptr<CTWindow> window_;
    // What host commands change: the main stage, while there is one.
    std::unique_ptr<StageCommandTarget> stageCommands_;
    bool active_ = true;
    bool executeInBackground_ = false;
};

}  // namespace ios
