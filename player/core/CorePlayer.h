#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/OOMListener.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/ThreadList.h"
#include "player/core/ApplicationRecord.h"
#include "player/core/ComponentFactory.h"
#include "player/core/DeferredCall.h"
#include "player/core/EditTextTable.h"
#include "player/core/ExternalCallbacks.h"
#include "player/core/IntervalMgr.h"
#include "player/core/LegacyNames.h"
#include "player/core/LegacyRuntimeHolder.h"
#include "player/core/LumioKey.h"
#include "player/core/MediaComponentManager.h"
#include "player/core/MessageQueue.h"
#include "player/core/PlatformWindow.h"
#include "player/core/PlayerCameras.h"
#include "player/core/PlayerGameInput.h"
#include "player/core/PlayerLibraryCache.h"
#include "player/core/PlayerMicrophones.h"
#include "player/core/PlayerSounds.h"
#include "player/core/PlayerTelemetry.h"
#include "player/core/StageQuality.h"
#include "player/core/RunningAverage.h"
#include "player/core/URLRequest.h"

namespace pelgc {
class GC;
}

namespace lumio {

class CapabilityTable;
class NativeTextInput;
class PlayerClient;
class StageOverlay;
class DoActionsManager;
class FrameContent;
class FrameStages;
class SObject;
class NetworkASyncMessageImpl;
class PlayerVm;
class ProcessGlobals;
class SettingsManager;
class StringRep16;

// One player: one stage with its movies, timelines, timers and statistics, driven by the platform's frame
// timer through doPlay. The process has a master player (the application's) and may have more (those of
// workers); each knows the master. The platform player derives from it and supplies the shell hooks
// (the clock, the frame timer, the command handler, the message wake-ups, GL contexts, close).
//
// The player is a root of its collected heap (its fields keep what they point to alive) and listens to
// the heap's memory status. Every call from the platform into it goes through PlayerEntry. Other threads
// reach it only by posting messages (NetworkASync), which doPlay drains within a third of a frame.
//
// Allocate players with new (the root covers their FixedMalloc allocation). The platform subclass's
// destructor calls its close unless the player is closing already; the base destructor closes a player
// that is still open with the base close.
class CorePlayer : public pelgc::GCRoot, public pelgc::OOMListener {
public:
    // The player's version as content reads it.
    static constexpr std::string_view kVersionText = "IOS 33,1,1,86";
    // The start of a request URL that carries a command for the host (any case).
    static constexpr const char* kCommandPrefix = "QSCommand:";
    // The command that tells the platform the player quits.
    static constexpr const char* kQuitCommand = "QSCommand:quit";
    // How long a double click may take (ms).
    static constexpr int32_t kDoubleClickMs = 500;
    // The summary line is written at most this often (ms) while statistics are traced.
    static constexpr int32_t kSummaryIntervalMs = 10001;
    // Share of a frame interval the gate may spend delivering cross-thread messages.
    static constexpr double kMessageBudgetShare = 0.33;
    // The API level from which frames may run while the application is in the background.
    static constexpr int32_t kBackgroundFramesApiVersion = 32;
    // The script time-out's cap (ms), and the host default used when none is given.
    static constexpr int32_t kMaxScriptTimeoutMs = 60000;
    // The API version limit of a new player, before start-up lowers it to the content's.
    static constexpr int32_t kInitialApiVersion = 78;

    // globals: the process globals; gc: the player's heap; master: the master player, or null for a
    // player that is its own master. Joins the process player list.
    CorePlayer(ProcessGlobals& globals, pelgc::GC& gc, CorePlayer* master);
    // Closes the player when it is still open, leaves the player list and the heap's listeners; the
    // message queue deletes what is still queued.
    ~CorePlayer() override;
    // Frees the player's storage, then releases its hold on the heap: after an out-of-memory abort the
    // heap goes with its last player, so the release must come after the player's own memory.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    // ---- Identity ------------------------------------------------------------------------------------
    [[nodiscard]] ProcessGlobals& globals() const { return globals_; }
    [[nodiscard]] pelgc::GC& heap() const { return gc_; }
    [[nodiscard]] CorePlayer& masterPlayer() const { return *masterPlayer_; }
    [[nodiscard]] bool isMaster() const { return masterPlayer_ == this; }
    // The player's VM instance, or null before its first bytecode block.
    [[nodiscard]] PlayerVm* vm() const { return vm_.get(); }
    void setVm(std::unique_ptr<PlayerVm> vm);
    // The movies, timelines and stages the frame loop drives (EmptyFrameContent until content loads).
    [[nodiscard]] FrameContent& content() const { return *content_; }
    void setContent(std::unique_ptr<FrameContent> content);
    // The one empty text of the player's legacy strings, on its heap (made by the legacy strings on
    // first use; this root keeps it alive).
    [[nodiscard]] StringRep16* legacyEmptyString() const { return legacyEmptyString_; }
    void setLegacyEmptyString(StringRep16* empty) { legacyEmptyString_ = empty; }
    // The player's legacy script runtime with its stacks, made by the legacy layer on first use (null
    // before); it goes after the content and the VM when the player shuts down. New content leaves it in
    // place: it asks the player for its content at each question and holds movies only through their
    // counted handles.
    [[nodiscard]] LegacyRuntimeHolder* legacyRuntime() const { return legacyRuntime_.get(); }
    // The functions content of either script generation offered its container, by name; emptied when
    // the content goes at shutdown, before the VM and the legacy runtime whose functions it holds.
    [[nodiscard]] ExternalCallbacks& externalCallbacks() { return externalCallbacks_; }
    void setLegacyRuntime(std::unique_ptr<LegacyRuntimeHolder> runtime);
    // How the legacy layer makes the runtime: the player's content installs the maker of a runtime that
    // answers from it, and the player clears it when its content goes without a successor; without one
    // the legacy layer makes a runtime of its defaults.
    using LegacyRuntimeMaker = std::unique_ptr<LegacyRuntimeHolder> (*)(CorePlayer& player);
    LegacyRuntimeMaker legacyRuntimeMaker = nullptr;
    // The action thread manager (the modal dialog object); the platform installs it after construction.
    [[nodiscard]] DoActionsManager* modalDialog() const { return modalDialog_.get(); }
    void setModalDialog(std::unique_ptr<DoActionsManager> manager);
    [[nodiscard]] int32_t contentVersion() const;
    // The last path component of the root movie's URL, or "Unknown".
    [[nodiscard]] std::string displayName() const;
    // The root movie's URL after its last "/", or "Unknown" when there is no URL or no "/" (the name in
    // the pause and resume log lines).
    [[nodiscard]] std::string rootMovieName() const;
    // The level a target text names ("_level" or "_lumio" and a number): -1 when it names none. Without
    // allowFraction the number is decimal digits with at most one point, optionally after one "-" and
    // before a final "/"; with it the rest is converted as a whole (NaN when it is no number).
    [[nodiscard]] double levelOfTarget(std::u16string_view text, bool allowFraction) const;
    // From this content version on, level prefixes are compared in exact case.
    static constexpr int32_t kExactLevelNamesVersion = 7;

    // ---- Render mode and stages -----------------------------------------------------------------------
    // Render modes of the application descriptor's "renderMode", by value.
    static constexpr uint32_t kRenderModeAuto = 0;
    static constexpr uint32_t kRenderModeCpu = 1;
    static constexpr uint32_t kRenderModeGpu = 2;
    static constexpr uint32_t kRenderModeDirect = 3;
    // The render mode: the master player reads the descriptor once, other players copy the master's.
    [[nodiscard]] uint32_t renderMode();
    // Reads the descriptor's initial-window render mode (exact names) and, for "direct", its
    // depth-and-stencil wish; the mode is known afterwards even when the descriptor names none.
    void readRenderModeSetting();
    // A change reaches every stage's view, which drops its display to make it again in the new mode.
    void setRenderMode(uint32_t mode);
    [[nodiscard]] bool depthAndStencilWanted() const { return depthAndStencilWanted_; }
    // Lifecycle bits: off screen, in the background, forced to pause. While any is set nothing is drawn.
    static constexpr int32_t kLifecycleOffscreen = 1;
    static constexpr int32_t kLifecycleInBackground = 2;
    static constexpr int32_t kLifecycleForcedPause = 4;
    [[nodiscard]] int32_t lifecycleBits() const { return lifecycleBits_; }
    [[nodiscard]] bool isOffscreen() const { return (lifecycleBits_ & kLifecycleOffscreen) != 0; }
    void setOffscreen(bool on) { setLifecycleBit(kLifecycleOffscreen, on); }
    [[nodiscard]] bool isInBackground() const { return (lifecycleBits_ & kLifecycleInBackground) != 0; }
    void setInBackground(bool on) { setLifecycleBit(kLifecycleInBackground, on); }
    [[nodiscard]] bool isForcedPause() const { return (lifecycleBits_ & kLifecycleForcedPause) != 0; }
    void setForcedPause(bool on) { setLifecycleBit(kLifecycleForcedPause, on); }
    // ---- Multitouch settings (MultitouchSettings.cpp) -------------------------------------------------
    // Input-mode bits: touch points and gestures.
    static constexpr uint32_t kTouchPointInputMode = 1;
    static constexpr uint32_t kGestureInputMode = 2;
    // With touch support: the current input mode; without: 0.
    [[nodiscard]] virtual uint32_t supportedInputModes();
    // With touch support the mode is stored here and as the process input mode; without, only a mode of
    // 0 or one sharing a bit with the supported modes is stored. False when refused.
    virtual bool setInputMode(uint32_t mode);
    // A copy of the supported gestures (made first when gestures are supported); empty when none.
    [[nodiscard]] std::vector<std::string> copySupportedGestures();
    // None or an empty list empties the gestures and clears the process gesture flag; otherwise the list
    // replaces them and sets the flag.
    void setSupportedGestures(const std::vector<std::string>* gestures);
    // 5 with touch support, else 0.
    [[nodiscard]] virtual int32_t maxTouchPoints() const;
    // With touch support, makes the gesture list once (the shared player's six gestures).
    virtual void createSupportedGestures();

    // ---- Pause, resume and throttling (PlayerLifecycle.cpp) --------------------------------------------
    // The throttled frame interval (ms) and the frame rate scripts are told while throttled.
    static constexpr int32_t kThrottleIntervalMs = 250;
    static constexpr double kThrottleFrameRate = 4;
    // Tells scripts, releases a pending display release, stops the frame timer, writes "Player paused
    // [NAME]" to the log and marks the worker threads for suspension. Every call writes its line.
    void pause();
    // Only while paused: the reverse, with "Player resumed [NAME]".
    void resume();
    // Slows the frame timer to the throttle interval; unthrottle restores the frame interval. Each does
    // nothing when the player already is in that state.
    void throttle();
    void unthrottle();
    [[nodiscard]] bool isThrottled() const { return throttled_; }
    // Media streams that need full speed start or stop: while one runs, a movie of 21 fps or more plays
    // at most at the capped rate, and each change of the cap restarts the frame timer.
    void changeStreamActivity(bool starting);
    // Sounds start or stop: a starting sound brings a throttled player back; the last sound stopping
    // throttles a player that is off screen, in the background or forced to pause.
    void changeSoundActivity(bool starting);
    // The player's sounds, made by the sound API on first use; they stop before the VM goes.
    [[nodiscard]] PlayerSounds* sounds() const { return sounds_.get(); }
    void setSounds(std::unique_ptr<PlayerSounds> sounds) { sounds_ = std::move(sounds); }
    // The player's cameras, made by the camera API on first use; they stop before the VM goes.
    [[nodiscard]] PlayerCameras* cameras() const { return cameras_.get(); }
    void setCameras(std::unique_ptr<PlayerCameras> cameras) { cameras_ = std::move(cameras); }
    // The player's game controllers, made by the game-input API on first use; they go before the VM.
    [[nodiscard]] PlayerGameInput* gameInput() const { return gameInput_.get(); }
    void setGameInput(std::unique_ptr<PlayerGameInput> gameInput) { gameInput_ = std::move(gameInput); }
    // The player's microphones, made by the microphone API on first use; they stop before the VM goes.
    [[nodiscard]] PlayerMicrophones* microphones() const { return microphones_.get(); }
    void setMicrophones(std::unique_ptr<PlayerMicrophones> microphones) { microphones_ = std::move(microphones); }
    // The signed library cache, made by the file services when the player starts (null: none). The
    // player's workers share it: a cache replaced or a player closed leaves theirs in use until they end.
    [[nodiscard]] PlayerLibraryCache* libraryCache() const { return libraryCache_.get(); }
    [[nodiscard]] std::shared_ptr<PlayerLibraryCache> sharedLibraryCache() const { return libraryCache_; }
    void setLibraryCache(std::unique_ptr<PlayerLibraryCache> cache) { libraryCache_ = std::move(cache); }
    // The settings functions of the library cache, for a privileged caller only: 206 frees the cache
    // below its limit (answering 0), 207 answers its size in bytes. None for any other caller or
    // function, or without a cache.
    static constexpr int32_t kTrimLibraryCacheFunction = 206;
    static constexpr int32_t kLibraryCacheSizeFunction = 207;
    [[nodiscard]] std::optional<double> runLibraryCacheFunction(int32_t function, bool privilegedCaller);
    // The player's local settings store, made on first use; it lives as long as the player.
    [[nodiscard]] SettingsManager& settingsManager();
    // The frame-rate cap while streams need full speed (0: none).
    static constexpr int32_t kStreamFrameRateCap = 20;
    [[nodiscard]] int32_t frameRateCap() const { return frameRateCap_; }
    // A memory warning while the player plays: the display's caches go at the next pause.
    void requestDisplayRelease() { displayReleasePending_ = true; }
    // The worker threads that follow the player's pause and resume.
    [[nodiscard]] platform::ThreadList& threadList() { return threads_; }
    // The platform's log (pause and resume lines); the base player keeps no log.
    virtual void writeLogLine(std::string_view line) { (void)line; }

    // The player's telemetry (null: none), installed by the telemetry service when it is enabled.
    [[nodiscard]] PlayerTelemetry* telemetry() const { return telemetry_.get(); }
    void setTelemetry(std::unique_ptr<PlayerTelemetry> telemetry) { telemetry_ = std::move(telemetry); }

    // The stages the render step draws (null: none); the owner of the views installs them.
    void setStages(FrameStages* stages) { stages_ = stages; }
    [[nodiscard]] FrameStages* stages() const { return stages_; }

    // ---- Shell hooks (the platform player overrides them) ---------------------------------------------
    // The application descriptor's "initialWindow" texts "renderMode" and "depthAndStencil" (null when
    // absent); the base player has no descriptor.
    [[nodiscard]] virtual std::optional<std::string> descriptorInitialWindowText(std::string_view name) const {
        (void)name;
        return std::nullopt;
    }
    // The platform's answer to a depth-and-stencil wish of "direct" content.
    [[nodiscard]] virtual bool acceptDepthAndStencil(bool wanted) { return wanted; }
    // The player's clock (ms, wrapping 32-bit) and the clock value at which playback starts.
    [[nodiscard]] virtual int32_t getTime() const;
    [[nodiscard]] virtual int32_t getStartTime() const { return 0; }
    [[nodiscard]] virtual bool isActive() const { return true; }
    [[nodiscard]] virtual bool canRunInBackground() const { return true; }
    // Kind 1 writes the summary line (the platform player also accepts kind 2).
    virtual void onTimerEvent(int32_t kind);
    // The platform's command handler ("QSCommand:quit", ...) with the command's argument text.
    virtual void handleCommand(std::string_view command, std::string_view args) {
        (void)command;
        (void)args;
    }
    // The host's navigation entry: opens the request's URL in the browser window it names. The base
    // player has no browser and drops it; no host hands the URL to a shell.
    virtual void navigateWindow(const URLRequest& request) { (void)request; }
    // The host's root-movie entry: the movie at the request's URL (relative to the root movie's) replaces
    // the content, its levels and its stages, once the frame that asked for it has ended. True when the
    // host took the request: only then is the content reset; a refused one leaves the running movie
    // playing. The base player loads no movies of its own and refuses it.
    virtual bool replaceRootMovie(const URLRequest& request) {
        (void)request;
        return false;
    }
    // The host's entry for an unload of level 0, after the content reset: once the frame has ended the
    // content goes (its display tree torn down, its levels released) with the VM its scripts ran on, and
    // the stage stays empty until a root movie loads. A replacement asked for later in the same batch
    // wins, as a release asked for after a replacement does. The base player keeps its content.
    virtual void releaseRootMovie() {}
    // Whether the root movie holds content: from the content's installation to the next reset. Only
    // then does a load into level 0 reset the content first.
    [[nodiscard]] bool rootHoldsContent() const { return rootHoldsContent_; }

    // ---- Requests of content (URLRequest.h) --------------------------------------------------------------
    // The components that share the frame's network step and hear of GPU context loss.
    [[nodiscard]] MediaComponentManager& mediaComponents() { return mediaComponents_; }
    // Queues a request for the next frame; false (the request is dropped) when the queue refuses it.
    bool queueURLRequest(std::unique_ptr<URLRequest> request) { return pendingRequests_.queue(std::move(request)); }
    // Dispatches the pending requests (each frame, after its scripts); closing drops them all (shutdown).
    void processURLRequests(bool closing);
    // A request whose window names a level ("_level1") loads its movie into that level instead of
    // navigating (into level 0 the host replaces the root movie), and an empty URL unloads the level; a
    // "QSCommand:" URL goes to the command handler; other requests navigate their window.
    void dispatchURLRequest(const URLRequest& request);
    // Levels from this one up are refused.
    static constexpr int32_t kFirstRefusedLevel = 2130706429;
    // Loads into levels of URLs longer than this (in characters) are refused.
    static constexpr std::size_t kMaxLevelUrlLength = 4094;
    // The counter behind automatic instance names, raised before each name (instance1, instance2, ...).
    int32_t raiseInstanceCounter() { return ++instanceCounter_; }
    [[nodiscard]] std::size_t pendingURLRequestCount() const { return pendingRequests_.size(); }
    // Wakes the player's thread for queued messages: after playback started through the application's
    // delivery request, before through a one-shot main-thread service.
    virtual void scheduleAsyncDelivery() {}
    virtual void startAsyncService() {}
    // The platform frame timer; the base has none.
    virtual bool startTimer(int32_t intervalMs) {
        (void)intervalMs;
        return true;
    }
    virtual void stopTimer() {}
    // A GL context for the calling thread; the base player has no GL.
    virtual bool makeThreadGLContext() { return false; }
    virtual void releaseThreadGLContext() {}
    // The application became active or inactive (through the entry sequence; nothing happens before the
    // main stage exists or once the quit was sent): the VM tells the listeners, and on deactivation the
    // stages save their tab focus and clear their focus.
    virtual void setApplicationActive(bool active);
    [[nodiscard]] bool applicationActive() const { return applicationActive_; }
    virtual void setBackgroundTaskWanted(bool wanted) { backgroundTaskWanted_ = wanted; }
    [[nodiscard]] virtual bool backgroundTaskWanted() const { return backgroundTaskWanted_; }
    // The application's ids, descriptor and idle mode, filled by the platform at start-up.
    [[nodiscard]] ApplicationRecord& application() { return application_; }
    // The application's idle mode (application().keepAwake) was set: the platform keeps its display
    // awake or lets it sleep. The base player has no display.
    virtual void applyIdleMode() {}
    // The platform's screens: all of them, and those that meet an edge rectangle {left, right, top,
    // bottom} in device pixels. A platform without screens reports none.
    [[nodiscard]] virtual std::vector<ScreenRecord> screens() const { return {}; }
    [[nodiscard]] virtual std::vector<ScreenRecord> screensForRect(const std::array<int32_t, 4>& rect) const {
        (void)rect;
        return {};
    }
    // The window factory: binds a script window made with settings to a platform window and its
    // stage. The first window the platform binds gets the main stage; a player without platform
    // windows binds none.
    [[nodiscard]] virtual WindowBinding bindWindow(vexcore::ScriptObject* window, const WindowSettings& settings) {
        (void)window;
        (void)settings;
        return {};
    }
    // The platform window a bound script window has now: null once the platform dropped it.
    [[nodiscard]] virtual PlatformWindow* platformWindowOf(vexcore::ScriptObject* window) {
        (void)window;
        return nullptr;
    }
    // Registers with the platform's push service for the notification types (bits: badge 1, sound 2,
    // alert 4; 0 for none); the answers reach the player's remote notifiers. The base player has none.
    virtual void registerForRemoteNotifications(uint32_t types) { (void)types; }
    // The platform's objects for this player come from its component factory: the base one until the
    // platform installs its own (a new one replaces and deletes the old). The stage's display state is
    // made by the factory on first use and kept.
    void setComponentFactory(std::unique_ptr<ComponentFactory> factory);
    [[nodiscard]] const ComponentFactory& componentFactory() const { return *componentFactory_; }
    [[nodiscard]] StageDisplayState& stageDisplayState();
    // The area {x, y, width, height} (view pixels) the soft keyboard covers while it shows for a native
    // text input; all zero on a platform without one.
    [[nodiscard]] virtual std::array<int32_t, 4> softKeyboardArea() const { return {}; }
    // The native text input being edited, where the host's typing goes; null when none is. The input
    // clears it before it goes away.
    [[nodiscard]] NativeTextInput* editedNativeText() const { return editedNativeText_; }
    void setEditedNativeText(NativeTextInput* input) { editedNativeText_ = input; }
    // What is shown over the stage's frames outside the display list, in the order drawn. An overlay
    // notes each change of its place or look, and removes itself before it goes away.
    void addStageOverlay(StageOverlay* overlay);
    void removeStageOverlay(StageOverlay* overlay);
    void noteStageOverlayChanged() { stageOverlaysChanged_ = true; }
    [[nodiscard]] const std::vector<StageOverlay*>& stageOverlays() const { return stageOverlays_; }
    // Whether an overlay changed since the last call.
    [[nodiscard]] bool takeStageOverlaysChanged() { return std::exchange(stageOverlaysChanged_, false); }
    // The clients told when this player goes (see PlayerClient).
    void addClient(PlayerClient* client);
    void removeClient(PlayerClient* client);
    // The device and runtime facts scripts read (PlayerCapabilities.cpp): built on the first read from
    // the player's own record and the platform's values, then kept.
    [[nodiscard]] const CapabilityTable& capabilities();
    // Writes the platform's facts over the player's record and answers the platform's part of the
    // server string; the base player adds none.
    virtual std::string addPlatformCapabilities(CapabilityTable& table) {
        (void)table;
        return {};
    }
    // The keyboard: whether a lock key (20 caps lock, 144 num lock) is toggled on, whether a virtual
    // keyboard exists, and the physical keyboard's kind (bit 0 alphanumeric, bit 1 keypad).
    [[nodiscard]] virtual bool isKeyToggled(int32_t keyCode) const {
        (void)keyCode;
        return false;
    }
    [[nodiscard]] virtual bool hasVirtualKeyboard() const { return false; }
    [[nodiscard]] virtual uint32_t physicalKeyboardKind() const { return 0; }
    // The touch screen: 1 finger, 2 stylus, anything else none.
    [[nodiscard]] virtual int32_t touchscreenKind() const { return 0; }
    // The host's key hooks: the escape key (key 19), and how long a paste may read the clipboard (ms).
    [[nodiscard]] virtual bool isEscapeKey(const LumioKey& key) const { return key.key == 19; }
    [[nodiscard]] virtual int32_t clipboardReadWindow() const { return 15000; }
    // The host's script time-out (ms) when content sets none.
    [[nodiscard]] virtual int32_t defaultScriptTimeout() const { return 15000; }
    // Closes the player: the platform player sets closing, stops its timers and runs shutdown.
    virtual void close();

    // ---- Frame loop ------------------------------------------------------------------------------------
    // One tick: the gate (messages, start of playback), the network and timing phase, the frame phases
    // when a frame is due (always when checkTime is false), the render step and the quality switch.
    void doPlay(bool checkTime);
    // Called by the movie loader when the root movie has its first frame; arms the frame clock once.
    void startPlayback();
    // Starts the platform frame timer (false before the root movie started); stopFrameTimer stops it.
    bool startFrameTimer();
    void stopFrameTimer();
    // The exit check: true while an exit is requested (sending the quit command once, outside script,
    // then resetting the content).
    bool checkQuit();

    void setRootMovieStarted(bool started) { rootMovieStarted_ = started; }
    [[nodiscard]] bool rootMovieStarted() const { return rootMovieStarted_; }
    [[nodiscard]] bool playbackStarted() const { return playbackStarted_; }
    void setPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool paused() const { return paused_; }
    // Frame gate counters: while any is positive (or a connection callback runs) frames are refused.
    void adjustFrameBlockCount(int32_t delta) { frameBlockCount_ += delta; }
    void adjustEnterFrameBlockDepth(int32_t delta) { enterFrameBlockDepth_ += delta; }
    void setInConnectionCallback(bool inside) { inConnectionCallback_ = inside; }
    void adjustHaltCount(int32_t delta) { haltCount_ = static_cast<uint16_t>(haltCount_ + delta); }
    void requestCachePurge() { purgeCachesPending_ = true; }
    void setInIntervalCallbacks(bool inside) { inIntervalCallbacks_ = inside; }
    // The player's interval timers (script and engine timers): every frame fires the due ones, and the
    // ticks between frames fire the due timers that are faster than frames.
    [[nodiscard]] IntervalMgr& intervals() { return intervals_; }
    // updateAfterEvent: a listener asks for the stages to be drawn as soon as its input or timer
    // dispatch ends rather than at the next frame. renderRequestedUpdate, called when such a dispatch
    // ends, draws them once if asked and forgets the request.
    void requestUpdateAfterEvent() { updateAfterEventRequested_ = true; }
    void renderRequestedUpdate();
    // A frame-timing sample outside the frame loop (the application resigning): the stages are drawn
    // once more when the render interval allows it, the drawing timed into the render-time average,
    // and the time since the frame's start is one frame-duration sample.
    void sampleFrameTiming();
    [[nodiscard]] bool updateAfterEventRequested() const { return updateAfterEventRequested_; }

    [[nodiscard]] int32_t doPlayDepth() const { return doPlayDepth_; }
    // The player's clock when it was made.
    [[nodiscard]] int32_t creationTime() const { return creationTime_; }
    [[nodiscard]] double frameBaseTime() const { return frameBaseTime_; }
    [[nodiscard]] double nextFrameTime() const { return nextFrameTime_; }
    [[nodiscard]] int32_t frameStartTime() const { return frameStartTime_; }
    [[nodiscard]] int32_t framesAdvancedTotal() const { return framesAdvancedTotal_; }
    [[nodiscard]] int32_t skipsTotal() const { return skipsTotal_; }
    [[nodiscard]] int32_t renderInterval() const { return renderInterval_; }
    [[nodiscard]] int16_t renderSkipLevel() const { return renderSkipLevel_; }
    [[nodiscard]] int32_t autoQualityLevel() const { return autoQualityLevel_; }
    void setAutoQualityEnabled(bool enabled) { autoQualityEnabled_ = enabled; }
    [[nodiscard]] const RunningAverage& frameDurationAverage() const { return frameDurationAverage_; }
    [[nodiscard]] const RunningAverage& scriptTimeAverage() const { return scriptTimeAverage_; }
    [[nodiscard]] const RunningAverage& renderTimeAverage() const { return renderTimeAverage_; }
    // The summary line as it would be written now.
    [[nodiscard]] std::string summaryLine() const;

    // ---- Messages from other threads ---------------------------------------------------------------
    // Appends a message (already addressed) under the queue lock; wakes the player's thread when the
    // queue was empty and the message's receiver is still registered.
    void enqueueMessage(std::unique_ptr<NetworkASyncMessageImpl> message);
    // Delivers queued messages, oldest first, until the queue is empty or budgetMs has passed.
    void processMessages(int32_t budgetMs);
    // The same, unless a doPlay is running.
    void processMessagesIfIdle(int32_t budgetMs);
    // Closes the queue for good (shutdown): keeps only messages for another player's receivers that are
    // still busy and deletes the rest.
    void closeMessageQueue();
    [[nodiscard]] platform::PlatformCriticalSection& messageQueueLock() { return messageQueueLock_; }

    // ---- Shutdown --------------------------------------------------------------------------------------
    // True when the player's heap is aborting and the calling thread is outside it (never once closed).
    [[nodiscard]] bool isShutdownPending() const;
    // The shutdown path of an entry made while shutdown is pending: sets closed and closes the player.
    void shutdownFromEntry();
    // Asks the player to quit at the next frame (fatal content conditions, quit requests).
    void requestShutdown() { setShutdownRequested(true); }
    void setShutdownRequested(bool requested);
    // Script asked the process to end with status (System.exit): the player quits at the next frame, and
    // the host ends the run with the status once the player and its VM are closed. The first exit's
    // status stands: a script the exit ends may still reach a second one.
    void requestExit(int32_t status) {
        if (!exitStatus_) exitStatus_ = status;
        requestShutdown();
    }
    [[nodiscard]] std::optional<int32_t> exitStatus() const { return exitStatus_; }
    [[nodiscard]] bool exitRequested() const { return exitRequested_; }
    [[nodiscard]] bool quitSent() const { return quitSent_; }
    // The closing sequence, run once by close: leaves the player list, shuts the message receivers
    // down, releases the VM and the action manager, and recomputes the timer mode.
    void shutdown();
    // Writes what changed of the player's local shared objects (the legacy runtime's; the VM's write
    // theirs through its shutdown actions).
    void flushSharedObjectsSafely();
    // Releases the VM and everything bound to it: the sound, camera, game-input and microphone states,
    // the player's message receivers (closingQueue also closes its message queue), the telemetry's
    // hold on the VM, then the content, then the VM. The closing sequence and the root movie's
    // replacement both use it.
    void releaseVm(bool closingQueue);
    [[nodiscard]] bool isClosed() const { return closed_; }
    [[nodiscard]] bool isClosing() const { return closing_; }
    // Set while the player is being destroyed.
    [[nodiscard]] bool isTearingDown() const { return tearingDown_; }

    // ---- Settings and small services ---------------------------------------------------------------
    [[nodiscard]] int32_t scriptTimeout();
    // ms <= 0 takes the host default; larger values are capped at kMaxScriptTimeoutMs. The configured
    // override wins over both.
    void setScriptTimeout(int32_t ms);
    // The same without the cap (debugger sessions).
    void setScriptTimeoutUncapped(int32_t ms);
    // The deepest legacy script recursion a movie's ScriptLimits tag allows, whatever script
    // generation the movie is of: the legacy runtime takes it when made (none before any tag).
    [[nodiscard]] std::optional<uint16_t> scriptRecursionLimit() const { return scriptRecursionLimit_; }
    void setScriptRecursionLimit(uint16_t limit) { scriptRecursionLimit_ = limit; }
    [[nodiscard]] bool isBitmapSizeAllowed(int32_t width, int32_t height) const;
    [[nodiscard]] int32_t maxBitmapWidth() const;
    [[nodiscard]] int32_t maxBitmapHeight() const { return maxBitmapWidth(); }
    // Nesting pauses of modal work: the first begin stops the frame timer and the VM's script-timeout
    // clock, the last end restarts both (the paused time does not count against the running script).
    void beginModalPause();
    void endModalPause();
    [[nodiscard]] int32_t modalPauseDepth() const { return modalPauseDepth_; }
    // The mouse-lock hook: whether the platform allows a lock, and the news that the lock changed.
    [[nodiscard]] virtual bool mouseLockAllowed() const { return true; }
    virtual void mouseLockChanged(bool locked) { (void)locked; }
    // Whether an action counts as the user's (dialogs, navigation): always for a caller in the
    // application sandbox or privileged; otherwise while the player handles a user event or when the
    // configuration's "OverrideUserInvokedActions" is on.
    [[nodiscard]] bool isUserInitiatedContext(bool privilegedCaller) const;
    // Whether device fonts are kept from the calling code's font lists: when the configuration's
    // "DisableDeviceFontEnumeration" is on, for a caller neither trusted nor of the application sandbox.
    [[nodiscard]] bool deviceFontsHidden(bool privilegedCaller) const;
    // Mouse.show and Mouse.hide: remembers the state asked for and has the host show or hide the cursor
    // of the current view; answers whether the cursor was shown before.
    bool showMouse(bool show);
    [[nodiscard]] bool mouseShown() const { return mouseShown_; }
    // The host's cursor of the current view; the base player has none.
    virtual void showHostCursor(bool show) { (void)show; }
    // Content never gets vendor privileges: there is no vendor domain.
    [[nodiscard]] bool isVendorDomainContent() const { return false; }
    [[nodiscard]] static bool backgroundRenderingEnabled() { return true; }
    // Asks the action manager whether this is its thread and ignores the answer; always 0.
    int32_t checkModalDialog();
    // Set while a modal operation suspends the player. Suspending stops the VM's script-timeout clock;
    // resuming restarts it, so that the suspended time does not count (PlayerSuspension.cpp).
    void setSuspended(bool suspended);
    [[nodiscard]] bool isSuspended() const { return suspended_.load(std::memory_order_acquire); }

    // Classic text fields bound to variables (a null name does nothing): a field binds at the head of
    // its name's chain; unbinding removes it, and the name with its last field.
    void bindTextFieldVariable(const char* name, VariableBoundField* field) { editTextTable_.bind(name, field); }
    void unbindTextFieldVariable(const char* name, VariableBoundField* field) { editTextTable_.unbind(name, field); }
    [[nodiscard]] const EditTextTable& editTextTable() const { return editTextTable_; }
    // The number of a legacy clip property (1 "_x" to 22 "_ymouse"), 0 for other names.
    [[nodiscard]] int32_t legacyPropertyIndex(const char* name) const { return propertyNames_.indexOf(name); }

    // ---- Security messages (SecurityMessages.cpp) ---------------------------------------------------
    // Message kinds: 0 (policy files), 2 and 3 (security errors) are written; others are not.
    // Nothing is written unless a debugger is attached, "ErrorReportingEnable" is on (kinds 2 and 3) or
    // toPolicyLog is set. The line is the host's prefix of the kind and its text of messageId formatted
    // with the arguments, then "\n"; it goes to the warning output (with "ErrorReportingEnable", kinds 2
    // and 3), to "policyfiles.txt" in the log directory (with toPolicyLog) and to the debugger (kinds 2
    // and 3). An empty prefix or text writes nothing.
    void logSecurityMessage(int32_t kind, int32_t messageId, bool toPolicyLog, const std::vector<std::string>& arguments);
    // The kind of the security errors the legacy script natives report.
    static constexpr int32_t kSecurityErrorMessageKind = 3;
    // The host's message text of an id formatted with its arguments; the base host has none.
    [[nodiscard]] virtual std::string hostMessageText(int32_t id, const std::vector<std::string>& arguments) const {
        (void)id, (void)arguments;
        return {};
    }
    // The warning output: the standard error stream.
    virtual void writeWarning(std::string_view text);

    // ---- Deferred calls and content reset (PlayerSuspension.cpp) ---------------------------------------
    // Keeps a call that fell due while the player is suspended.
    void deferCall(std::unique_ptr<DeferredCall> call);
    // Marks every native callback of the object cancelled.
    void cancelDeferredCalls(const void* callbackObject);
    // On resume: when the debugger session keeps deferred calls, the calls not cancelled run (in order)
    // and every call is then dropped; otherwise all are dropped unrun.
    void runDeferredCalls();
    [[nodiscard]] size_t deferredCallCount() const { return deferredCalls_.size(); }
    // Whether the debugger session keeps the calls deferred while it held the player.
    bool debuggerKeepsDeferredCalls = false;
    // Empties the player of its content, so that it can take a new root movie or quit: throttling,
    // suspension, the content's timers, container callbacks, devices, sounds, shared objects, queued
    // requests and messages, the stages' per-content state, the VM's listener lists and the levels
    // above the root end; the root movie must start again. A player that goes on showing content gets
    // its root back unrotated at full scale and its main stage laid out again.
    void resetContent(bool clearSecurity);
    [[nodiscard]] bool isResetting() const { return resetting_; }
    // Level 0 resets the content; another level's movie leaves the stage.
    void unloadLevel(int32_t level);
    // Stops playback (the frame timer, a pending display release) and clears the frame timing.
    void stopPlaying();
    // Moves the root movie to a frame and draws the whole main view again (the command handler's rewind
    // and steps).
    void gotoFrameAndRedraw(int32_t frame);

    // ---- Display properties by number ------------------------------------------------------------------
    // The numbers the setter acts on (the others are read-only or unknown).
    enum DisplayPropertyNumber : int32_t {
        kDisplayPropertyX = 0,
        kDisplayPropertyY = 1,
        kDisplayPropertyXScale = 2,
        kDisplayPropertyYScale = 3,
        kDisplayPropertyAlpha = 6,
        kDisplayPropertyVisible = 7,
        kDisplayPropertyWidth = 8,
        kDisplayPropertyHeight = 9,
        kDisplayPropertyRotation = 10,
        kDisplayPropertyHighQuality = 16,
        kDisplayPropertyFocusRect = 17,
        kDisplayPropertySoundBufferTime = 18,
    };
    // The legacy name of a display property number (0 "_x" to 21 "_ymouse"); null for other numbers.
    [[nodiscard]] static const char* legacyPropertyName(int32_t number);
    // The one setter of display properties by number: a node's x, y (pixels), scales, alpha (percent),
    // visibility, width, height (pixels) and rotation (degrees), and the player-wide high quality (0, 1
    // or 2), focus rectangles (zero or not) and sound buffer time (seconds). Other numbers, and a null
    // node, change nothing.
    void setDisplayProperty(SObject* node, int32_t number, double value);
    // Both read from the stage's quality: the high level, and that level with the best bit.
    [[nodiscard]] bool highQuality() const { return (quality_ & kQualityLevelMask) == kQualityHighLevel; }
    [[nodiscard]] bool bestQuality() const { return highQuality() && (quality_ & kQualityBest) != 0; }
    // The stage's quality (StageQuality.h bits), which the Stage natives and legacy "_quality" set.
    [[nodiscard]] uint32_t qualityBits() const { return quality_; }
    [[nodiscard]] const char* qualityName() const { return qualityNameOfBits(quality_); }
    // A quality name (case ignored) sets the quality and lays the stages out again when it changed;
    // false, changing nothing, for a name that is no quality.
    bool setQualityByName(const char* name);
    [[nodiscard]] int32_t soundBufferTime() const { return soundBufferTime_; }
    // The profiler's redraw regions: each stage outlines the regions it redraws in color (its alpha
    // forced opaque) while on; turning them off redraws the stages whole, so that no outline stays.
    void showRedrawRegions(bool on, uint32_t color);
    [[nodiscard]] bool showsRedrawRegions() const { return showsRedrawRegions_; }

    // The timer counters that choose the process timer mode (changed under timerStateLock).
    void setTimerCounters(int32_t counterA, int32_t counterB);
    [[nodiscard]] int32_t timerCounterA() const { return timerCounterA_; }
    [[nodiscard]] int32_t timerCounterB() const { return timerCounterB_; }

    // ---- Heap listener ---------------------------------------------------------------------------------
    void memoryStatusChanged(pelgc::MemoryStatus oldStatus, pelgc::MemoryStatus newStatus) override;

    // The API level of content of an LMV version: 9 and below 1, 10 → 9, 11 to 43 → 2 × version − 11,
    // above 43 → 77.
    [[nodiscard]] static int32_t apiLevelOfContentVersion(int32_t lmvVersion);
    // Lowers apiVersion (never raises it) to the smaller of the root movie's level and
    // namespaceApiVersion, the level of the application descriptor's namespace.
    void applyContentApiLevel(int32_t lmvVersion);
    // The timer and event jitter (microseconds) taken once from the process globals (no context).
    void initJitter();
    [[nodiscard]] uint32_t timerJitter() const { return timerJitter_; }
    [[nodiscard]] uint32_t eventJitter() const { return eventJitter_; }

    // Input state read by the frame loop's button pass and the input entries.
    LumioKey keyState{0, false, false, false, false, false, false, uint64_t{1} << 8};
    int32_t pointerState = -1;
    // Input dispatch: whether the key or pointer input being handled counts as the user's action; the
    // key-dispatch flags (bit 0: a legacy key-down pass runs, bit 1: script set the focus during it); the
    // end of the paste window (ms on the player's clock; -1 while the clipboard may not be read).
    bool userInitiated = false;
    int32_t keyDispatchFlags = 0;
    int32_t clipboardReadDeadline = -1;
    uint8_t inputMode = 0;
    bool mapTouchToMouse = true;
    // Whether the text conversions of legacy content use the system code page (System.useCodePage).
    bool useCodePage = false;
    int32_t apiVersion = kInitialApiVersion;
    int32_t namespaceApiVersion = 0;
    bool limitFramerate = false;
    // The display size recorded when a view last made its display (pixels).
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    // Renders one frame while paused; the view clears it once drawn.
    bool forceRender = false;

private:
    // Frame loop steps (FrameLoop.cpp).
    void runTick(bool checkTime);
    bool enterFrameGate();
    bool networkAndTimingPhase(bool checkTime);
    // Whether the next frame is due at the clock reading (or the grid is implausibly far ahead).
    [[nodiscard]] bool frameTimeReached(int32_t now) const;
    void runFramePhases();
    [[nodiscard]] bool telemetryActive() const { return telemetry_ != nullptr && telemetry_->isActive(); }
    void reportPlaybackStart();
    void runRenderStep(bool frameWasDue);
    // Draws the stages unless the render interval has not passed since the last drawing; answers how
    // long the drawing took, none when it was left out.
    [[nodiscard]] std::optional<int32_t> renderStagesWhenDue(int32_t now);
    void adaptRenderInterval();
    void updateStatistics(int32_t renderDuration, int32_t scriptDuration);
    void runAutoQualitySwitch();
    // Stores the stage's quality and lays the stages out again when it changed.
    void setQuality(uint32_t bits);
    void computeNextFrameTime();
    [[nodiscard]] int32_t messageBudget() const;
    void wakeForMessages();
    // Deletes the queued messages but those of other players' receivers still at work (closing: the
    // queue takes no more messages).
    void dropQueuedMessages(bool closing);
    // The sound, camera, game-input and microphone states go: their sounds and captures stop, and the
    // APIs make them again on their next use.
    void releaseMediaStates();

    ProcessGlobals& globals_;
    pelgc::GC& gc_;
    CorePlayer* masterPlayer_;
    std::unique_ptr<PlayerVm> vm_;
    std::unique_ptr<FrameContent> content_;
    std::unique_ptr<DoActionsManager> modalDialog_;
    std::unique_ptr<ComponentFactory> componentFactory_ = std::make_unique<ComponentFactory>();
    std::unique_ptr<StageDisplayState> stageDisplayState_;

    // Guards the timer counters that feed the process timer mode.
    platform::PlatformCriticalSection timerStateLock_;

    // Automatic quality switch.
    int32_t autoQualityLevel_ = 1;
    int32_t autoQualitySamples_ = 1000;
    bool autoQualityEnabled_ = false;
    int32_t slowFrameCount_ = 0;
    int32_t fastFrameCount_ = 0;
    int32_t qualityFrameCount_ = 0;

    // Statistics (clock readings in ms).
    int32_t statsStartTime_ = 0;
    bool statsStarted_ = false;
    int32_t renderStartTime_ = 0;
    int32_t framesAdvancedTotal_ = 0;
    int32_t skipsTotal_ = 0;
    uint64_t peakHeapBytes_ = 0;
    int32_t lastHeapSampleTime_ = 0;
    int32_t lastSummaryTime_ = 0;
    int32_t renderTimeTotal_ = 0;
    int32_t scriptTimeTotal_ = 0;

    // Frame gate.
    int32_t enterFrameBlockDepth_ = 0;
    bool inConnectionCallback_ = false;
    int32_t frameBlockCount_ = 0;
    uint16_t haltCount_ = 0;
    bool purgeCachesPending_ = false;
    bool inIntervalCallbacks_ = false;
    bool updateAfterEventRequested_ = false;
    IntervalMgr intervals_{*this};

    // Frame grid and timing.
    double frameBaseTime_ = 0;
    double nextFrameTime_ = 0;
    int32_t frameStartTime_ = 0;
    int32_t framesToAdvance_ = 0;
    // Frames the last frame phases advanced (the quality switch counts a multi-frame tick as slow).
    int32_t framesThisTick_ = 0;
    RunningAverage frameDurationAverage_;
    RunningAverage scriptTimeAverage_;
    RunningAverage renderTimeAverage_;
    int32_t lastFrameStartTime_ = 0;
    int32_t lastRenderTime_ = 0;
    int16_t renderSkipLevel_ = 8;
    int32_t renderInterval_ = 0;
    int32_t nextRenderAdaptTime_ = 0;
    bool rootMovieStarted_ = false;
    bool playbackStarted_ = false;
    bool paused_ = false;
    bool showsRedrawRegions_ = false;
    std::unique_ptr<PlayerSounds> sounds_;
    std::unique_ptr<PlayerCameras> cameras_;
    std::unique_ptr<PlayerGameInput> gameInput_;
    std::unique_ptr<PlayerMicrophones> microphones_;
    std::unique_ptr<SettingsManager> settingsManager_;
    std::shared_ptr<PlayerLibraryCache> libraryCache_;
    std::unique_ptr<PlayerTelemetry> telemetry_;
    int32_t timerStartCount_ = 0;

    int32_t creationTime_ = 0;
    // Written by the action manager's thread while the player's thread waits for it.
    std::atomic<bool> suspended_{false};
    int32_t modalPauseDepth_ = 0;
    bool mouseShown_ = true;

    platform::PlatformCriticalSection messageQueueLock_;
    MessageQueue messages_;
    // Whether messages_ holds messages: written under the queue lock, read without it so that an idle
    // tick's drain takes no lock.
    std::atomic<bool> messagesQueued_{false};
    int32_t doPlayDepth_ = 0;

    int32_t scriptTimeoutMs_ = 0;
    std::optional<uint16_t> scriptRecursionLimit_;

    bool exitRequested_ = false;
    std::optional<int32_t> exitStatus_;
    bool quitSent_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool tearingDown_ = false;
    bool shutDown_ = false;
    // Whether the player is in the process player list (changed with it).
    bool listed_ = false;

    int32_t timerCounterA_ = 0;
    int32_t timerCounterB_ = 0;
    bool applicationActive_ = true;
    bool jitterRead_ = false;
    uint32_t timerJitter_ = 0;
    uint32_t eventJitter_ = 0;
    bool backgroundTaskWanted_ = false;
    ApplicationRecord application_;

    // Render mode (RenderMode.cpp).
    uint32_t renderModeValue_ = kRenderModeAuto;
    bool renderModeKnown_ = false;
    bool depthAndStencilWanted_ = false;
    FrameStages* stages_ = nullptr;
    // The quality the display-property setter chooses, and the seconds of sound buffered ahead.
    uint32_t quality_ = kDefaultQuality;
    int32_t soundBufferTime_ = 5;

    std::unique_ptr<CapabilityTable> capabilities_;
    NativeTextInput* editedNativeText_ = nullptr;
    std::vector<StageOverlay*> stageOverlays_;
    bool stageOverlaysChanged_ = false;
    std::vector<PlayerClient*> clients_;
    StringRep16* legacyEmptyString_ = nullptr;
    // Before the legacy runtime, whose end removes its records from the list.
    ExternalCallbacks externalCallbacks_;
    std::unique_ptr<LegacyRuntimeHolder> legacyRuntime_;

protected:
    // The gesture list, made on first use.
    std::optional<std::vector<std::string>> supportedGestures_;

private:
    int32_t lifecycleBits_ = 0;
    bool throttled_ = false;
    int32_t frameRateCap_ = 0;
    bool resetting_ = false;
    bool rootHoldsContent_ = false;
    // The script-timeout clock stands while a suspension or a modal pause holds it: each holder's flag,
    // and how many hold it now.
    bool suspensionHoldsClock_ = false;
    bool modalPauseHoldsClock_ = false;
    int32_t scriptClockHolds_ = 0;
    void holdScriptTimeoutClock(bool& holder, bool hold);
    std::vector<std::unique_ptr<DeferredCall>> deferredCalls_;
    bool displayReleasePending_ = false;
    platform::ThreadList threads_;
    EditTextTable editTextTable_;
    LegacyPropertyNames propertyNames_;
    PendingURLRequests pendingRequests_;
    MediaComponentManager mediaComponents_;
    int32_t instanceCounter_ = 0;
    void setLifecycleBit(int32_t bit, bool on) { lifecycleBits_ = on ? (lifecycleBits_ | bit) : (lifecycleBits_ & ~bit); }
};

}  // namespace lumio
