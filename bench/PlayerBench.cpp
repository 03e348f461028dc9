// The player's frame loop overhead and its cross-thread message bridge, each beside the plain C++ doing
// the same work. Goals: an idle tick at most 5 us and within 20x the bare loop; a drain of 10,000
// messages posted from another thread within 2x a std::mutex + std::deque queue.

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/ProcessGlobals.h"

namespace {

using lumio::CorePlayer;

// A player on a fixed virtual clock: after its first frame no further frame is due, so each tick is the
// idle path (gate, empty drain, timing check, render call).
class BenchPlayer final : public CorePlayer {
public:
    BenchPlayer(lumio::ProcessGlobals& globals, pelgc::GC& gc) : CorePlayer(globals, gc, nullptr) {}
    [[nodiscard]] int32_t getTime() const override { return now; }
    int32_t now = 1000000;
};

struct Engine {
    Engine() {
        pelgc::GCHeap::initInstanceLock();
        heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        pelgc::GCConfig config;
        config.stress = false;
        gc = std::make_unique<pelgc::GC>(*heap, config);
    }
    pelgc::GCHeap* heap;
    std::unique_ptr<pelgc::GC> gc;
    lumio::ProcessGlobals globals;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

// Players live in the heap: the engine must exist before the player's storage is allocated.
BenchPlayer* newPlayer() {
    Engine& started = engine();
    return new BenchPlayer(started.globals, *started.gc);
}

void BM_IdleDoPlay(benchmark::State& state) {
    auto* player = newPlayer();
    player->setRootMovieStarted(true);
    player->startPlayback();
    player->doPlay(true);
    for (auto _ : state) player->doPlay(true);
    delete player;
}
BENCHMARK(BM_IdleDoPlay);

// The bare loop: the same virtual clock read, an empty locked queue drain and a virtual render call.
struct Renderer {
    virtual ~Renderer() = default;
    virtual void render() = 0;
};
struct NoRenderer final : Renderer {
    void render() override { benchmark::ClobberMemory(); }
};
struct Clock {
    virtual ~Clock() = default;
    [[nodiscard]] virtual int32_t now() const = 0;
};
struct FixedClock final : Clock {
    [[nodiscard]] int32_t now() const override { return 1000000; }
};

void BM_BareIdleLoop(benchmark::State& state) {
    std::unique_ptr<Renderer> renderer = std::make_unique<NoRenderer>();
    std::unique_ptr<Clock> clock = std::make_unique<FixedClock>();
    std::mutex queueLock;
    std::deque<int> queue;
    for (auto _ : state) {
        int32_t time = clock->now();
        benchmark::DoNotOptimize(time);
        {
            std::lock_guard<std::mutex> lock(queueLock);
            benchmark::DoNotOptimize(queue.empty());
        }
        renderer->render();
    }
}
BENCHMARK(BM_BareIdleLoop);

constexpr int kMessages = 10000;

class CountingMessage final : public lumio::NetworkASyncMessageImpl {
public:
    explicit CountingMessage(int& delivered) : delivered_(delivered) {}
    void deliver(lumio::NetworkASync&) override { ++delivered_; }

private:
    int& delivered_;
};

void BM_BridgePostAndDrain(benchmark::State& state) {
    auto* player = newPlayer();
    auto* receiver = new lumio::NetworkASync(engine().globals.asyncManager(), player);
    int delivered = 0;
    for (auto _ : state) {
        delivered = 0;
        std::thread poster([&] {
            for (int i = 0; i < kMessages; ++i) receiver->postMessage(std::make_unique<CountingMessage>(delivered));
        });
        while (delivered < kMessages) player->processMessages(1000000);
        poster.join();
    }
    receiver->destroy();
    delete player;
}
BENCHMARK(BM_BridgePostAndDrain)->Unit(benchmark::kMillisecond);

struct PlainMessage {
    virtual ~PlainMessage() = default;
    virtual void deliver() = 0;
};
struct PlainCountingMessage final : PlainMessage {
    explicit PlainCountingMessage(int& delivered) : delivered_(delivered) {}
    void deliver() override { ++delivered_; }
    int& delivered_;
};

void BM_PlainQueuePostAndDrain(benchmark::State& state) {
    std::mutex lock;
    std::deque<std::unique_ptr<PlainMessage>> queue;
    int delivered = 0;
    for (auto _ : state) {
        delivered = 0;
        std::thread poster([&] {
            for (int i = 0; i < kMessages; ++i) {
                auto message = std::make_unique<PlainCountingMessage>(delivered);
                std::lock_guard<std::mutex> held(lock);
                queue.push_back(std::move(message));
            }
        });
        while (delivered < kMessages) {
            std::unique_ptr<PlainMessage> message;
            {
                std::lock_guard<std::mutex> held(lock);
                if (queue.empty()) continue;
                message = std::move(queue.front());
                queue.pop_front();
            }
            message->deliver();
        }
        poster.join();
    }
}
BENCHMARK(BM_PlainQueuePostAndDrain)->Unit(benchmark::kMillisecond);

}  // namespace
