#include "player/vm/PlayerWorkerGroup.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/CorePlayerVmOwner.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/system/WorkerLibraryCache.h"
#include "api/system/WorkerNotifications.h"
#include "vm/workers/WorkerContext.h"
#include "vm/workers/WrapperTable.h"

namespace lumio {

namespace {

using vexcore::WorkerState;

// A background worker's player as the owner of the worker's core: the player's, except that an uncaught
// error or a refused code block (printed as usual) also marks the worker failed.
class WorkerVmOwner final : public CorePlayerVmOwner {
public:
    explicit WorkerVmOwner(CorePlayer& player) : CorePlayerVmOwner(player) {}

    bool takeErrorText(ErrorText kind, std::string_view /*text*/) override {
        if (kind != ErrorText::ConsoleLine) failed = true;
        return false;
    }

    bool failed = false;
};

// A background worker's player: its frame timer is the worker's run loop, whose steps play it once its
// root movie has started; messages posted to it wake the run loop, which delivers them.
class WorkerPlayer final : public CorePlayer {
public:
    WorkerPlayer(CorePlayer& master, std::shared_ptr<PlayerLibraryCache> masterCache, pelgc::GC& gc,
                 vexcore::WorkerRunLoop& loop)
        : CorePlayer(master.globals(), gc, &master), loop_(loop) {
        setComponentFactory(master.componentFactory().createWorkerFactory());
        // Loads by digest find the libraries of the master's cache, purged by the master's limits.
        if (masterCache != nullptr) setLibraryCache(std::make_unique<WorkerLibraryCache>(std::move(masterCache)));
    }

    void scheduleAsyncDelivery() override { loop_.wake(); }
    void startAsyncService() override { loop_.wake(); }

private:
    vexcore::WorkerRunLoop& loop_;
};

// How long one step of a worker's run loop may spend delivering messages (ms).
constexpr int32_t kWorkerMessageBudgetMs = 100;

// A worker of a player's group (the primordial one included). It tells the workers listening for its
// state of every start and end. A background worker's thread builds the worker's heap, player and VM core and
// plays the worker's code bytes as the player's root movie.
class PlayerWorkerContext final : public vexcore::WorkerContext {
public:
    PlayerWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group, CorePlayer* master,
                        const EngineBlocks& blocks, bool interpretMovieBlocks)
        : WorkerContext(id, parentId, group), master_(master),
          masterCache_(master != nullptr ? master->sharedLibraryCache() : nullptr), blocks_(blocks),
          interpretMovieBlocks_(interpretMovieBlocks) {
        if (master_ != nullptr) boot_.emplace(master_->globals().asyncManager(), *master_);
    }

    void onStateChanged(WorkerState state) override {
        if (master_ == nullptr) return;
        // From its start to the end of its first frame the worker is background work of its master's
        // player: a host on a virtual clock, whose frames take no time, lets it boot and run its document
        // class before its next frame, as a device's frames would.
        if (state == WorkerState::kStarted) boot_->open();
        if (vexcore::isFinalWorkerState(state)) boot_->close();
        if (state != WorkerState::kRunning && state != WorkerState::kTerminated && state != WorkerState::kFailedWithError) {
            return;
        }
        for (int64_t listener : stateListeners()) {
            WorkerNotifications::postWorkerState(master_->globals().asyncManager(), listener, *this);
        }
    }

    void runWorker() override {
        // A worker needs a master player to make its own from; a thread that may not enter the heap
        // cannot run one either.
        const bool entered = master_ != nullptr && pelgc::runInsideHeap([&] {
            auto* gc = new pelgc::GC(*pelgc::GCHeap::instance(), pelgc::GCConfig{});
            {
                pelgc::GCOwnerScope scope(gc);
                runPlayer(*gc);
            }
            delete gc;
        });
        if (!entered) group().setState(*this, WorkerState::kFailedWithError);
    }

private:
    void runPlayer(pelgc::GC& gc) {
        // The player lives in its heap's memory; it is closed (releasing its VM) before the heap goes.
        const std::unique_ptr<CorePlayer> player = std::make_unique<WorkerPlayer>(*master_, masterCache_, gc, runLoop());
        WorkerVmOwner owner(*player);
        PlayerVmCore::Options options;
        options.worker = true;
        options.interpretMovieBlocks = interpretMovieBlocks_;
        PlayerVmCore::StartResult started = PlayerVmCore::create(owner, &gc, blocks_, options);
        if (started.core == nullptr) {
            group().setState(*this, WorkerState::kFailedWithError);
            player->close();
            return;
        }
        PlayerVmCore& core = *started.core;
        player->setVm(std::move(started.core));
        group().bindCore(*this, &core);
        ASyncManager& messages = player->globals().asyncManager();
        setEventReceiverId(WorkerNotifications::openReceiver(*player));
        // The worker runs from the moment its VM is ready for its code.
        if (group().stateOf(*this) == WorkerState::kBooting) group().setState(*this, WorkerState::kRunning);
        {
            // The code bytes are the worker's root movie, the player's content; its first frame runs its
            // document class at once.
            auto owned =
                std::make_unique<PlayerMovieContent>(*player, &core, "app:/[Worker" + std::to_string(id()) + "].lmv");
            PlayerMovieContent& content = *owned;
            player->setContent(std::move(owned));
            content.pushData(code().data(), static_cast<int32_t>(code().size()));
            content.streamDone(true);
            if (content.rootMovie().status() == LoadStatus::Ok) {
                content.advanceTimelines();
                core.executeQueuedActions();
            }
            if (boot_) boot_->close();
            const bool failed = owner.failed || content.rootMovie().status() != LoadStatus::Ok;
            if (failed) group().setState(*this, WorkerState::kFailedWithError);
            // The run loop runs until the worker is stopped (at once when that happened already). Once
            // playback started, each step is a tick of the player (its messages, timers and the frames
            // due); before, it delivers the messages only.
            if (!failed && !isTerminateRequested()) {
                (void)runLoop().run([&] {
                    if (player->playbackStarted()) {
                        player->doPlay(true);
                        return;
                    }
                    PlayerEntry entry(player.get());
                    (void)entry.run([&] {
                        player->processMessages(kWorkerMessageBudgetMs);
                        messages.serve(player.get());
                    });
                });
            }
            // The movie's content goes before the VM it runs on.
            player->setContent(nullptr);
        }
        const int64_t receiverId = eventReceiverId();
        setEventReceiverId(-1);
        WorkerNotifications::closeReceiver(messages, receiverId);
        group().coreShutDown(*this);
        vexcore::WrapperTable::forgetCore(core);
        player->close();
    }

    // A worker that waits on a shared object before its first frame ends waits for another worker (its
    // master, most often, at a later frame): its boot is no longer background work the host waits for.
    void onWaitBegins() override {
        if (boot_) boot_->close();
    }

    CorePlayer* master_;
    // Held open from the worker's start to the end of its first frame, its first wait on a shared object
    // or its end, whichever comes first.
    std::optional<BackgroundJobHold> boot_;
    // The master's cache, taken on the master's thread when the worker is made: the worker's player
    // shares it.
    const std::shared_ptr<PlayerLibraryCache> masterCache_;
    const EngineBlocks blocks_;
    const bool interpretMovieBlocks_;
};

}  // namespace

PlayerWorkerGroup::PlayerWorkerGroup(PlayerVmCore& core, PlayerVmOwner& owner, const EngineBlocks& blocks,
                                     bool interpretMovieBlocks)
    : core_(core), owner_(owner), blocks_(blocks), interpretMovieBlocks_(interpretMovieBlocks),
      group_(new vexcore::Aggregate(*this)) {
    primordial_ = group_->newWorker(nullptr);
    group_->bindCore(*primordial_, &core);
    group_->setState(*primordial_, WorkerState::kRunning);
    if (CorePlayer* player = owner_.player()) primordial_->setEventReceiverId(WorkerNotifications::openReceiver(*player));
}

PlayerWorkerGroup::~PlayerWorkerGroup() {
    const int64_t receiverId = primordial_->eventReceiverId();
    primordial_->setEventReceiverId(-1);
    if (CorePlayer* player = owner_.player()) WorkerNotifications::closeReceiver(player->globals().asyncManager(), receiverId);
    group_->coreShutDown(*primordial_);
    primordial_.reset();
    group_->requestShutdown();
    group_->waitForAll();
    vexcore::WrapperTable::forgetCore(core_);
}

vexcore::WorkerContext* PlayerWorkerGroup::createWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group) {
    return new PlayerWorkerContext(id, parentId, group, owner_.player(), blocks_, interpretMovieBlocks_);
}

}  // namespace lumio
