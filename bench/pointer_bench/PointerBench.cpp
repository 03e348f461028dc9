// 10,000 touch moves over a stage of 200 interactive sprites (a 20 × 10 grid of 50-pixel squares),
// one of which listens for touchMove: each move runs the touch dispatch (hit test, touch state, the
// over and roll sequence) and the event model's chain tests, and creates an event when it lands on
// the listening sprite. Beside it a plain C++ loop tests the same 200 rectangles and calls a
// callback. The third run moves with nobody listening and counts the collected allocations (goal: 0).
// Goals: at most 0.1 ms per move and within 20 times the C++ loop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "api_glue.h"
#include "display/list/ChildList.h"
#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "lsrun_glue.h"
#include "platform/gc/GCAllocationCounter.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/core/EngineHost.h"
#include "api/events/InputRecords.h"
#include "player/view/PointerState.h"
#include "player/view/ScriptPointerStage.h"
#include "player/view/TouchDispatch.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunEventHost.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_pointer_bench_sprites();
}

namespace {

using lumio::SObject;
using lumio::lsrun::LsrunCore;

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kSpriteCount = kColumns * kRows;
constexpr int kSide = 50;
constexpr int kMoves = 10000;
constexpr int kListeningSprite = 57;

// The move points: a walk that visits every sprite and lands on the listening one now and then.
int moveX(int i) { return (i * 37) % (kColumns * kSide); }
int moveY(int i) { return (i * 53) % (kRows * kSide); }

// The display tree's player side for the benchmark: the core's heap, the shared record, no events.
class BenchNodeHost final : public lumio::NodeHost {
public:
    explicit BenchNodeHost(pelgc::GC& gc) : gc_(gc), shared_(new (&gc) lumio::SObjectAuxiliaryData()) {}
    pelgc::GC& gc() override { return gc_; }
    lumio::SObjectAuxiliaryData& sharedAuxiliaryData() override { return *shared_; }
    bool isOnStage(const SObject&) override { return true; }
    void dispatchTreeEvent(SObject&, lumio::TreeEvent) override {}
    bool isAborting() override { return false; }
    [[noreturn]] void throwError(lumio::PlayerError) override { std::abort(); }
    void requestShutdown() override {}

private:
    pelgc::GC& gc_;
    lumio::SObjectAuxiliaryData* shared_;
};

// The stage window of the benchmark: the root's children are the squares, placed by their matrices'
// translations (twips); the last child holding the point wins, as the topmost would.
class GridGeometry final : public lumio::PointerGeometry {
public:
    explicit GridGeometry(SObject& root) : root_(root) { device_.setValues(0, 0, 0.05, 0, 0, 0.05); }
    SObject* hitTest(int32_t x, int32_t y) override {
        SObject* hit = nullptr;
        for (SObject* child = root_.firstChild(); child != nullptr; child = child->nextSibling()) {
            const int32_t left = child->matrix.tx / 20;
            const int32_t top = child->matrix.ty / 20;
            if (x >= left && x < left + kSide && y >= top && y < top + kSide) hit = child;
        }
        return hit;
    }
    SObject* root() override { return &root_; }
    lumio::MATRIX deviceMatrix() override { return device_; }
    bool isOnDisplayList(SObject& node) override { return node.parent() == &root_ || &node == &root_; }
    int32_t touchListenerCount() override { return 1; }

private:
    SObject& root_;
    lumio::MATRIX device_;
};

// Runs body over the touch dispatch of a 200-sprite stage whose sprite kListeningSprite listens for
// touchMove when listening is set.
void withSpriteStage(bool listening, const std::function<void(LsrunCore&, lumio::TouchDispatch&)>& body) {
    static const bool heapReady = [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        return true;
    }();
    (void)heapReady;
    lumio::lsrun::LsrunOptions options;
    options.sampler = false;
    const auto* block = &vexcore::aot::compiledBlock_pointer_bench_sprites();
    const lumio::lsbuild::CompiledBlockSource source({block});
    const std::vector<uint8_t> bytes = lumio::lsbuild::blockBytes({block})[0];
    (void)lumio::lsrun::withLsrunCore(options, [&](LsrunCore& core) {
        lumio::lsrun::LsrunCodeContext context(core.defaultCompatibilityFlags());
        lumio::lsrun::LsrunEventHost events(core);
        (void)vexcore::catchScriptException(
            core,
            [&] {
                source.loadBuiltinPool(core);
                vexcore::Toplevel* toplevel =
                    core.initBuiltinClasses([](vexcore::DomainEnv*, const vexcore::CompatibilityFlags* flags) {
                        return std::make_unique<lumio::lsrun::LsrunCodeContext>(flags);
                    });
                source.prepareEngineBlock(core, toplevel, context, vexcore::glue::lsrunGlue())->initGlobal();
                vexcore::ScriptEnv* api = source.prepareEngineBlock(core, toplevel, context, vexcore::glue::apiGlue());
                api->initGlobal();
                core.engineHost().apiClasses().resolve(*toplevel, api->blockEnv());
                vexcore::ScriptObject* global = source.prepareProgramBlock(core, toplevel, context, bytes)->initGlobal();
                auto callScript = [&](const char* name, int argc, vexcore::Atom argument) {
                    const vexcore::Atom function =
                        toplevel->getPublicProperty(global->toAtom(), core.internConstantStringLatin1(name));
                    vexcore::Atom argv[2] = {global->toAtom(), argument};
                    return vexcore::atomObject(function)->call(argc, argv);
                };
                // The tree: a root with 200 squares, each bound to a script sprite.
                BenchNodeHost nodes(*core.gc());
                SObject* root = SObject::create(nodes);
                pelgc::GCRoot treeRoot(core.gc(), &root, sizeof(root));
                for (int i = 0; i < kSpriteCount; ++i) {
                    SObject* square = SObject::create(nodes);
                    square->matrix.tx = (i % kColumns) * kSide * 20;
                    square->matrix.ty = (i / kColumns) * kSide * 20;
                    const vexcore::Atom sprite = callScript("newSprite", 0, vexcore::kUndefinedAtom);
                    square->setScriptObject(vexcore::atomObject(sprite));
                    lumio::ChildList::addChildAt(*square, *root, i, false);
                    if (listening && i == kListeningSprite) (void)callScript("listen", 1, sprite);
                }
                GridGeometry geometry(*root);
                lumio::ScriptPointerStage stage(nullptr, geometry);
                lumio::PointerState state(*core.gc());
                lumio::TouchDispatch dispatch(stage, state);
                lumio::TouchRecord begin;
                begin.touchPointID = 1;
                begin.isPrimaryTouchPoint = 1;
                begin.phase = lumio::kTouchBegin;
                (void)dispatch.dispatchTouch(begin);
                body(core, dispatch);
            },
            [&](vexcore::ScriptException*) { std::abort(); });
    });
}

lumio::TouchRecord moveRecord(int i) {
    lumio::TouchRecord record;
    record.touchPointID = 1;
    record.isPrimaryTouchPoint = 1;
    record.phase = lumio::kTouchMove;
    record.stageX = static_cast<float>(moveX(i));
    record.stageY = static_cast<float>(moveY(i));
    return record;
}

void TouchMovesOverSprites(benchmark::State& state) {
    withSpriteStage(true, [&](LsrunCore&, lumio::TouchDispatch& dispatch) {
        int i = 0;
        for (auto _ : state) {
            lumio::TouchRecord record = moveRecord(i++);
            benchmark::DoNotOptimize(dispatch.dispatchTouch(record));
        }
    });
}
BENCHMARK(TouchMovesOverSprites)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

void CppRectanglesAndCallback(benchmark::State& state) {
    struct Square {
        int left, top;
    };
    std::vector<Square> squares;
    for (int i = 0; i < kSpriteCount; ++i) squares.push_back({(i % kColumns) * kSide, (i / kColumns) * kSide});
    int touches = 0;
    const std::function<void(int&)> callback = [](int& count) { ++count; };
    int i = 0;
    for (auto _ : state) {
        const int x = moveX(i);
        const int y = moveY(i++);
        int hit = -1;
        for (int s = 0; s < kSpriteCount; ++s) {
            if (x >= squares[s].left && x < squares[s].left + kSide && y >= squares[s].top &&
                y < squares[s].top + kSide) {
                hit = s;
            }
        }
        if (hit == kListeningSprite) callback(touches);
        benchmark::DoNotOptimize(touches);
    }
}
BENCHMARK(CppRectanglesAndCallback)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

void TouchMovesNobodyListens(benchmark::State& state) {
    withSpriteStage(false, [&](LsrunCore& core, lumio::TouchDispatch& dispatch) {
        // A first pass makes every square's weak reference (made once per node) before counting.
        for (int w = 0; w < kMoves; ++w) {
            lumio::TouchRecord warm = moveRecord(w);
            (void)dispatch.dispatchTouch(warm);
        }
        pelgc::GCAllocationCounter counter(*core.gc());
        int i = 0;
        for (auto _ : state) {
            lumio::TouchRecord record = moveRecord(i++);
            benchmark::DoNotOptimize(dispatch.dispatchTouch(record));
        }
        state.counters["collected_allocations"] = static_cast<double>(counter.allocations);
    });
}
BENCHMARK(TouchMovesNobodyListens)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
