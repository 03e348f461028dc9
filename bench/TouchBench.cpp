// The stage view's cost per touch change (records, mouse emulation, gesture recognition and the calls of
// the player's entries, here a client that only counts them) against a plain loop that hands the same
// strokes to a callback.
#include "platform/host/HostTouch.h"
#include "platform/host/RunLoop.h"
#include "platform/host/VirtualClock.h"
#include "shell/ios/CTStageTouches.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// Replays a two-finger stroke through the stage view's touch handling and through a bare callback,
// and times both. One builder makes the list of changes for both benchmarks. The first turns a
// change into a host touch, passes it to the handler for its phase and lets the view call back
// into a client that adds what it receives to a running sum; the second hands the changes straight
// to a std::function. Both report touch changes, not strokes, as items, so their rates compare
// directly.
class CountingClient final : public ios::CTTouchClient {
public:
    // Must run the body: an empty override would drop the work handed in, and the benchmark would
    // time less than a real entry costs.
    void enterPlayer(const std::function<void()>& body) override { body(); }
    host::ViewPoint scaledPoint(host::ViewPoint p) override { return p; }
    double boundsHeight() const override { return 768; }
    void onTouch(lumio::TouchRecord& record) override { calls += record.phase; }
    void onMouseEvent(ios::MouseAction, host::ViewPoint p) override { calls += static_cast<int64_t>(p.x); }
    void onDoubleClick(host::ViewPoint) override { ++calls; }
    void onGesture(const char*, lumio::GestureRecord& record) override { calls += record.phase; }
    int64_t calls = 0;
};

// One stroke: two fingers land, spread over 20 moves (a zoom) and lift: 44 touch changes.
struct Change {
    int finger;
    host::TouchPhase phase;
    host::ViewPoint at;
};

// Step 20 puts the fingers at 400 - 100 = 300 and 600 + 100 = 700, so both lift exactly where
// their last move left them.
std::vector<Change> zoomStroke() {
    std::vector<Change> stroke{{1, host::TouchPhase::began, {400, 300}}, {2, host::TouchPhase::began, {600, 300}}};
    for (int step = 1; step <= 20; ++step) {
        stroke.push_back({1, host::TouchPhase::moved, {400.0 - step * 5, 300}});
        stroke.push_back({2, host::TouchPhase::moved, {600.0 + step * 5, 300}});
    }
    stroke.push_back({1, host::TouchPhase::ended, {300, 300}});
    stroke.push_back({2, host::TouchPhase::ended, {700, 300}});
    return stroke;
}

void BM_StageViewTouches(benchmark::State& state) {
    host::VirtualClock clock(60);
    host::RunLoop loop(clock);
    CountingClient client;
    ios::CTStageTouches touches(client, loop);
    host::HostTouches fingers;
    const std::vector<Change> stroke = zoomStroke();
    // Lives outside the timing loop so that touch time keeps rising from one stroke to the next.
    double seconds = 0;
    for (auto _ : state) {
        for (const Change& change : stroke) {
            seconds += 0.01;
            const host::HostTouch* touch = fingers.change(change.finger, change.phase, change.at, seconds);
            const std::array<const host::HostTouch*, 1> changed{touch};
            switch (change.phase) {
                case host::TouchPhase::began:
                    touches.touchesBegan(changed);
                    break;
                case host::TouchPhase::moved:
                    touches.touchesMoved(changed);
                    break;
                default:
                    touches.touchesEnded(changed);
                    break;
            }
            // Comes after the handler has returned, since the changed array still points at the
            // touch until then.
            fingers.release();
        }
        seconds += 1;  // no double taps between strokes
    }
    benchmark::DoNotOptimize(client.calls);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stroke.size()));
}
BENCHMARK(BM_StageViewTouches);

void BM_PlainTouchCallbacks(benchmark::State& state) {
    int64_t calls = 0;
    // Held as a std::function so that the baseline pays for an indirect call too.
    const std::function<void(const Change&)> callback = [&](const Change& change) { calls += static_cast<int64_t>(change.at.x); };
    const std::vector<Change> stroke = zoomStroke();
    for (auto _ : state) {
        for (const Change& change : stroke) callback(change);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stroke.size()));
}
BENCHMARK(BM_PlainTouchCallbacks);

}  // namespace
