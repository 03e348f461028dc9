#include "player/debugger/PlayerDebugger.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/debugger/DebuggerTypedText.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "platform/host/Alerts.h"
#include "platform/host/DebuggerHostPrompt.h"
#include "platform/host/DebuggerWaitAlert.h"

namespace lumio {

namespace {

constexpr int32_t kDebuggerStepInto = 0;
constexpr int32_t kDebuggerStepOut = 1;
constexpr int32_t kDebuggerStepOver = 2;
constexpr int32_t kDebuggerStepNone = 3;
// Why the player stopped, as the tool reads it (0: no reason given).
constexpr int32_t kDebuggerBreakOnBreakpoint = 1;
constexpr int32_t kDebuggerBreakOnFault = 3;
constexpr int32_t kDebuggerBreakOnRequest = 4;
constexpr int32_t kDebuggerBreakOnScriptLoaded = 7;
// The pause before retrying the configured host, and the longest single wait for a socket event while
// connecting or halted (a pushed event ends the wait at once).
constexpr auto kDebuggerRetrySleep = std::chrono::milliseconds(10);
constexpr auto kDebuggerEventWait = std::chrono::milliseconds(100);

// A truth value written as text: "on", "1" and "true" in any case.
bool truthOfDebuggerOption(std::string_view text) {
    const std::string truth = lowerDebuggerText(text);
    return truth == "true" || truth == "on" || truth == "1";
}

}  // namespace

PlayerDebugger::PlayerDebugger(PlayerDebuggerAgent& agent, uint32_t contentVersion, std::string movieUrl,
                               Isolate isolate)
    : agent_(agent), remote_(agent.remote()), main_(isolate == Isolate::kMain), joinedTool_(main_),
      contentVersion_(contentVersion), movieUrl_(std::move(movieUrl)) {
    isolateId_ = agent_.registerIsolate(*this, main_);
}

PlayerDebugger::~PlayerDebugger() {
    // Once out of the table the connection's thread no longer queues anything here.
    agent_.unregisterIsolate(isolateId_);
    if (main_) closeMainConnection();
}

void PlayerDebugger::closeMainConnection() {
    remote_.close();
    // A session that was up ends for the workers too (a hang-up reached every isolate already).
    if (agent_.connectedBySocket()) agent_.endSessionByMain();
}

void PlayerDebugger::holdFramesWith(ASyncManager& manager, const CorePlayer& player) {
    frameHold_ = std::make_unique<BackgroundJobHold>(manager, player);
    // Whatever the tool sends next (its confirmation, or the connection's end) releases the frame.
    events_.setAfterPush([this] { frameHold_->close(); });
}

void PlayerDebugger::releaseFrameHold() {
    if (frameHold_ != nullptr) frameHold_->close();
}

// ---- The session ------------------------------------------------------------------------------------------

void PlayerDebugger::setPassword(std::string_view password, bool debuggingPermitted,
                                 const DebuggerConnectSettings& settings) {
    connectPending_ = true;
    if (ended_ || (hasPassword_ && password == password_)) return;
    password_ = std::string(password);
    hasPassword_ = true;
    if (debuggingPermitted && !connected_) (void)tryConnect(settings);
}

bool PlayerDebugger::tryConnect(const DebuggerConnectSettings& settings) {
    // After the first attempt, only one that may prompt the user goes on; none after the session ended.
    if (connected_ || ended_ || (attempted_ && settings.dontShow)) return false;
    // A worker has no connection of its own to make: until the main isolate's is up it stays armed,
    // and joins that session when it comes (joinLateSession).
    if (!main_ && !agent_.connectedBySocket()) return false;
    attempted_ = true;
    if (agent_.connectedBySocket()) {
        // The main isolate's connection is up: this session shares it.
        connected_ = true;
        return joinSession();
    }
    if (!hasPassword_) return false;
    if (settings.listenForConnection) {
        connectPending_ = false;
        (void)acceptLocal("127.0.0.1", static_cast<uint16_t>(settings.port));
    } else if (connectPending_) {
        connectPending_ = false;
        // One time limit covers the first attempt and its retries.
        const RemoteDebugger::Clock::time_point deadline = RemoteDebugger::connectDeadline();
        if (settings.localhost) {
            (void)connectToHost("localhost", DebuggerConnectSettings::kToolPort, deadline);
        } else if (!settings.machine.empty()) {
            bool up = connectToHost(settings.machine, DebuggerConnectSettings::kToolPort, deadline);
            for (int32_t retry = 0; !up && retry < kHostRetries && RemoteDebugger::Clock::now() < deadline; ++retry) {
                std::this_thread::sleep_for(kDebuggerRetrySleep);
                up = connectToHost(settings.machine, DebuggerConnectSettings::kToolPort, deadline);
            }
        }
    }
    if (!isConnected() && !settings.dontShow) connectToPromptedHosts();
    if (!isConnected()) {
        waitingForTagProcessed_ = false;
        halted_ = false;
        remote_.close();
        connected_ = false;
        return false;
    }
    return joinSession();
}

std::optional<std::string> PlayerDebugger::askForHost(SettingsManager& store) {
    DebuggerConnectSettings settings = DebuggerConnectSettings::read(store);
    std::optional<std::string> answer = host::debuggerHostPrompt()->askForHost();
    if (answer && answer->empty()) answer.reset();
    if (answer) {
        settings.localhost = false;
        settings.machine = *answer;
    }
    settings.write(store);
    return answer;
}

void PlayerDebugger::connectToPromptedHosts() {
    if (hostPrompt_ == nullptr) return;
    // One prompt in the process: while one player's is up, another player's attempt asks nothing.
    static std::atomic<bool> promptUp{false};
    bool wasUp = false;
    if (!promptUp.compare_exchange_strong(wasUp, true)) return;
    // Only the player that put the prompt up takes it down, however its questions end.
    const struct PromptDown {
        ~PromptDown() { promptUp.store(false); }
    } down;
    while (!isConnected()) {
        const std::optional<std::string> host = hostPrompt_();
        if (!host) return;
        // The prompt covered the view: a host that did not connect has it drawn again.
        if (!connectToHost(*host, DebuggerConnectSettings::kToolPort)) viewRefreshPending_ = true;
    }
}

bool PlayerDebugger::joinSession() {
    // A worker introduces itself when the tool debugs isolates concurrently, and takes the options the
    // tool already wrote.
    if (!main_ && agent_.concurrentDebugging()) {
        // Known before the tool hears of it, so that the tool can switch to it at once.
        joinedTool_ = true;
        sendHandshake();
        agent_.applyOptionOverrides(*this);
    }
    // The tool names its focus object again in each session.
    focusObject_ = nullptr;
    // A fresh session stops the player at the next opportunity, so that the tool can set breakpoints
    // (not a worker the tool does not hear: nothing could resume it).
    if (!halted_ && joinedTool()) suspendRequested_ = true;
    // Nor one its scripts asked for while it waited for a session.
    if (!joinedTool()) suspendRequested_ = false;
    return true;
}

bool PlayerDebugger::joinLateSession() {
    if (main_ || !hasPassword_ || connected_ || attempted_ || !agent_.connectedBySocket()) return false;
    return tryConnect({});
}

bool PlayerDebugger::connectToHost(const std::string& host, uint16_t port, RemoteDebugger::Clock::time_point deadline) {
    if (!remote_.start(-1, host, port, deadline)) return false;
    (void)agent_.setActiveIsolate(isolateId_);
    connected_ = true;
    // The worker queues the connection's result (by the deadline at the latest) before anything else.
    for (;;) {
        std::optional<DebuggerSocketEvent> event = events_.waitPop(kDebuggerEventWait);
        if (!event) continue;
        const bool result = event->kind == DebuggerSocketEvent::Kind::kConnectResult;
        handleSocketEvent(*event);
        if (result) break;
    }
    return isConnected();
}

bool PlayerDebugger::acceptLocal(const std::string& host, uint16_t port) {
    connected_ = false;
    // The count-down is up as soon as the port listens, with the full count; its button cancels the wait.
    const std::shared_ptr<host::DebuggerWaitAlert> alert = host::debuggerWaitAlert();
    bool alertUp = false;
    const RemoteDebugger::ListenCountdown countdown{
        kListenSeconds, listenTick_,
        [&](int32_t secondsLeft) {
            alert->show({"Qorvane Nimbra: Waiting for Connection",
                         "The Nimbra application is waiting for the debugger to make a connection. This may take "
                         "upto " +
                             std::to_string(secondsLeft) + " seconds.",
                         "Cancel"});
            alertUp = true;
        },
        [&] { return alertUp && alert->cancelled(); }};
    const RemoteDebugger::ListenResult listened = RemoteDebugger::listenAndAccept(host, port, countdown);
    if (alertUp) alert->dismiss();
    // The user hears why no session came (the port taken, or no tool within the time); a cancelled wait
    // says nothing more.
    switch (listened.failure) {
        case RemoteDebugger::ListenResult::Failure::kCannotListen:
            host::presentAlert({"Qorvane Nimbra: Listening for Port.",
                                "The Nimbra application was unable to listen on the port " +
                                    std::to_string(listened.port) + ". Please use another port.",
                                "Continue"});
            return false;
        case RemoteDebugger::ListenResult::Failure::kNoConnection:
            host::presentAlert({"Qorvane Nimbra", "Unable to connect to the debugger.", "Continue"});
            return false;
        case RemoteDebugger::ListenResult::Failure::kCancelled: return false;
        case RemoteDebugger::ListenResult::Failure::kNone: break;
    }
    if (!remote_.start(listened.descriptor, {}, 0, {})) return false;
    (void)agent_.setActiveIsolate(isolateId_);
    connected_ = true;
    // The adopted socket's successful result is the first event; wait for it as connecting does.
    std::optional<DebuggerSocketEvent> event;
    while (!event) event = events_.waitPop(kDebuggerEventWait);
    handleSocketEvent(*event);
    (void)processSocketEvents();
    return isConnected();
}

bool PlayerDebugger::processSocketEvents() {
    bool handled = false;
    while (std::optional<DebuggerSocketEvent> event = events_.tryPop()) {
        handleSocketEvent(*event);
        handled = true;
    }
    return handled;
}

void PlayerDebugger::handleSocketEvent(DebuggerSocketEvent& event) {
    switch (event.kind) {
        case DebuggerSocketEvent::Kind::kConnectResult:
            if (event.result != 0) {
                disconnect(true);
            } else {
                agent_.setConnectedBySocket(true);
                sendHandshake();
            }
            break;
        case DebuggerSocketEvent::Kind::kClosed:
            agent_.setConnectedBySocket(false);
            disconnect(false);
            break;
        case DebuggerSocketEvent::Kind::kMessage: handleRequest(event.message); break;
    }
}

void PlayerDebugger::sendHandshake() {
    // A new session is shown the menu state afresh.
    menuEnabled_ = 0;
    menuChecked_ = 0;
    writeDebuggerNotice(outgoing_, DebuggerNotice::kVersion, {uint64_t{contentVersion_}, uint64_t{8}});
    if (!main_) writeDebuggerNotice(outgoing_, DebuggerNotice::kIsolateCreated, {uint64_t{isolateId_}});
    writeDebuggerNotice(outgoing_, DebuggerNotice::kParameter, {std::string("movie"), movieUrl_});
    if (hasPassword_) writeDebuggerNotice(outgoing_, DebuggerNotice::kParameter, {std::string("password"), password_});
    // A tool that comes after blocks loaded hears of every registered movie's scripts, then of the
    // breakpoints each movie still holds.
    for (std::size_t i = 0; i < movies_.size(); ++i) {
        if (movies_[i].identity != nullptr && !movies_[i].scripts.empty()) putMovieScripts(i, movies_[i].scripts.size(), movies_[i].scripts);
    }
    for (const DebuggableMovie& movie : movies_) {
        if (movie.identity == nullptr) continue;
        ByteOutputBuffer locations;
        uint64_t count = 0;
        for (const DebuggerLocation& location : breakpoints_) {
            if (!movieHasScript(movie, location.module)) continue;
            putLocation(locations, location);
            ++count;
        }
        writeDebuggerNotice(outgoing_, DebuggerNotice::kBreakpointList, {count, debuggerBytes(locations)});
    }
    writeDebuggerNotice(outgoing_, DebuggerNotice::kAskBreakpoints, {});
    flush();
}

void PlayerDebugger::flush() {
    if (connected_ && joinedTool() && outgoing_.length() > 0) {
        remote_.send(isolateId_, std::span<const uint8_t>(outgoing_.data(), static_cast<std::size_t>(outgoing_.length())));
        sentSomething_ = true;
    }
    outgoing_.reset();
}

void PlayerDebugger::waitAndProcess() {
    if (std::optional<DebuggerSocketEvent> event = events_.waitPop(kDebuggerEventWait)) handleSocketEvent(*event);
    (void)processSocketEvents();
}

void PlayerDebugger::serveUntilResumed() {
    halted_ = true;
    suspendRequested_ = false;
    // Ends with a resuming request or when the connection goes away.
    while (halted_ && isConnected()) waitAndProcess();
    halted_ = false;
    if (connected_) {
        writeDebuggerNotice(outgoing_, DebuggerNotice::kContinued, {});
        flush();
    }
}

bool PlayerDebugger::onFrame() {
    (void)processSocketEvents();
    if (std::exchange(viewRefreshPending_, false) && commandPlayer_ != nullptr) {
        if (FrameStages* stages = commandPlayer_->stages()) stages->invalidateMainView();
    }
    sendMenuState();
    sendFocusProperties();
    const bool waiting = isConnected() && waitingForTagProcessed_;
    // A message other than the confirmation released the frame: it stays held until the tool's next
    // message, or a virtual-time host would play on through the frames skipped meanwhile. A message
    // queued between the drain and the hold releases it at once.
    if (waiting && frameHold_ != nullptr) {
        frameHold_->open();
        if (!events_.empty()) frameHold_->close();
    }
    return waiting;
}

void PlayerDebugger::sendProcessTag() {
    // Lines still waiting in the batch go out at the end of the frame, with the end-of-frame message for
    // the main isolate: only its frames wait for the tool (its confirmations reach the main isolate alone).
    if (!main_) {
        flush();
        return;
    }
    if (!isConnected() || waitingForTagProcessed_ || (!sentSomething_ && outgoing_.length() == 0)) return;
    waitingForTagProcessed_ = true;
    // Opened before the message goes, so that the answer cannot come before it.
    if (frameHold_ != nullptr) frameHold_->open();
    writeDebuggerNotice(outgoing_, DebuggerNotice::kProcessTag, {});
    flush();
    sentSomething_ = false;
}

void PlayerDebugger::disconnect(bool keepArmed) {
    // The connection is the main isolate's: a worker only leaves it.
    if (main_) closeMainConnection();
    joinedTool_ = main_;
    connected_ = false;
    waitingForTagProcessed_ = false;
    releaseFrameHold();
    halted_ = false;
    suspendRequested_ = false;
    // A session that ended for good is not attempted again; one whose connection failed stays armed.
    if (!keepArmed) {
        hasPassword_ = false;
        ended_ = true;
    }
}

void PlayerDebugger::onPlayerExit(bool closeConnection) {
    if (main_) {
        if (isConnected()) writeDebuggerNotice(outgoing_, DebuggerNotice::kExit, {});
    } else {
        if (isConnected()) writeDebuggerNotice(outgoing_, DebuggerNotice::kIsolateExited, {uint64_t{isolateId_}});
        // The tool talks to the main isolate again when the one it talked to goes.
        if (agent_.activeIsolate() == isolateId_) {
            (void)agent_.setActiveIsolate(PlayerDebuggerAgent::kMainIsolate);
            if (isConnected()) {
                writeDebuggerNotice(outgoing_, DebuggerNotice::kActiveIsolate,
                                    {uint64_t{PlayerDebuggerAgent::kMainIsolate}, uint64_t{1}});
            }
        }
        agent_.unregisterIsolate(isolateId_);
    }
    flush();
    if (closeConnection && main_) closeMainConnection();
    waitingForTagProcessed_ = false;
    releaseFrameHold();
    halted_ = false;
    connected_ = false;
}

// ---- Requests ------------------------------------------------------------------------------------------

void PlayerDebugger::resume(int32_t stepMode) {
    stepMode_ = stepMode;
    if (scriptDebugger_ != nullptr) {
        switch (stepMode) {
            case kDebuggerStepInto: scriptDebugger_->beginStepIn(); break;
            case kDebuggerStepOut: scriptDebugger_->beginStepOut(); break;
            case kDebuggerStepOver: scriptDebugger_->beginStepOver(); break;
            default: break;
        }
    }
    halted_ = false;
}

PlayerDebugger::DebuggerLocation PlayerDebugger::readLocation(const std::vector<uint8_t>& body) const {
    const std::vector<DebuggerField> words = readDebuggerRequest(wideLines_ ? "44" : "4", body);
    if (wideLines_) return {static_cast<uint32_t>(debuggerNumber(words[0])), static_cast<uint32_t>(debuggerNumber(words[1]))};
    const auto key = static_cast<uint32_t>(debuggerNumber(words[0]));
    return {key & 0xFFFF, key >> 16};
}

void PlayerDebugger::putLocation(ByteOutputBuffer& out, DebuggerLocation location) const {
    if (wideLines_) {
        out.putU32(location.module);
        out.putU32(location.line);
    } else {
        out.putU32((location.line << 16) | (location.module & 0xFFFF));
    }
}

void PlayerDebugger::handleRequest(const DebuggerFrame& frame) {
    const std::optional<std::string_view> fields = debuggerRequestFields(frame.number);
    if (!fields) return;
    const std::vector<DebuggerField> in = readDebuggerRequest(*fields, frame.body);
    switch (static_cast<DebuggerRequest>(frame.number)) {
        case DebuggerRequest::kZoomIn:
        case DebuggerRequest::kZoomOut:
        case DebuggerRequest::kZoomReset:
        case DebuggerRequest::kShowAll:
        case DebuggerRequest::kSetQuality:
        case DebuggerRequest::kPlayOrStop:
        case DebuggerRequest::kLoop:
        case DebuggerRequest::kRewind:
        case DebuggerRequest::kForward:
        case DebuggerRequest::kBack:
            handleMenuRequest(static_cast<DebuggerRequest>(frame.number));
            return;
        case DebuggerRequest::kExit:
            terminateRequested_ = debuggerNumber(in[0]) != 0;
            disconnect(false);
            return;
        case DebuggerRequest::kContinue:
            breakReason_ = 0;
            resume(kDebuggerStepNone);
            return;
        case DebuggerRequest::kSuspend:
            breakReason_ = kDebuggerBreakOnRequest;
            suspendRequested_ = true;
            return;
        case DebuggerRequest::kStepOver:
        case DebuggerRequest::kStepInto:
        case DebuggerRequest::kStepOut:
        case DebuggerRequest::kStepContinue: {
            if (!halted_) return;
            breakReason_ = 0;
            const auto request = static_cast<DebuggerRequest>(frame.number);
            resume(request == DebuggerRequest::kStepOver   ? kDebuggerStepOver
                   : request == DebuggerRequest::kStepInto ? kDebuggerStepInto
                   : request == DebuggerRequest::kStepOut  ? kDebuggerStepOut
                                                           : stepMode_);
            return;
        }
        case DebuggerRequest::kTagProcessed: waitingForTagProcessed_ = false; return;
        case DebuggerRequest::kSquelch:
            squelch_ = (debuggerNumber(in[0]) & 0xFF) != 0;
            writeDebuggerNotice(outgoing_, DebuggerNotice::kSquelch, {uint64_t{squelch_ ? 1u : 0u}});
            break;
        case DebuggerRequest::kGetVariable:
        case DebuggerRequest::kGetVariableInvokingGetters: {
            // Without its flags word a request lists the value's members (flags 2).
            uint64_t flags = frame.body.size() >= 8 + debuggerText(in[1]).size() + 1 + 4 ? debuggerNumber(in[2]) & 0xFF : 2;
            if (static_cast<DebuggerRequest>(frame.number) == DebuggerRequest::kGetVariableInvokingGetters) flags |= 1;
            ByteOutputBuffer reply;
            if (scriptDebugger_ != nullptr) {
                const auto id = static_cast<vexcore::Atom>(debuggerNumber(in[0]));
                // Id 0 names the current frame, whose locals are found by name; any other id is an object
                // whose members are looked up.
                const int32_t options = (id != 0 ? 1 : 0) | static_cast<int32_t>(flags & 2);
                scriptDebugger_->getMember(reply, id, debuggerText(in[1]), options);
            }
            writeDebuggerNotice(outgoing_, DebuggerNotice::kVariable, {debuggerBytes(reply)});
            break;
        }
        case DebuggerRequest::kGetFrame: {
            ByteOutputBuffer reply;
            if (scriptDebugger_ != nullptr) {
                scriptDebugger_->frameVariables(reply, static_cast<int32_t>(debuggerNumber(in[0])));
            } else {
                reply.putU32(0xFFFFFFFFu);
            }
            writeDebuggerNotice(outgoing_, DebuggerNotice::kFrame, {debuggerBytes(reply)});
            break;
        }
        case DebuggerRequest::kGetOption: sendOption(debuggerText(in[0])); break;
        case DebuggerRequest::kSetOption:
            // Isolates that join later get the option too.
            agent_.storeOptionOverride(debuggerText(in[0]), debuggerText(in[1]));
            applyOption(debuggerText(in[0]), debuggerText(in[1]));
            sendOption(debuggerText(in[0]));
            break;
        case DebuggerRequest::kSetBreakpoint: {
            const DebuggerLocation location = readLocation(frame.body);
            const bool set = scriptDebugger_ != nullptr &&
                             scriptDebugger_->setBreakpoint(static_cast<int32_t>(location.module),
                                                            static_cast<int32_t>(location.line), true);
            if (set) {
                breakpoints_.insert(location);
                ByteOutputBuffer at;
                putLocation(at, location);
                writeDebuggerNotice(outgoing_, DebuggerNotice::kBreakpointList, {uint64_t{1}, debuggerBytes(at)});
            } else if (notifyOnFailure_) {
                // A refusal is told only when the tool asked to hear of them.
                writeDebuggerNotice(outgoing_, DebuggerNotice::kBreakpointList, {uint64_t{0}});
            }
            break;
        }
        case DebuggerRequest::kClearBreakpoint: {
            const DebuggerLocation location = readLocation(frame.body);
            if (scriptDebugger_ != nullptr) {
                (void)scriptDebugger_->setBreakpoint(static_cast<int32_t>(location.module),
                                                     static_cast<int32_t>(location.line), false);
            }
            breakpoints_.erase(location);
            return;
        }
        case DebuggerRequest::kClearAllBreakpoints:
            for (const DebuggerLocation& location : breakpoints_) {
                if (scriptDebugger_ != nullptr) {
                    (void)scriptDebugger_->setBreakpoint(static_cast<int32_t>(location.module),
                                                         static_cast<int32_t>(location.line), false);
                }
            }
            breakpoints_.clear();
            return;
        case DebuggerRequest::kGetMovieBytes: writeDebuggerNotice(outgoing_, DebuggerNotice::kMovieBytes, {}); break;
        case DebuggerRequest::kGetDebugInfoBytes: writeDebuggerNotice(outgoing_, DebuggerNotice::kDebugInfoBytes, {}); break;
        case DebuggerRequest::kGetBreakReason:
            writeDebuggerNotice(outgoing_, DebuggerNotice::kBreakReason,
                                {uint64_t(breakReason_), uint64_t{0xFFFF}, uint64_t{0xFFFFFFFFu}, uint64_t{0xFFFFFFFFu},
                                 uint64_t{0xFFFFFFFFu}});
            break;
        case DebuggerRequest::kGetActions:
        case DebuggerRequest::kSetActions:
            // This player has no legacy action bytecode to show.
            writeDebuggerNotice(outgoing_, DebuggerNotice::kActions, {in[0]});
            break;
        case DebuggerRequest::kSetFocus: setFocusObject(debuggerNumber(in[0])); break;
        case DebuggerRequest::kSetProperty:
            setFocusProperty(static_cast<uint32_t>(debuggerNumber(in[1])), debuggerText(in[3]), debuggerText(in[2]));
            break;
        case DebuggerRequest::kGetMovieInformation: sendMovieInformation(static_cast<uint32_t>(debuggerNumber(in[0]))); break;
        case DebuggerRequest::kSetVariable:
        case DebuggerRequest::kSetWatchShort:
        case DebuggerRequest::kClearWatchShort:
        case DebuggerRequest::kCallFunction:
        case DebuggerRequest::kSetWatch:
        case DebuggerRequest::kClearWatch:
        case DebuggerRequest::kPassAllExceptions:
        case DebuggerRequest::kBinaryOperation:
            handleScriptRequest(static_cast<DebuggerRequest>(frame.number), in);
            break;
        case DebuggerRequest::kGetConstantPool: writeDebuggerNotice(outgoing_, DebuggerNotice::kConstantPool, {in[0]}); break;
        case DebuggerRequest::kGetFunctionNames: writeDebuggerNotice(outgoing_, DebuggerNotice::kFunctionNames, {in[0]}); break;
        case DebuggerRequest::kListIsolates: {
            ByteOutputBuffer ids;
            for (const uint32_t id : agent_.isolateIds()) ids.putU32(id);
            writeDebuggerNotice(outgoing_, DebuggerNotice::kIsolateList, {debuggerBytes(ids)});
            break;
        }
        case DebuggerRequest::kSetActiveIsolate:
            // The switch was made as the message arrived: a known isolate answers for itself, an unknown
            // id is answered by the isolate that stayed active.
            writeDebuggerNotice(outgoing_, DebuggerNotice::kActiveIsolate,
                                {in[0], uint64_t{agent_.activeIsolate() == isolateId_ ? 1u : 0u}});
            break;
        default: return;
    }
    flush();
}

// ---- Options ----------------------------------------------------------------------------------------------

bool* PlayerDebugger::booleanOption(std::string_view name) {
    if (name == "break_on_fault") return &breakOnFault_;
    if (name == "enumerate_override") return &enumerateOverride_;
    if (name == "lmv_load_messages") return &lmvLoadMessages_;
    if (name == "notify_on_failure") return &notifyOnFailure_;
    if (name == "invoke_setters") return &invokeSetters_;
    if (name == "console_errors") return &consoleErrors_;
    if (name == "wide_line_debugger") return &wideLines_;
    return nullptr;
}

void PlayerDebugger::sendOption(const std::string& name) {
    std::string value = "undefined";
    if (const bool* flag = booleanOption(name)) {
        value = *flag ? "true" : "false";
    } else if (name == "getter_timeout" || name == "setter_timeout") {
        const int32_t limit = scriptDebugger_ == nullptr         ? 0
                              : name == "getter_timeout" ? scriptDebugger_->getterTimeout()
                                                         : scriptDebugger_->setterTimeout();
        value = std::to_string(limit);
    } else if (name == "can_call_functions" || name == "can_set_watchpoints" || name == "can_break_on_all_exceptions" ||
               name == "wide_line_player" || name == "concurrent_player") {
        value = "true";
    } else if (name == "can_terminate") {
        // The exit request's terminate flag ends the application of a player with a script VM.
        value = core_ != nullptr ? "true" : "false";
    } else if (name == "concurrent_debugger") {
        value = agent_.concurrentDebugging() ? "true" : "false";
    } else if (name == "script_timeout") {
        value = core_ != nullptr && core_->owner().player() != nullptr ? std::to_string(core_->owner().player()->scriptTimeout()) : "0";
    } else if (name == "disable_script_stuck" || name == "disable_script_stuck_dialog") {
        // Nothing here turns the handling of a stuck script off, and there is no dialog to suppress.
        value = "false";
    } else if (name == "verbose" && core_ != nullptr) {
        value = core_->verboseFlags() != 0 ? "true" : "false";
    } else if (name == "trace" && scriptDebugger_ != nullptr) {
        // The level written as "astrace".
        value = std::to_string(scriptDebugger_->consoleTraceLevel());
    }
    writeDebuggerNotice(outgoing_, DebuggerNotice::kOption, {name, value});
}

void PlayerDebugger::applyOption(const std::string& name, const std::string& value) {
    if (bool* flag = booleanOption(name)) {
        *flag = truthOfDebuggerOption(value);
    } else if (name == "concurrent_debugger") {
        agent_.setConcurrentDebugging(truthOfDebuggerOption(value));
    } else if (name == "script_timeout") {
        if (core_ != nullptr && core_->owner().player() != nullptr) {
            core_->owner().player()->setScriptTimeoutUncapped(static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
        }
    } else if (name == "verbose") {
        if (core_ != nullptr) core_->setVerboseFlags(truthOfDebuggerOption(value) ? vexcore::VmCore::kVerboseAll : 0);
    } else if (name == "astrace") {
        if (scriptDebugger_ != nullptr) scriptDebugger_->setConsoleTraceLevel(static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
    } else if (scriptDebugger_ != nullptr && (name == "getter_timeout" || name == "setter_timeout")) {
        const auto limit = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        if (name == "getter_timeout") {
            scriptDebugger_->setGetterTimeout(limit);
        } else {
            scriptDebugger_->setSetterTimeout(limit);
        }
    }
}

// ---- What the script debugger sends ----------------------------------------------------------------------

void PlayerDebugger::sendMessage(Message kind, std::string_view text, const ByteOutputBuffer& records) {
    if (kind != Message::kException || !isConnected()) return;
    // The thrown value follows its presence byte: the caught flag and the value's record.
    std::string value = records.length() > 0 ? "\x01" + debuggerBytes(records) : std::string(1, '\0');
    writeDebuggerNotice(outgoing_, DebuggerNotice::kException, {uint64_t{0}, std::string(text), std::move(value)});
    flush();
    applyFaultRule(true);
}

void PlayerDebugger::sendTrace(std::string_view text) {
    if (!isConnected()) return;
    // Lines wait for the next batch (at the latest the end of the frame) rather than going one by one.
    writeDebuggerNotice(outgoing_, DebuggerNotice::kTrace, {std::string(text)});
}

void PlayerDebugger::sendConsoleError(std::string_view text) {
    if (!consoleErrors_ || !isConnected()) return;
    // The line goes without its line end.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    writeDebuggerNotice(outgoing_, DebuggerNotice::kConsoleError, {std::string(text)});
    applyFaultRule(true);
}

void PlayerDebugger::reportScriptStuck() {
    if (!isConnected()) return;
    writeDebuggerNotice(outgoing_, DebuggerNotice::kScriptStuck, {});
    flush();
    // The timeout error that follows is where the stop comes (it is reported as an exception).
    applyFaultRule(false);
}

void PlayerDebugger::applyFaultRule(bool countsAsFault) {
    if (!breakOnFault_ || evaluating_) return;
    breakReason_ = kDebuggerBreakOnFault;
    suspendRequested_ = true;
    // The script debugger stops only a connected session that is not halted already.
    if (countsAsFault && scriptDebugger_ != nullptr) scriptDebugger_->enterDebugger();
}

void PlayerDebugger::sendStack(int32_t frameCount, const ByteOutputBuffer& frames) {
    if (!isConnected()) return;
    // Each frame record: the function's name, its file, its line and the narrow location key (which
    // follows from the other two).
    struct StackFrame {
        std::string name;
        DebuggerLocation location;
    };
    std::vector<StackFrame> stack;
    std::span<const uint8_t> rest(frames.data(), static_cast<std::size_t>(frames.length()));
    for (int32_t i = 0; i < frameCount && !rest.empty(); ++i) {
        const std::vector<DebuggerField> record = readDebuggerRequest("s444", rest);
        const std::string& name = debuggerText(record[0]);
        stack.push_back({name, {static_cast<uint32_t>(debuggerNumber(record[1])), static_cast<uint32_t>(debuggerNumber(record[2]))}});
        rest = rest.subspan(std::min(rest.size(), name.size() + 1 + 12));
    }
    const DebuggerLocation innermost = stack.empty() ? DebuggerLocation{0, 0} : stack.front().location;
    // A stop of script code that nothing else explains counts as a breakpoint's.
    if (breakReason_ == 0) breakReason_ = kDebuggerBreakOnBreakpoint;
    // VM code breaks report frame id 1 and no stack text.
    ByteOutputBuffer breakBody;
    putLocation(breakBody, innermost);
    breakBody.putU64(1);
    breakBody.putCString("");
    writeDebuggerNotice(outgoing_, DebuggerNotice::kBreak, {debuggerBytes(breakBody)});
    ByteOutputBuffer stackBody;
    putLocation(stackBody, innermost);
    stackBody.putU32(static_cast<uint32_t>(stack.size()));
    for (const StackFrame& frame : stack) {
        putLocation(stackBody, frame.location);
        stackBody.putU64(1);
        stackBody.putCString(frame.name.c_str());
    }
    writeDebuggerNotice(outgoing_, DebuggerNotice::kBreakStack, {debuggerBytes(stackBody)});
    flush();
}

void PlayerDebugger::announceSources(const ByteOutputBuffer& sources) {
    std::vector<std::pair<uint32_t, std::string>> scripts;
    std::span<const uint8_t> rest(sources.data(), static_cast<std::size_t>(sources.length()));
    while (!rest.empty()) {
        const std::vector<DebuggerField> record = readDebuggerRequest("4ss", rest);
        rest = rest.subspan(std::min(rest.size(), 4 + debuggerText(record[1]).size() + 1 + debuggerText(record[2]).size() + 1));
        scripts.emplace_back(static_cast<uint32_t>(debuggerNumber(record[0])), debuggerText(record[1]));
    }
    // The scripts are the announcing movie's, kept while no session is up so that the handshake of a
    // later one can tell them; the count is the movie's scripts in all.
    std::size_t total = scripts.size();
    if (announcingMovie_ < movies_.size()) {
        DebuggableMovie& movie = movies_[announcingMovie_];
        movie.scripts.insert(movie.scripts.end(), scripts.begin(), scripts.end());
        total = movie.scripts.size();
    }
    // New scripts stop the player before their code runs, so that the tool can set breakpoints in them:
    // with a session up, or for a new movie before any connection was tried (the session that comes
    // then stops there anyway).
    if (isConnected() || (announcingNewMovie_ && !attempted_)) {
        breakReason_ = kDebuggerBreakOnScriptLoaded;
        suspendRequested_ = true;
    }
    if (!isConnected()) return;
    putMovieScripts(announcingMovie_, total, scripts);
    writeDebuggerNotice(outgoing_, DebuggerNotice::kAskBreakpoints, {});
    flush();
}

void PlayerDebugger::putMovieScripts(std::size_t index, std::size_t total,
                                     const std::vector<std::pair<uint32_t, std::string>>& scripts) {
    writeDebuggerNotice(outgoing_, DebuggerNotice::kScriptCount, {uint64_t{total}, uint64_t{index}});
    for (const auto& [id, name] : scripts) {
        writeDebuggerNotice(outgoing_, DebuggerNotice::kScript, {uint64_t{id}, uint64_t{0}, name, std::string(), uint64_t{index}});
    }
}

vexcore::Atom PlayerDebugger::convertTypedValue(std::string_view text, std::string_view type) {
    if (core_ == nullptr) return vexcore::kUndefinedAtom;
    switch (debuggerValueType(type)) {
        case DebuggerValueType::kString: return vexcore::stringAtom(core_->newStringUTF8(std::string(text).c_str()));
        case DebuggerValueType::kNumber: return core_->doubleToAtom(parseDebuggerNumber(text));
        case DebuggerValueType::kBoolean: return parseDebuggerBoolean(text) ? vexcore::kTrueAtom : vexcore::kFalseAtom;
        case DebuggerValueType::kNull: return vexcore::kNullObjectAtom;
        case DebuggerValueType::kUndefined: break;
    }
    return vexcore::kUndefinedAtom;
}

}  // namespace lumio
