#include "player/vm/PlayerVmCore.h"

#include "player/core/CorePlayer.h"
#include "player/core/PlatformMenu.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/fonts/RegisteredFonts.h"
#include "player/core/ExternalCallbacks.h"
#include "player/vm/PinnedObjects.h"
#include "net/security/NetContext.h"
#include "api/net/PolicyFileLoader.h"
#include "api/net/SendOnlyStreams.h"
#include "render/bitmap/BitmapCache.h"

#include <string_view>
#include <utility>

#include "platform/os/ThreadPrimitives.h"
#include "player/vm/FrameConstruction.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/debugger/DebugAgent.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/vm/PlayerErrorMessages.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerWorkerGroup.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/display/VEX1MovieObject.h"
#include "platform/host/DeviceProfile.h"
#include "vm/aot/AotBlock.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StackAddress.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/sampler/Sampler.h"

namespace lumio {

namespace {

static_assert(PlayerVmCore::kStackRecoveryFailed != vexcore::VmCore::kScriptTimeout &&
                  PlayerVmCore::kStackRecoveryFailed != vexcore::VmCore::kWorkerTermination &&
                  PlayerVmCore::kStackRecoveryFailed != vexcore::VmCore::kSafepointPoll,
              "the player's own interrupt reason is distinct from the VM's");

// The message locale the platform layer answers.
constexpr std::string_view kPlatformMessageLocale = "en";

constexpr int32_t kStackOverflowId = vexcore::errorNumber(vexcore::ErrorId::StackOverflow);
constexpr int32_t kScriptTimeoutId = vexcore::errorNumber(vexcore::ErrorId::ScriptTimeout);
constexpr int32_t kScriptTerminatedId = vexcore::errorNumber(vexcore::ErrorId::ScriptTerminated);

// The glue a block loads with: its compiled code's when it has compiled code.
const vexcore::NativeBlockGlue* glueOf(const vexcore::NativeBlockGlue* glue, const vexcore::aot::CompiledBlock* code) {
    return code != nullptr ? &code->glue : glue;
}

}  // namespace

// ---- Start-up ---------------------------------------------------------------------------------------

PlayerVmCore::StartResult PlayerVmCore::create(PlayerVmOwner& owner, pelgc::GC* gc, const EngineBlocks& blocks,
                                               const Options& options) {
    std::unique_ptr<PlayerVmCore> core(new PlayerVmCore(owner, gc, options));
    StartResult result;
    const bool started = vexcore::catchScriptException(
        *core, [&] { core->start(blocks); },
        [&](vexcore::ScriptException* exception) {
            // Describing the error may fail in its turn; the bare failure is still reported.
            result.error = "start-up failed";
            (void)vexcore::catchScriptException(
                *core,
                [&] {
                    const vexcore::StringUtf8Buffer text(core->atomToString(exception->value()));
                    result.error.assign(text.data(), static_cast<std::size_t>(text.length()));
                },
                [](vexcore::ScriptException*) {});
        });
    if (started) result.core = std::move(core);
    return result;
}

PlayerVmCore::PlayerVmCore(PlayerVmOwner& owner, pelgc::GC* gc, const Options& options)
    : VmEngineCore(gc, 0),
      owner_(owner),
      debuggingEnabled_(options.debuggingEnabled),
      worker_(options.worker),
      console_(owner),
      timeout_(*this, owner),
      interpretMovieBlocks_(options.interpretMovieBlocks),
      frameConstruction_(std::make_unique<FrameConstruction>(gc)) {
    // The constant strings exist before any block loads, and never change afterwards.
    constantStrings_.intern(*this);
    initDefaultCompatibilityFlags();
    setConsoleStream(&console_);
    setStackBaseFromThread();
    if (debuggingEnabled_ && !worker_) debuggerAgent_ = std::make_unique<PlayerDebuggerAgent>();
    if (options.sampler) {
        attachSampler(std::make_unique<vexcore::Sampler>(*this));
        setSampler(sampler_.get());
    }
    if (CorePlayer* player = owner.player()) {
        applyInitialSettings(player->globals());
        policyFiles_ = std::make_unique<PolicyFileLoader>(*player, securityContexts_.table(), *this);
        securityContexts_.setPolicyFileManager(&policyFiles_->manager());
        securityContexts_.setPlayer(player);
        securityContexts_.setNetworkingMode(host::launchNetworkingMode());
    }
}

void PlayerVmCore::applyInitialSettings(ProcessGlobals& globals) {
    const platform::CTGlobals::VmCoreInitialSettings& start = globals.vmCoreInitialSettings();
    setVerboseFlags(start.verboseFlags);
    setVerboseOnlyRules(globals.settings().verboseRules);
    blockLoader().bindingsCache().setCapacity(start.bindingsCacheSize);
    blockLoader().metadataCache().setCapacity(start.metadataCacheSize);
    settings.executionMode = static_cast<uint8_t>(start.compilationMode);
}

void PlayerVmCore::processPolicyFiles() {
    if (policyFiles_ != nullptr) policyFiles_->manager().process();
}

NetContext* PlayerVmCore::netContext() {
    CorePlayer* player = owner_.player();
    if (netContext_ == nullptr && player != nullptr) {
        netContext_ = std::make_unique<NetContext>(securityContexts_.table().host(), &securityContext(),
                                                   player->mediaComponents());
    }
    return netContext_.get();
}

PinnedObjects& PlayerVmCore::pinnedObjects() {
    if (pinnedObjects_ == nullptr) pinnedObjects_ = std::make_unique<PinnedObjects>(gc());
    return *pinnedObjects_;
}

void PlayerVmCore::addShutdownAction(vexcore::Toplevel& toplevel, vexcore::ScriptObject* action) {
    pinnedObjects().pin(action);
    shutdownActions_.emplace_back(&toplevel, action);
}

void PlayerVmCore::runShutdownActions() {
    // Each action runs however the ones before it ended.
    for (const auto& shutdownAction : std::exchange(shutdownActions_, {})) {
        vexcore::Toplevel* toplevel = shutdownAction.first;
        vexcore::ScriptObject* action = shutdownAction.second;
        (void)vexcore::catchScriptException(
            *this, [&] { (void)toplevel->callFunctionAtom(vexcore::objectAtom(action), vexcore::kUndefinedAtom, 0, nullptr); },
            [](vexcore::ScriptException*) {});
        pinnedObjects().unpin(action);
    }
}

SendOnlyStreams& PlayerVmCore::sendOnlyStreams(CorePlayer& player) {
    if (sendOnlyStreams_ == nullptr) sendOnlyStreams_ = std::make_unique<SendOnlyStreams>(player.globals().asyncManager());
    return *sendOnlyStreams_;
}

const std::shared_ptr<BitmapCache>& PlayerVmCore::bitmapCache() {
    if (bitmapCache_ == nullptr) bitmapCache_ = std::make_shared<BitmapCache>();
    return bitmapCache_;
}

ExternalCallbacks& PlayerVmCore::externalCallbacks() {
    if (CorePlayer* player = owner().player()) return player->externalCallbacks();
    if (externalCallbacks_ == nullptr) externalCallbacks_ = std::make_unique<ExternalCallbacks>();
    return *externalCallbacks_;
}

RegisteredFonts& PlayerVmCore::registeredFonts() {
    if (registeredFonts_ == nullptr) registeredFonts_ = std::make_unique<RegisteredFonts>();
    return *registeredFonts_;
}

PlayerVmCore::~PlayerVmCore() {
    // Platform menu objects that outlive the core let their script peers go while the core still
    // lives: nothing unpins on a destroyed core or points at a peer gone with it later.
    for (PlatformMenuPeer* peer : std::exchange(keptMenuPeers_, {})) peer->set(nullptr);
    // Console lines written from here on no longer reach a debugging tool, whose agent goes with the core.
    console_.setLineCopy(nullptr);
    netContext_.reset();
    securityContexts_.setPolicyFileManager(nullptr);
    policyFiles_.reset();
    // The background workers stop and end before anything of the core goes.
    workerGroup_.reset();
    // Whatever keeps a weak reference to the token learns first that the core goes.
    if (liveToken_ != nullptr) gc()->free(liveToken_);
    liveToken_ = nullptr;
    // The watchdog reads the timeout fields and the core: it ends before any of them goes.
    timeout_.stopWatchdog();
    // The base core keeps no pointer to the sampler that goes with the members.
    if (sampler() == sampler_.get()) setSampler(nullptr);
    setConsoleStream(nullptr);
}

void PlayerVmCore::start(const EngineBlocks& blocks) {
    // The builtin block, bound to its compiled code, and the engine's toplevel with its code context.
    initBuiltinPool(*glueOf(blocks.builtin, blocks.builtinCode));
    if (blocks.builtinCode != nullptr) vexcore::aot::bindCompiledMethods(builtinPool(), *blocks.builtinCode);
    vexcore::Toplevel* toplevel =
        initBuiltinClasses([this](vexcore::DomainEnv* domainEnv, const vexcore::CompatibilityFlags* flags) {
            return std::make_unique<PlayerCodeContext>(*gc(), domainEnv, flags, owner_.apiVersion(), nullptr,
                                                       &securityContext());
        });
    engineToplevel()->setCodeContext(engineCodeContext());

    // The API block, then its classes by qualified name.
    vexcore::ScriptEnv* api =
        prepareBlock(nullptr, 0, toplevel, nullptr, engineCodeContext(), glueOf(blocks.api, blocks.apiCode));
    if (blocks.apiCode != nullptr) vexcore::aot::bindCompiledMethods(api->blockEnv()->pool(), *blocks.apiCode);
    api->initGlobal();
    apiPool_ = api->blockEnv()->pool();
    engineToplevel()->apiClasses().resolve(*toplevel, api->blockEnv());

    // Only a main player's core watches its scripts' time.
    if (isMainPlayerCore()) (void)timeout_.startWatchdog(owner_.threadList());
    liveToken_ = gc()->alloc(1);
    // A core that is no worker's starts a worker group, whose primordial worker it is.
    if (!worker_) workerGroup_ = std::make_unique<PlayerWorkerGroup>(*this, owner_, blocks, interpretMovieBlocks_);
}

bool PlayerVmCore::isMainPlayerCore() const { return !worker_ && owner_.isMainPlayer(); }

PlayerToplevel* PlayerVmCore::engineToplevel() const { return static_cast<PlayerToplevel*>(builtinToplevel()); }

PlayerToplevel& PlayerVmCore::runningToplevel() {
    // Every toplevel of this core is a PlayerToplevel.
    vexcore::InterpreterToplevel* running = VmCore::callStack().innermostToplevel();
    return running != nullptr ? static_cast<PlayerToplevel&>(*running) : *engineToplevel();
}

PlayerCodeContext* PlayerVmCore::engineCodeContext() const {
    // Every code context of this core is made by start's factory.
    return static_cast<PlayerCodeContext*>(builtinCodeContext());
}

vexcore::Toplevel* PlayerVmCore::createToplevel(vexcore::BlockEnv* blockEnv) { return PlayerToplevel::create(blockEnv); }

// ---- Running script ---------------------------------------------------------------------------------

vexcore::ScriptException* PlayerVmCore::runScriptEntry(const std::function<void()>& region) {
    // After System.exit no script runs while the player closes: the entry ends as a terminated script
    // does, so that its caller treats what the script would have made as not made.
    if (endedForExit_) return exitTermination();
    // A script that recovered from an overflow and returned normally leaves the limit lowered; the
    // engine's next outermost entry starts afresh.
    if (entryDepth_ == 0) overflow_.reset();
    const ScriptTimeoutDisarm clock(&timeout_, owner_.scriptTimeLimitMillis());
    struct DepthScope {
        int32_t& depth;
        explicit DepthScope(int32_t& counter) : depth(++counter) {}
        ~DepthScope() { --depth; }
    } const depth(entryDepth_);
    vexcore::ScriptException* ended = nullptr;
    (void)vexcore::catchScriptException(
        *this, region, [&](vexcore::ScriptException* exception) { ended = exception; }, vexcore::TryFrame::kEngineEntry);
    return ended;
}

vexcore::ScriptException* PlayerVmCore::runBlock(std::span<const uint8_t> bytes,
                                                 const vexcore::aot::CompiledBlock* compiled,
                                                 vexcore::ScriptObject** global) {
    return runScriptEntry([&] {
        vexcore::ScriptEnv* entry = prepareBlock(bytes.data(), bytes.size(), engineToplevel(), nullptr,
                                                 engineCodeContext(), compiled != nullptr ? &compiled->glue : nullptr);
        if (compiled != nullptr) vexcore::aot::bindCompiledMethods(entry->blockEnv()->pool(), *compiled);
        if (scriptDebugger_ != nullptr) scriptDebugger_->onBlockLoaded(entry->blockEnv()->pool(), nullptr, nullptr);
        vexcore::ScriptObject* object = entry->initGlobal();
        if (global != nullptr) *global = object;
    });
}

// ---- Sampling -------------------------------------------------------------------------------------------

void PlayerVmCore::attachSampler(std::unique_ptr<vexcore::Sampler> sampler) {
    hostFrameNames_ = sampler != nullptr ? std::make_unique<vexcore::HostFrameNames>(*sampler) : nullptr;
    sampler_ = std::move(sampler);
}

// ---- Script debugger ----------------------------------------------------------------------------------

PlayerScriptDebugger* PlayerVmCore::attachDebugAgent(DebugAgent& agent, int32_t traceLevel) {
    if (!debuggingEnabled_) return nullptr;
    scriptDebugger_ = std::make_unique<PlayerScriptDebugger>(*this, agent, traceLevel);
    (void)scriptDebugger_->setClientAttached(agent.isConnected());
    return scriptDebugger_.get();
}

// ---- Script timeout and stack overflow ----------------------------------------------------------------

void PlayerVmCore::interrupt(vexcore::InterpreterToplevel* /*toplevel*/, int32_t reason) {
    timeout_.disarm();
    if (reason == kWorkerTermination) terminateScript();
    // A script that kept catching stack overflows without unwinding ends now. Making an error object
    // would run script code on a stack that is nearly spent: the message alone is thrown.
    if (reason == kStackRecoveryFailed) throwUncatchable(vexcore::stringAtom(formatPlayerMessage(kStackOverflowId, {})));
    // A script that timed out before and still has not returned is ended.
    if (timeout_.markRaised()) throwUncatchable(makeApiError(ApiClass::ScriptTimeoutError, kScriptTerminatedId));
    // The first time out: a catchable error, and one more period to return in. A debugging tool hears
    // that the script is stuck.
    if (remoteDebugger_ != nullptr) remoteDebugger_->reportScriptStuck();
    timeout_.rearm(owner_.scriptTimeLimitMillis());
    throwAtom(makeApiError(ApiClass::ScriptTimeoutError, kScriptTimeoutId));
}

void PlayerVmCore::terminateScript() {
    scriptTerminated_ = true;
    const vexcore::Atom error = makeApiError(ApiClass::ScriptTimeoutError, kScriptTerminatedId);
    // After System.exit the request stays, made once the error is (its constructor is script): whatever
    // script the caught termination returns to ends at its next check too.
    if (endedForExit_) requestInterrupt(kWorkerTermination);
    throwUncatchable(error);
}

vexcore::ScriptException* PlayerVmCore::exitTermination() {
    // The message alone: making the error object would run script.
    vexcore::ScriptException* ended = vexcore::ScriptException::create(
        *this, vexcore::stringAtom(formatPlayerMessage(kScriptTerminatedId, {})), nullptr);
    ended->setFlag(vexcore::ScriptException::kUncatchable);
    return ended;
}

void PlayerVmCore::terminateScriptsForExit() {
    endedForExit_ = true;
    terminateScript();
}

void PlayerVmCore::stackOverflow(vexcore::InterpreterToplevel* /*toplevel*/) {
    const StackOverflowRecovery::Outcome outcome = overflow_.beginOverflow();
    // No room or no class to make the error with: the message alone ends the script.
    if (outcome == StackOverflowRecovery::Outcome::kUnrecoverable) {
        throwUncatchable(vexcore::stringAtom(formatPlayerMessage(kStackOverflowId, {})));
    }
    if (!apiClasses().isResolved()) {
        overflow_.endOverflow();
        throwUncatchable(vexcore::stringAtom(formatPlayerMessage(kStackOverflowId, {})));
    }
    const vexcore::Atom error = makeApiError(ApiClass::StackOverflowError, kStackOverflowId);
    overflow_.endOverflow();
    vexcore::ScriptException* exception = vexcore::ScriptException::create(*this, error, throwHooks().stackTraceFor(error));
    if (outcome == StackOverflowRecovery::Outcome::kUncatchable) exception->setFlag(vexcore::ScriptException::kUncatchable);
    throwException(exception);
}

void PlayerVmCore::checkStackRecovery(int32_t catchKind) {
    if (!overflow_.caught(catchKind, vexcore::stackAddress())) requestInterrupt(kStackRecoveryFailed);
}

void PlayerVmCore::setStackBaseFromThread() {
    if (const uintptr_t bottom = platform::stackBottom(); bottom != 0) overflow_.setStackBase(bottom);
}

vexcore::Atom PlayerVmCore::makeApiError(ApiClass errorClass, int32_t id) {
    vexcore::ClassClosure* type = apiClasses().isResolved() ? apiClasses().get(errorClass) : nullptr;
    if (type == nullptr) return vexcore::kNullObjectAtom;
    vexcore::Atom arguments[] = {type->toAtom(), vexcore::stringAtom(formatPlayerMessage(id, {})), intToAtom(id)};
    return type->construct(2, arguments);
}

void PlayerVmCore::throwUncatchable(vexcore::Atom value) {
    vexcore::ScriptException* exception = vexcore::ScriptException::create(*this, value, throwHooks().stackTraceFor(value));
    exception->setFlag(vexcore::ScriptException::kUncatchable);
    throwException(exception);
}

// ---- Error messages -----------------------------------------------------------------------------------

vexcore::String* PlayerVmCore::getErrorMessage(int32_t id) {
    return PlayerErrorMessages::message(this, id, hasDebuggerObject(), localeIndex());
}

int32_t PlayerVmCore::localeIndex() {
    if (localeIndex_ >= 0) return localeIndex_;
    localeIndex_ = 0;
    const int32_t index = PlayerErrorMessages::localeIndexOf(kPlatformMessageLocale);
    if (index >= 0) localeIndex_ = index;
    return localeIndex_;
}

vexcore::String* PlayerVmCore::formatPlayerMessage(int32_t id, std::span<const vexcore::String* const> arguments) {
    vexcore::String* message = getErrorMessage(id);
    if (message == nullptr) return constant(vexcore::CoreString::kEmpty);
    // Without a debugger object the message is the number alone, with no placeholders.
    if (!hasDebuggerObject()) return message;
    return PlayerErrorMessages::fill(this, message, arguments);
}

void PlayerVmCore::throwFormattedError(vexcore::ClassClosure& errorClass, int32_t id,
                                       std::span<const vexcore::String* const> arguments) {
    vexcore::Atom constructArguments[] = {errorClass.toAtom(), vexcore::stringAtom(formatPlayerMessage(id, arguments)),
                                          intToAtom(id)};
    throwAtom(errorClass.construct(2, constructArguments));
}

// ---- Versions -----------------------------------------------------------------------------------------

int32_t PlayerVmCore::defaultApiVersion() { return owner_.apiVersion(); }

const vexcore::CompatibilityFlags* PlayerVmCore::createCompatibilityFlags(int32_t level) {
    return &PlayerCompatibilityFlags::forVersion(level);
}

}  // namespace lumio
