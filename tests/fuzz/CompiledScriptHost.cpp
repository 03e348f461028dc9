#include "tests/fuzz/CompiledScriptHost.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/vm/PlayerToplevel.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/UncaughtError.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::fuzz {

namespace {

// One input on its way to the entry, and whether the entry returned.
struct EntryCall {
    std::string_view className;
    std::string_view method;
    const uint8_t* data;
    std::size_t size;
    const CompiledEntryResult* result;
    bool returned = false;
};

// The loaded program, on a thread of its own that stays inside lsrun's run of the blocks between
// inputs: that run keeps the blocks' code context and event host in its frame, so the loaded code can
// only be called from inside it. Loading the engine's blocks and the library's costs tens of
// milliseconds; a call, a few microseconds. The thread ends when the heap runs out of memory or the
// blocks do not load; the caller then makes a new one.
class LoadedProgramThread {
public:
    explicit LoadedProgramThread(const std::vector<const vexcore::aot::CompiledBlock*>& blocks)
        : blocks_(blocks), source_(blocks), thread_([this] { run(); }) {}

    ~LoadedProgramThread() { thread_.join(); }

    [[nodiscard]] bool loads(const std::vector<const vexcore::aot::CompiledBlock*>& blocks) const {
        return blocks == blocks_;
    }
    [[nodiscard]] bool ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    // Runs call on the program's thread and waits for it; false when the thread ended first.
    bool call(EntryCall& call) {
        std::unique_lock lock(mutex_);
        if (ended_) return false;
        pending_ = &call;
        changed_.notify_all();
        changed_.wait(lock, [&] { return pending_ == nullptr || ended_; });
        return pending_ == nullptr;
    }

private:
    void run() {
        lsrun::LsrunOptions options;
        options.blocks = &source_;
        options.sampler = false;
        const std::vector<std::vector<uint8_t>> program = lsbuild::blockBytes(blocks_);
        (void)lsrun::withLsrunCore(options, [&](lsrun::LsrunCore& core) {
            (void)lsrun::runBlocks(core, program, [] {}, &source_,
                                   [&](vexcore::Toplevel& toplevel, vexcore::ScriptEnv& last) {
                                       serve(core, toplevel, last);
                                   });
        });
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    // Takes calls for ever; a script error an entry lets out is written and ends that call alone.
    void serve(lsrun::LsrunCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptEnv& last) {
        for (;;) {
            EntryCall* call = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return pending_ != nullptr; });
                call = pending_;
            }
            (void)vexcore::catchScriptException(
                core, [&] { callEntry(core, toplevel, last, *call); },
                [&](vexcore::ScriptException* exception) {
                    std::fflush(stdout);
                    lsrun::reportUncaughtError(core, exception, stderr);
                });
            std::lock_guard lock(mutex_);
            pending_ = nullptr;
            changed_.notify_all();
        }
    }

    static void callEntry(lsrun::LsrunCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptEnv& last,
                          EntryCall& call) {
        const std::string name(call.className);
        const vexcore::Atom found = PlayerToplevel::definitionByNameIn(toplevel, last.blockEnv()->domainEnv(),
                                                                       core.newStringLatin1(name.c_str()));
        vexcore::ByteArrayObject* bytes = vexcore::ByteArrayClass::newByteArray(toplevel);
        bytes->array().write(call.data, static_cast<uint32_t>(call.size));
        bytes->array().setPosition(0);
        const std::string methodName(call.method);
        const vexcore::Multiname entry(core.publicNamespaceSet(), core.internStringLatin1(methodName.c_str()));
        vexcore::ScriptObject* owner = vexcore::atomObject(found);
        vexcore::Atom argv[] = {found, bytes->toAtom()};
        (*call.result)(toplevel, toplevel.callproperty(found, &entry, 1, argv, owner->vtable()));
        call.returned = true;
    }

    const std::vector<const vexcore::aot::CompiledBlock*> blocks_;
    const lsbuild::CompiledBlockSource source_;
    std::mutex mutex_;
    std::condition_variable changed_;
    EntryCall* pending_ = nullptr;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace

bool callCompiledEntry(const std::vector<const vexcore::aot::CompiledBlock*>& blocks, std::string_view className,
                       std::string_view method, const uint8_t* data, std::size_t size, const CompiledEntryResult& result) {
    // Never destroyed: at exit its thread still waits for a call (it stays reachable, so the leak
    // checker sees no leak).
    static LoadedProgramThread* program = nullptr;
    static std::once_flag heapMade;
    std::call_once(heapMade, [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    });
    if (program != nullptr && !program->loads(blocks)) {
        std::fprintf(stderr, "one process runs the entries of one list of blocks\n");
        std::abort();
    }
    if (program != nullptr && program->ended()) {
        delete program;
        program = nullptr;
    }
    if (program == nullptr) program = new LoadedProgramThread(blocks);
    EntryCall call{className, method, data, size, &result};
    return program->call(call) && call.returned;
}

}  // namespace lumio::fuzz
