/*
 * Carries a player from registration with the process and the heap to teardown, and holds its
 * content, VM, legacy runtime and platform objects in between. Construction and close do their
 * main work inside a PlayerEntry. close acts once, guarded by closing_; the destructor calls it if
 * that has not happened yet, then releases what is left in a fixed order. setContent puts an empty
 * content in place of null, which lets the accessors use content_ without a check.
 */
#include "player/core/CorePlayer.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/os/Clocks.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CapabilityTable.h"
#include "player/core/DoActionsManager.h"
#include "player/core/FrameContent.h"
#include "player/core/PlayerClient.h"
#include "player/core/PlayerEntry.h"
#include "player/core/PlayerInstanceList.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/SettingsManager.h"

namespace lumio {

// A player made without a master becomes its own master, so masterPlayer_ starts out non-null.
CorePlayer::CorePlayer(ProcessGlobals& globals, pelgc::GC& gc, CorePlayer* master)
    : GCRoot(&gc),
      globals_(globals),
      gc_(gc),
      masterPlayer_(master != nullptr ? master : this),
      content_(std::make_unique<EmptyFrameContent>()) {
    // The first player of the process reads the runtime configuration.
    globals_.addRef();
    // Balanced in operator delete, not in the destructor, so the heap hears of the release only
    // after the memory has been handed back.
    if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->playerInstanceCreated();
    PlayerEntry entry(this);
    entry.run([&] {
        if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->addOOMListener(this);
        creationTime_ = getTime();
        // The list cannot refuse a live player: a failed growth is an allocation failure.
        if (!PlayerInstanceList::add(*this)) pelgc::GCHeap::abortOutOfMemory();
        listed_ = true;
        limitFramerate = globals_.settings().limitFramerate;
        globals_.updateTimerMode();
    });
}

void CorePlayer::addStageOverlay(StageOverlay* overlay) {
    // Adding an overlay twice has no effect, so one removal is enough and the changed flag is
    // raised only when the list really changes.
    if (std::find(stageOverlays_.begin(), stageOverlays_.end(), overlay) != stageOverlays_.end()) return;
    stageOverlays_.push_back(overlay);
    stageOverlaysChanged_ = true;
}

void CorePlayer::addClient(PlayerClient* client) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void CorePlayer::removeClient(PlayerClient* client) {
    const auto found = std::find(clients_.begin(), clients_.end(), client);
    if (found != clients_.end()) clients_.erase(found);
}

void CorePlayer::removeStageOverlay(StageOverlay* overlay) {
    const auto found = std::find(stageOverlays_.begin(), stageOverlays_.end(), overlay);
    if (found == stageOverlays_.end()) return;
    stageOverlays_.erase(found);
    stageOverlaysChanged_ = true;
}

CorePlayer::~CorePlayer() {
    tearingDown_ = true;
    doPlayDepth_ = 0;
    // Skipped when close has already been called. closing_ stays set even if shutdown was refused,
    // so close is not tried again and the remains are cleared below.
    if (!closing_) CorePlayer::close();
    // What a refused close left goes in this order: the content, the VM, then the legacy runtime their
    // objects may still call.
    if (vm_ != nullptr || legacyRuntime_ != nullptr) {
        pelgc::GCOwnerScope collector(&gc_);
        setContent(nullptr);
        externalCallbacks_.clear();
        vm_.reset();
        legacyRuntime_.reset();
    }
    // Closing may have been refused by an aborting heap: the list must not keep a dead player.
    PlayerInstanceList::remove(*this);
    listed_ = false;
    if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->removeOOMListener(this);
    globals_.release();
    // The member list is emptied before the calls, so a client that calls removeClient from
    // playerGone does not disturb this loop.
    for (PlayerClient* client : std::exchange(clients_, {})) client->playerGone();
}

void* CorePlayer::operator new(std::size_t bytes) { return GCRoot::operator new(bytes); }

void CorePlayer::operator delete(void* memory) {
    GCRoot::operator delete(memory);
    if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->playerInstanceReleased();
}

void CorePlayer::setVm(std::unique_ptr<PlayerVm> vm) {
    vm_ = std::move(vm);
    // A VM that arrives while a suspension or a modal pause holds the player starts with its clock held.
    if (vm_ != nullptr && scriptClockHolds_ > 0) vm_->setScriptTimeoutPaused(true);
}

void CorePlayer::setContent(std::unique_ptr<FrameContent> content) {
    if (content == nullptr) legacyRuntimeMaker = nullptr;
    // Must come before the move below, which leaves content null.
    rootHoldsContent_ = content != nullptr;
    content_ = content != nullptr ? std::move(content) : std::make_unique<EmptyFrameContent>();
}

void CorePlayer::setLegacyRuntime(std::unique_ptr<LegacyRuntimeHolder> runtime) { legacyRuntime_ = std::move(runtime); }

void CorePlayer::setModalDialog(std::unique_ptr<DoActionsManager> manager) { modalDialog_ = std::move(manager); }

// The display state made by the earlier factory goes with it.
void CorePlayer::setComponentFactory(std::unique_ptr<ComponentFactory> factory) {
    stageDisplayState_.reset();
    componentFactory_ = std::move(factory);
}

StageDisplayState& CorePlayer::stageDisplayState() {
    // Made on first use, and again after setComponentFactory has discarded it; a factory must be
    // set by then.
    if (!stageDisplayState_) stageDisplayState_ = componentFactory_->createPlayerDisplayState(*this);
    return *stageDisplayState_;
}

std::optional<double> CorePlayer::runLibraryCacheFunction(int32_t function, bool privilegedCaller) {
    // An unprivileged caller, a missing cache and an unknown function number all give nullopt,
    // while a trim gives 0, so a caller can tell a refusal from a result.
    if (!privilegedCaller || libraryCache_ == nullptr) return std::nullopt;
    if (function == kTrimLibraryCacheFunction) {
        libraryCache_->enforceLimit();
        return 0.0;
    }
    if (function == kLibraryCacheSizeFunction) return static_cast<double>(libraryCache_->currentSize());
    return std::nullopt;
}

int32_t CorePlayer::contentVersion() const { return content_->contentVersion(); }

std::string CorePlayer::displayName() const {
    const std::string url = content_->rootUrl();
    const size_t slash = url.find_last_of('/');
    // "dir/a.bin" gives "a.bin", and a URL without a slash is used whole; an empty URL or one
    // ending in a slash leaves no name and gives "Unknown".
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    return name.empty() ? std::string("Unknown") : name;
}

int32_t CorePlayer::getTime() const { return platform::getTimerMillis(); }

void CorePlayer::close() {
    if (closing_) return;
    // Set before shutdown runs, so a nested call to close returns at once.
    closing_ = true;
    stopFrameTimer();
    PlayerEntry entry(this);
    entry.run([&] { shutdown(); });
}

void CorePlayer::memoryStatusChanged(pelgc::MemoryStatus oldStatus, pelgc::MemoryStatus newStatus) {
    (void)oldStatus;
    // Under pressure the next tick drops the caches the stages can rebuild.
    if (newStatus == pelgc::MemoryStatus::freeMemoryRequest || newStatus == pelgc::MemoryStatus::softLimitExceeded) {
        // Only a flag is set, so no cache is dropped inside the heap's callback; other status
        // changes leave a pending purge alone.
        purgeCachesPending_ = true;
    }
}

void CorePlayer::setTimerCounters(int32_t counterA, int32_t counterB) {
    {
        // Both counters change under one lock, so a reader that takes it sees a matching pair. The
        // inner block ends the lock before updateTimerMode is called.
        platform::CriticalSectionLock lock(timerStateLock_);
        timerCounterA_ = counterA;
        timerCounterB_ = counterB;
    }
    globals_.updateTimerMode();
}

}  // namespace lumio
