#include "shell/ios/CTPlayer.h"

#include "api_constants.h"
#include "base/geom/SaturatingConversion.h"
#include "media/sound/MovieMpegFrames.h"
#include "media/sound/TimelineSoundMixer.h"
#include "media/video/EmbeddedVideoDecoding.h"
#include "player/core/PlayerEntry.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventTypes.h"
#include "player/core/PlayerInstanceList.h"
#include "player/core/ProcessGlobals.h"
#include "shell/ios/CTPlayerVmOwner.h"
#include "player/movie/ScriptPlayer.h"
#include "player/view/PlayerStage.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerMovieContent.h"
#include "shell/ios/CTStageViewClient.h"
#include "player/vm/PlayerVmCore.h"
#include "platform/gl/GLDispatch.h"
#include "platform/host/DisplayIdleTimer.h"
#include "platform/host/EglContext.h"
#include "platform/host/RunLoop.h"
#include "shell/ios/CTAppController.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTApplication.h"
#include "shell/ios/CTComponentFactory.h"
#include "shell/ios/CTPlayerConfiguration.h"
#include "shell/ios/CTPlayerTelemetry.h"
#include "shell/ios/CTPlayerTimerGlue.h"
#include "shell/ios/CTScreenService.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/CTWindow.h"
#include "shell/ios/HostCommands.h"
#include "shell/ios/InitialWindow.h"
#include "shell/ios/MovieFiles.h"
#include "shell/ios/PlatformDoActionsManager.h"
#include "shell/ios/StageCommandTarget.h"
#include "shell/ios/StageTextEditing.h"
#include "vm/core/StackAddress.h"

#include "api_glue.h"
#include "builtin_glue.h"

#include <GLES2/gl2ext.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <iostream>

namespace vexcore::aot {
const CompiledBlock& compiledBlock_builtin();
const CompiledBlock& compiledBlock_api();
}  // namespace vexcore::aot

namespace ios {

namespace {

// The budget of a main-thread message service: as long as the messages take.
constexpr int32_t kServiceBudgetMs = 3600000;
// The side of the upload context's off-screen frame buffer.
constexpr GLsizei kUploadBufferSide = 200;
// The stack assumed when the system gives no limit.
constexpr uintptr_t kDefaultStackBytes = 524288;

// The OpenGL ES versions an engine type asks for, newest first.
std::span<const int> glesVersionsOfEngine(EngineType type) {
    static constexpr std::array<int, 2> kGles3ThenGles2{3, 2};
    static constexpr std::array<int, 1> kGles2{2};
    if (type == EngineType::gles3) return kGles3ThenGles2;
    if (type == EngineType::gles2) return kGles2;
    return {};
}

}  // namespace

std::string urlToOpen(std::string_view url, std::optional<std::string_view> variables) {
    const size_t start = url.find_first_not_of("\t\n\r ");
    std::string text(start == std::string_view::npos ? std::string_view{} : url.substr(start));
    if (variables && !text.ends_with(*variables)) {
        text += '?';
        text += *variables;
    }
    return text;
}

std::optional<uint32_t> notificationTypeMask(const std::vector<std::string>& styles) {
    static constexpr std::array<std::pair<std::string_view, uint32_t>, 3> kStyleBits{
        {{vexcore::api_constants::NotificationStyle::ALERT, 4},
         {vexcore::api_constants::NotificationStyle::SOUND, 2},
         {vexcore::api_constants::NotificationStyle::BADGE, 1}}};
    if (styles.empty()) return 7;
    uint32_t mask = 0;
    for (const std::string& style : styles) {
        const auto bit = std::find_if(kStyleBits.begin(), kStyleBits.end(), [&](const auto& entry) { return entry.first == style; });
        if (bit == kStyleBits.end()) return std::nullopt;
        mask |= bit->second;
    }
    return mask;
}

CTPlayer::CTPlayer(lumio::ProcessGlobals& globals, pelgc::GC& gc, lumio::CorePlayer* parent, PlayerGraphics graphics)
    : CorePlayer(globals, gc, parent),
      graphics_(graphics),
      timerGlue_(std::make_unique<CTPlayerTimerGlue>(*this)) {
    setComponentFactory(std::make_unique<CTComponentFactory>());
    createGLContext(graphics);
    (void)setInputMode(kGestureInputMode);
    // The action manager has its thread only when the debug configuration is read.
    auto actions = std::make_unique<PlatformDoActionsManager>(*this);
    if (globals.readDebugConfiguration) (void)actions->startWorkerThread();
    setModalDialog(std::move(actions));
    setTelemetry(createPlayerTelemetry(*this, CTAppDescriptor::activeDescriptor().bundlePath()));
}

CTPlayer::~CTPlayer() {
    if (!isClosing()) close();
    dropStage();
    // The upload objects belong to the upload context: it goes with the player.
    uploadContext_.reset();
    glContext_.reset();
}

void CTPlayer::createGLContext(PlayerGraphics graphics) {
    // The engine the settings ask for; every failure falls back to the CPU engine without a message.
    const auto wanted = static_cast<EngineType>(CTPlayerConfiguration::renderingEngineType());
    engineType_ = EngineType::cpu;
    if (graphics.display == nullptr) return;
    const auto versions = glesVersionsOfEngine(wanted);
    if (!versions.empty()) glContext_ = host::EglContext::create(*graphics.display, versions, graphics.shareWith);
    if (glContext_) {
        engineType_ = wanted;
    } else {
        glContext_ = host::EglContext::createForEngine(*graphics.display, static_cast<int>(EngineType::cpu), graphics.shareWith);
    }
    if (glContext_) (void)glContext_->makeCurrent();
}

bool CTPlayer::beginUploadContext() {
    const auto versions = glesVersionsOfEngine(engineType_);
    if (versions.empty() || !glContext_ || graphics_.display == nullptr) return false;
    uploadContext_ = host::EglContext::create(*graphics_.display, versions, glContext_.get());
    if (!uploadContext_ || !uploadContext_->makeCurrent()) {
        uploadContext_.reset();
        return false;
    }
    // An off-screen colour and depth target, so that uploads can draw.
    lumio::gl().GenFramebuffers(1, &uploadFramebuffer_);
    lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, uploadFramebuffer_);
    lumio::gl().GenRenderbuffers(1, &uploadColorBuffer_);
    lumio::gl().BindRenderbuffer(GL_RENDERBUFFER, uploadColorBuffer_);
    lumio::gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kUploadBufferSide, kUploadBufferSide);
    GLint width = 0;
    GLint height = 0;
    lumio::gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    lumio::gl().GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    lumio::gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, uploadColorBuffer_);
    lumio::gl().GenRenderbuffers(1, &uploadDepthBuffer_);
    lumio::gl().BindRenderbuffer(GL_RENDERBUFFER, uploadDepthBuffer_);
    lumio::gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24_OES, width, height);
    lumio::gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, uploadDepthBuffer_);
    return true;
}

void CTPlayer::endUploadContext() {
    if (uploadContext_) {
        lumio::gl().DeleteRenderbuffers(1, &uploadColorBuffer_);
        lumio::gl().DeleteRenderbuffers(1, &uploadDepthBuffer_);
        lumio::gl().DeleteFramebuffers(1, &uploadFramebuffer_);
        uploadColorBuffer_ = uploadDepthBuffer_ = uploadFramebuffer_ = 0;
    }
    if (graphics_.display != nullptr) host::EglContext::releaseCurrent(*graphics_.display);
    uploadContext_.reset();
}

host::RunLoop* CTPlayer::runLoop() const { return runLoop_ != nullptr ? runLoop_ : host::RunLoop::main(); }

void CTPlayer::playFromDisplayLink() {
    if (textEditing_ != nullptr) textEditing_->frameStarting();
    if (rootMovieStarted() && !isClosing()) timerGlue_->doPlay();
}

std::optional<std::string> CTPlayer::startVm() {
    if (vmCore_ != nullptr) return std::nullopt;
    vmOwner_ = std::make_unique<CTPlayerVmOwner>(*this);
    // The engine's own blocks always run compiled; --interpret concerns only the movie's blocks.
    const lumio::EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(),
                                     &vexcore::aot::compiledBlock_builtin(), &vexcore::aot::compiledBlock_api()};
    lumio::PlayerVmCore::Options options;
    options.interpretMovieBlocks = interpretMovieBlocks_;
    options.sampler = sampling_;
    lumio::PlayerVmCore::StartResult started = lumio::PlayerVmCore::create(*vmOwner_, &heap(), blocks, options);
    if (!started.core) return "the player's VM cannot start: " + started.error;
    vmCore_ = started.core.get();
    // Natives find the player whose VM runs them through the core's engine host.
    vmCore_->engineHost().setPlayer(this);
    setVm(std::move(started.core));
    return std::nullopt;
}

bool CTPlayer::loadMovie(std::string_view url) {
    bool loaded = false;
    lumio::PlayerEntry entry(this);
    const auto outcome = entry.run([&] {
        // The old movie goes before anything of the new one exists; its stage before it.
        dropStage();
        setContent(nullptr);
        movieContent_ = nullptr;
        rootMovieFailure_.reset();
        const auto file = localFileOfUrl(url, CTAppDescriptor::activeDescriptor().bundlePath());
        if (auto vmError = startVm()) {
            rootMovieFailure_ = lumio::MovieFailure{std::string(url), -1, *vmError};
            return;
        }
        // The content is the player's before its bytes arrive: its first complete frame starts playback.
        auto owned = std::make_unique<lumio::PlayerMovieContent>(*this, vmCore_, std::string(url));
        lumio::PlayerMovieContent& content = *owned;
        // The timelines' event and stream sounds play through the process's mixer.
        content.setSoundMixer(std::make_unique<lumio::media::TimelineSoundMixer>(*this));
        content.setMpegFrameReader(&lumio::media::readMovieMpegFrame);
        content.setVideoDecoding(std::make_unique<lumio::EmbeddedVideoDecoding>());
        setContent(std::move(owned));
        movieContent_ = &content;
        const auto readError = streamMovieFile(file, {[&](const uint8_t* data, int32_t length) {
                                                          if (content.rootMovie().status() == lumio::LoadStatus::Ok) {
                                                              content.pushData(data, length);
                                                          }
                                                      },
                                                      [&](bool success) { content.streamDone(success); }});
        const lumio::ScriptPlayer& movie = content.rootMovie();
        if (readError) {
            rootMovieFailure_ = lumio::MovieFailure{std::string(url), -1, *readError};
        } else if (content.movieHost().rootMovieFailure()) {
            rootMovieFailure_ = content.movieHost().rootMovieFailure();
        } else if (movie.status() != lumio::LoadStatus::Ok) {
            rootMovieFailure_ = lumio::MovieFailure{std::string(url), -1, "the movie did not load"};
        }
        if (rootMovieFailure_) return;
        makeStage(content);
        int32_t width = 0;
        int32_t height = 0;
        if (stageView_ != nullptr && movie.getFrameSize(width, height)) stageView_->setContentSize({double(width), double(height)});
        (void)timerGlue_->startNetworkTimer();
        loaded = true;
    });
    return outcome == lumio::PlayerEntry::Outcome::ran && loaded;
}

void CTPlayer::makeStage(lumio::PlayerMovieContent& content) {
    stage_ = std::make_unique<lumio::PlayerStage>(*this, content, vmCore_);
    stageCommands_ = std::make_unique<StageCommandTarget>(*stage_);
    // The host window comes from the player's factory; its close tells the application delegate, which
    // applies the auto-exit rule. A factory of no host windows (one not of this platform, or one making
    // none) leaves the stage without one.
    if (const auto* factory = dynamic_cast<const CTComponentFactory*>(&componentFactory())) {
        window_ = factory->createHostWindow(*this, [](lumio::PlatformWindow&) {
            if (CTAppController* delegate = CTApplication::shared().delegate()) delegate->windowClosed();
        });
    }
    // Without graphics the View keeps its null client.
    std::unique_ptr<CTStageViewClient> client;
    if (graphics_.layer != nullptr) {
        client = std::make_unique<CTStageViewClient>(stage_->window(), *graphics_.layer,
                                                     CTStageViewClient::LayerContext{graphics_.shareWith, graphics_.openLayerContext},
                                                     *this, stageView_);
    }
    if (client) {
        textEditing_ = std::make_unique<StageTextEditing>(*this, *stage_, runLoop());
        client->setTextEditing(textEditing_.get());
    }
    // The first attach of the host window carries the settings of a fresh window.
    if (window_ != nullptr) {
        window_->attach(CTWindowSettings{}, std::move(client));
    } else {
        stage_->view().setViewClient(std::move(client));
    }
    openInitialWindow(*this);
}

void CTPlayer::applyIdleMode() {
    // As the device does: the timer is turned back on first, then off again to keep the device awake.
    host::setDisplayIdleTimerDisabled(false);
    if (application().keepAwake == 1) host::setDisplayIdleTimerDisabled(true);
}

lumio::WindowBinding CTPlayer::bindWindow(vexcore::ScriptObject* window, const lumio::WindowSettings& /*settings*/) {
    if (window_ == nullptr || stage_ == nullptr || window_->scriptWindow() != nullptr) return {};
    auto* dispatcher = vexcore::EventDispatcherObject::fromObject(window);
    if (dispatcher == nullptr) return {};
    window_->setScriptWindow(dispatcher);
    return {window_.get(), stage_->stageObject()};
}

lumio::PlatformWindow* CTPlayer::platformWindowOf(vexcore::ScriptObject* window) {
    return window_ != nullptr && window != nullptr && window_->scriptWindow() == window ? window_.get() : nullptr;
}

void CTPlayer::dropStage() {
    window_.reset();
    textEditing_.reset();
    stageCommands_.reset();
    stage_.reset();
}

double CTPlayer::stagePanOffset() const { return textEditing_ != nullptr ? textEditing_->panOffset() : 0; }

void CTPlayer::deliverMouse(MouseAction action, double x, double y, int32_t clickCount) {
    if (stage_ == nullptr) return;
    lumio::View& view = stage_->view();
    const int32_t pointX = lumio::saturatingRound(x);
    const int32_t pointY = lumio::saturatingRound(y);
    switch (action) {
        case MouseAction::down:
            (void)view.handleMouseMove(pointX, pointY, true, false);
            (void)view.handleMouseDown(pointX, pointY, clickCount);
            return;
        case MouseAction::up:
            (void)view.handleMouseUp(pointX, pointY, clickCount);
            return;
        case MouseAction::move:
            (void)view.handleMouseMove(pointX, pointY, false, false);
            return;
    }
}

void CTPlayer::onMouseEvent(MouseAction action, double x, double y) {
    constexpr int32_t kSingleClick = 1;
    if (mapTouchToMouse) deliverMouse(action, x, y, kSingleClick);
}

void CTPlayer::onTouch(lumio::TouchRecord& record) {
    if (inputMode == kTouchPointInputMode && stage_ != nullptr) (void)stage_->view().handleTouch(record);
}

void CTPlayer::onDoubleClick(double x, double y) {
    constexpr int32_t kDoubleClickCount = 2;
    if (stage_ != nullptr) {
        (void)stage_->view().handleDoubleClick(lumio::saturatingTruncate(x), lumio::saturatingTruncate(y), kDoubleClickCount);
    }
}

void CTPlayer::onGesture(const char* type, lumio::GestureRecord& record) {
    if (inputMode != kGestureInputMode || stage_ == nullptr || vmCore_ == nullptr) return;
    record.type = vmCore_->internConstantStringLatin1(type);
    record.continuing = record.phase == lumio::kGestureBegin || record.phase == lumio::kGestureAll ? 0 : 1;
    (void)stage_->view().handleGesture(record);
}

void CTPlayer::setExecuteInBackground(bool execute) {
    executeInBackground_ = execute;
    CTAppController* delegate = CTApplication::shared().delegate();
    if (!execute && delegate != nullptr && delegate->isBackgroundTaskRunning()) delegate->endBackgroundTask();
}

std::array<int32_t, 4> CTPlayer::softKeyboardArea() const {
    return textEditing_ != nullptr ? textEditing_->shownKeyboardArea() : std::array<int32_t, 4>{};
}

bool CTPlayer::isFullScreen() const { return stageView_ != nullptr && stageView_->isFullScreen(); }

std::optional<lumio::MovieFailure> CTPlayer::rootMovieFailure() const {
    if (rootMovieFailure_) return rootMovieFailure_;
    return movieContent_ != nullptr ? movieContent_->movieHost().rootMovieFailure() : std::nullopt;
}

std::optional<lumio::ShortMovie> CTPlayer::shortRootMovie() const {
    return movieContent_ != nullptr ? movieContent_->movieHost().shortRootMovie() : std::nullopt;
}

bool CTPlayer::rootFirstFrameShown() const {
    return movieContent_ != nullptr && movieContent_->rootTimeline().currentFrame() >= 0;
}

void CTPlayer::activateApplication() {
    if (CTAppController* delegate = CTApplication::shared().delegate()) delegate->launchInvoke();
}

void CTPlayer::unloadMovie() {
    timerGlue_->stopPlayTimer();
    timerGlue_->stopNetworkTimer();
}

uint32_t CTPlayer::supportedInputModes() {
    constexpr uint32_t kModes = kTouchPointInputMode | kGestureInputMode;
    globals().inputModes = kModes;
    return kModes;
}

bool CTPlayer::setInputMode(uint32_t mode) {
    if (mode != 0 && (mode & supportedInputModes()) == 0) return false;
    inputMode = static_cast<uint8_t>(mode);
    return true;
}

int32_t CTPlayer::maxTouchPoints() const {
    constexpr int32_t kPadTouchPoints = 11;
    constexpr int32_t kPhoneTouchPoints = 5;
    return CTAppDescriptor::activeDescriptor().isPadDevice() ? kPadTouchPoints : kPhoneTouchPoints;
}

void CTPlayer::createSupportedGestures() {
    using lumio::EventType;
    static constexpr std::array<const char*, 5> kDeviceGestures{
        lumio::eventTypeText(EventType::GestureZoom), lumio::eventTypeText(EventType::GesturePan),
        lumio::eventTypeText(EventType::GestureRotate), lumio::eventTypeText(EventType::GestureTwoFingerTap),
        lumio::eventTypeText(EventType::GestureSwipe)};
    if ((supportedInputModes() & kGestureInputMode) == 0 || supportedGestures_) return;
    supportedGestures_.emplace(kDeviceGestures.begin(), kDeviceGestures.end());
}

uintptr_t CTPlayer::stackLimit() {
    const uintptr_t position = vexcore::stackAddress();
    rlimit limit{};
    uintptr_t size = kDefaultStackBytes;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
    return size < position ? position - size : 0;
}

void CTPlayer::setAppActive(bool active) {
    appActive_ = active;
    CorePlayer::setApplicationActive(active);
}

void CTPlayer::setApplicationActive(bool active) { setAppActive(active); }

namespace {

// The device's screen: the key window is the stage view's frame, and the application's frame is the
// screen below the profile's status bar, which a full-screen application hides.
CTScreenService screenServiceOf(const CTStageView* view, bool fullScreen) {
    const ViewSize frame = view != nullptr ? view->frame() : ViewSize{};
    const host::DeviceProfile& device = CTAppDescriptor::activeDescriptor().device();
    const PointRect window{0, 0, frame.width, frame.height};
    const double bar = fullScreen ? 0 : std::min(device.statusBarHeight, frame.height);
    const PointRect application{0, bar, frame.width, frame.height - bar};
    return CTScreenService(ScreenGeometry{window, application, window, device.scale});
}

}  // namespace

void CTPlayer::registerForRemoteNotifications(uint32_t types) {
    if (types == 0) return;
    const std::string& id = application().applicationId;
    runLoop()->post([token = std::vector<uint8_t>(id.begin(), id.end())] {
        if (CTAppController* controller = CTApplication::shared().delegate()) {
            controller->didRegisterForRemoteNotifications(token);
        }
    });
}

std::vector<lumio::ScreenRecord> CTPlayer::screens() const { return screenServiceOf(stageView_, isFullScreen()).screens(); }

std::vector<lumio::ScreenRecord> CTPlayer::screensForRect(const std::array<int32_t, 4>& rect) const {
    return screenServiceOf(stageView_, isFullScreen()).screensForRect(rect);
}

void CTPlayer::writeLogLine(std::string_view line) {
    while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);
    std::cerr << line << "\n";
}

std::optional<std::string> CTPlayer::descriptorInitialWindowText(std::string_view name) const {
    if (name == "renderMode") return CTAppDescriptor::activeDescriptor().renderMode();
    return std::nullopt;
}

bool CTPlayer::canRunInBackground() const {
    // Background audio or location in the Info.plist lets every player of the process run; the key is
    // read once.
    static const bool declaredBackgroundModes = [] {
        const auto modes = CTAppDescriptor::activeDescriptor().info().stringArray("UIBackgroundModes");
        if (!modes) return false;
        for (const std::string& mode : *modes) {
            if (mode == "audio" || mode == "location") return true;
        }
        return false;
    }();
    return declaredBackgroundModes || executeInBackground_;
}

void CTPlayer::handleCommand(std::string_view command, std::string_view args) {
    if (command == kQuitCommand) {
        if (CTAppController* delegate = CTApplication::shared().delegate()) delegate->quitRequested();
        return;
    }
    if (stageCommands_ != nullptr) (void)handleQSCommand(command, args, *stageCommands_);
}

void CTPlayer::navigateWindow(const lumio::URLRequest& request) {
    const char* method = (request.flags & lumio::URLRequest::kMethodPost) != 0 ? "POST" : "GET";
    std::cout << "[navigation] " << request.window << " " << method << " " << request.url << "\n";
}

bool CTPlayer::replaceRootMovie(const lumio::URLRequest& request) {
    host::RunLoop* loop = runLoop();
    if (loop == nullptr) return false;
    std::string url = lumio::resolveLocalUrl(request.url, content().rootUrl(), application()).url;
    // The running movie goes only for one that can be played: the player reads root movies from local
    // files, so a network URL, a missing file or a damaged one leaves the running movie playing, as
    // does a file the administrator keeps from the requester.
    if (lumio::isLocalFileReadRefused(globals(), request.securityContext, url)) return false;
    const auto file = localFileOfUrl(url, CTAppDescriptor::activeDescriptor().bundlePath());
    if (!file || probeMovieFile(*file).failure) return false;
    postRootMovieChange(std::move(url));
    return true;
}

void CTPlayer::releaseRootMovie() {
    if (runLoop() != nullptr) postRootMovieChange({});
}

void CTPlayer::postRootMovieChange(std::string url) {
    // Requests of one frame make one change, by the last of them: only the first posts the job.
    const bool posted = pendingRootUrl_.has_value();
    pendingRootUrl_ = std::move(url);
    if (posted) return;
    // The content that asked is still running its frame: it goes when the loop is back, and its VM
    // with it (the old movie's objects and listeners live there), so the new movie starts afresh.
    runLoop()->post([this] {
        if (!lumio::PlayerInstanceList::contains(*this) || isClosing()) return;
        const std::string url = std::move(*pendingRootUrl_);
        pendingRootUrl_.reset();
        lumio::PlayerEntry entry(this);
        (void)entry.run([&] {
            dropStage();
            movieContent_ = nullptr;
            releaseVm(false);
            vmCore_ = nullptr;
            vmOwner_.reset();
        });
        if (!url.empty()) (void)loadMovie(url);
    });
}

void CTPlayer::scheduleAsyncDelivery() {
    if (CTAppController* delegate = CTApplication::shared().delegate()) {
        delegate->notifyASyncMessages();
    } else {
        startAsyncService();
    }
}

void CTPlayer::startAsyncService() {
    host::RunLoop* loop = runLoop();
    if (loop == nullptr) return;
    // The service runs later on the main thread: the player may be gone by then.
    loop->post([this] {
        if (lumio::PlayerInstanceList::contains(*this)) processMessagesIfIdle(kServiceBudgetMs);
    });
}

void CTPlayer::onTimerEvent(int32_t kind) {
    if (kind == 1 || kind == 2) CorePlayer::onTimerEvent(1);
}

void CTPlayer::close() {
    if (isClosing()) return;
    // The glue stays (inert) until the player goes: a close from inside its own frame returns into it.
    timerGlue_->killTimers();
    if (!isShutdownPending()) {
        lumio::PlayerEntry entry(this);
        (void)entry.run([&] {
            // The movie's content goes before the VM it runs on, which the core's close releases.
            dropStage();
            setContent(nullptr);
            movieContent_ = nullptr;
            hostString_.reset();
        });
    }
    CorePlayer::close();
}

}  // namespace ios
