#include "player/debugger/PlayerScriptDebugger.h"

#include <algorithm>
#include <string>

#include "player/core/ApiClassTable.h"
#include "player/core/ByteOutputBuffer.h"
#include "player/debugger/DebugAgent.h"
#include "player/debugger/DebugValueRecords.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StackTrace.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TryFrame.h"
#include "vm/debugger/BlockDebugInfo.h"
#include "vm/debugger/SourceFileInfo.h"

namespace lumio {

namespace {

std::string debuggerUtf8(const vexcore::String* text) {
    if (text == nullptr) return {};
    const vexcore::StringUtf8Buffer bytes(text);
    return {bytes.data(), static_cast<std::size_t>(bytes.length())};
}

// Two slot values are the same when they are the same atom or equal numbers (numbers read from
// number slots are boxed afresh on every read).
bool sameSlotValue(vexcore::Atom a, vexcore::Atom b) {
    if (a == b) return true;
    if (!vexcore::isNumericAtom(a) || !vexcore::isNumericAtom(b)) return false;
    const double x = vexcore::numericAtomValue(a);
    const double y = vexcore::numericAtomValue(b);
    return x == y || (x != x && y != y);
}

// A watch of kind 2 watches writes; bit 0 would ask for reads.
constexpr int32_t kWriteWatch = 2;
constexpr int32_t kReadWatchBit = 1;

}  // namespace

PlayerScriptDebugger::PlayerScriptDebugger(PlayerVmCore& core, DebugAgent& agent, int32_t traceLevel)
    : Debugger(core, traceLevel), core_(core), agent_(agent), watchRoots_(core.gc()), sent_(core.gc()) {
    // Thrown exceptions reach this debugger with their records (the base would pass the value only).
    core.throwHooks().setDebugger(&thrownReporter_);
}

PlayerScriptDebugger::~PlayerScriptDebugger() {
    if (core_.throwHooks().debugger() == &thrownReporter_) core_.throwHooks().setDebugger(nullptr);
}

bool PlayerScriptDebugger::setClientAttached(bool attached) {
    const bool previous = clientAttached_;
    clientAttached_ = attached;
    return previous;
}

// ---- The halt --------------------------------------------------------------------------------------------

void PlayerScriptDebugger::enterDebugger() {
    if (!clientAttached_) return;
    if (!agent_.isConnected()) {
        clientAttached_ = false;
        agent_.setPlayerHalted(false);
        return;
    }
    // A halt inside a halt stays with the VM's debugger: the client is being served already.
    if (inHalt_) return;
    inHalt_ = true;
    // The player's clock stands still while it is halted: no script times out meanwhile.
    core_.pauseScriptTimeout();
    if (agent_.hasPendingRequests()) {
        sendCallStack();
        agent_.serveUntilResumed();
    }
    core_.resumeScriptTimeout();
    agent_.setPlayerHalted(false);
    inHalt_ = false;
    // What the client saw may go now; watched slots start again from their current values.
    forgetSent();
    for (Watchpoint& watch : watchpoints_) watch.lastValue = slotValue(watch);
    rootWatchpoints();
    if (!agent_.isConnected()) clientAttached_ = false;
}

void PlayerScriptDebugger::sendCallStack() {
    ByteOutputBuffer frames;
    int32_t count = 0;
    for (int32_t depth = 0; depth < frameCount(); ++depth) {
        vexcore::CallFrameRecord* frame = frameAt(depth);
        if (frame == nullptr || frame->method() == nullptr) continue;
        const int32_t file = sourceId(*frame);
        const int32_t line = frame->line();
        frames.putString(frame->method()->getMethodName());
        frames.putU32(static_cast<uint32_t>(file));
        frames.putU32(static_cast<uint32_t>(line));
        // The line in the high half, the file in the low half.
        frames.putU32((static_cast<uint32_t>(line) << 16) | (static_cast<uint32_t>(file) & 0xFFFF));
        ++count;
    }
    agent_.sendStack(count, frames);
}

bool PlayerScriptDebugger::onStepCheck() {
    if (!clientAttached_ || inHalt_) return false;
    if (!agent_.playerHalted()) {
        if (!agent_.isConnected()) return false;
        agent_.poll();
        if (agent_.state() != DebugAgent::kStateSuspend) return false;
    }
    if (!agent_.mayContinue()) {
        agent_.notifySuspended();
        if (!agent_.playerHalted()) return false;
    }
    return true;
}

// ---- Exceptions --------------------------------------------------------------------------------------------

bool PlayerScriptDebugger::reportException(vexcore::Atom exception, bool willBeCaught) {
    vexcore::ScriptException* record = vexcore::ScriptException::create(core_, exception, nullptr);
    return onExceptionThrown(*record, willBeCaught);
}

bool PlayerScriptDebugger::onExceptionThrown(vexcore::ScriptException& exception, bool willBeCaught) {
    if (!clientAttached_) return false;
    if (!agent_.isConnected()) return agent_.exceptionVerdict();
    if (exception.isUncatchable() || exception.hasFlag(vexcore::ScriptException::kNotReportedToTelemetry) ||
        frameCount() == 0) {
        return false;
    }
    // The text, then the value as a record after the byte that tells whether a handler will catch it.
    // A failure while describing ends the report.
    std::string text;
    ByteOutputBuffer records;
    const vexcore::Atom value = exception.value();
    const bool described = vexcore::catchScriptException(
        core_,
        [&] {
            vexcore::ClassClosure* overflowClass =
                core_.apiClasses().isResolved() ? core_.apiClasses().get(ApiClass::StackOverflowError) : nullptr;
            const bool overflow = overflowClass != nullptr && core_.istype(value, overflowClass->instanceTraits());
            const vexcore::Atom shown =
                overflow ? core_.engineToplevel()->getPublicProperty(value, core_.internStringLatin1("message")) : value;
            text = vexcore::isNullOrUndefinedAtom(shown) && !vexcore::isUndefinedAtom(shown)
                       ? std::string()
                       : debuggerUtf8(core_.atomToString(shown));
            if (vexcore::StackTrace* trace = exception.stackTrace()) text += "\n" + debuggerUtf8(trace->format(core_));
            if (overflow) return;
            records.putU8(willBeCaught ? 1 : 0);
            debugvalues::writeVariable(core_, records, 0, core_.constant(vexcore::CoreString::kEmpty), value, 0,
                                       [this](vexcore::Atom sent) { keepSent(sent); });
        },
        [](vexcore::ScriptException*) {});
    if (!described) return false;
    agent_.sendMessage(DebugAgent::Message::kException, text, records);
    return true;
}

// ---- Sources --------------------------------------------------------------------------------------------------

void PlayerScriptDebugger::onBlockLoaded(vexcore::PoolObject* pool, vexcore::String* blockName, const void* movie) {
    registerPool(pool, blockName);
    vexcore::BlockDebugInfo* block = blockOf(pool);
    if (block == nullptr) return;
    // Each source file new to the movie is announced: its id, its name and an empty text. A file that
    // has no id yet gets the movie's id of that name, or the next one; a file of a block another movie
    // loaded first (one compiled block serves both) keeps its id, which this movie then knows it by.
    ByteOutputBuffer sources;
    int32_t added = 0;
    for (int32_t i = 0; i < block->fileCount(); ++i) {
        vexcore::SourceFileInfo& file = *block->fileAt(i);
        const bool hadId = file.hostId() >= 0;
        auto [known, isNew] =
            movieSourceIds_.try_emplace({movie, debuggerUtf8(file.name())}, hadId ? file.hostId() : nextSourceId_);
        if (!hadId) {
            file.setHostId(known->second);
            // The breakpoints set on the file while other blocks named it hold in this block too.
            if (const auto lines = breakpointLines_.find(known->second); lines != breakpointLines_.end()) {
                for (const int32_t line : lines->second) (void)setLineBreakpoint(file, line);
            }
        }
        if (!isNew) continue;
        if (!hadId) ++nextSourceId_;
        sources.putU32(static_cast<uint32_t>(known->second));
        sources.putString(file.name());
        sources.putCString("");
        ++added;
    }
    // The agent keeps every source, so that a client connecting later hears of them too.
    if (added > 0) agent_.announceSources(sources);
}

void PlayerScriptDebugger::forgetMovie(const void* movie) {
    std::erase_if(movieSourceIds_, [movie](const auto& entry) { return entry.first.first == movie; });
    // The breakpoints of sources no movie knows any more go too.
    std::erase_if(breakpointLines_, [this](const auto& lines) {
        return std::none_of(movieSourceIds_.begin(), movieSourceIds_.end(),
                            [&lines](const auto& entry) { return entry.second == lines.first; });
    });
}

int32_t PlayerScriptDebugger::sourceId(const vexcore::CallFrameRecord& frame) const {
    const vexcore::SourceFileInfo* source = sourceOf(frame);
    return source != nullptr ? source->hostId() : -1;
}

bool PlayerScriptDebugger::setBreakpoint(int32_t id, int32_t line, bool set) {
    // Every block of the movie that names the file shares its breakpoints, and so do its blocks
    // registered later.
    bool changed = false;
    for (int32_t b = 0; b < blockCount(); ++b) {
        vexcore::BlockDebugInfo* block = blockAt(b);
        for (int32_t f = 0; f < block->fileCount(); ++f) {
            vexcore::SourceFileInfo& file = *block->fileAt(f);
            if (file.hostId() != id) continue;
            changed = (set ? setLineBreakpoint(file, line) : clearLineBreakpoint(file, line)) || changed;
        }
    }
    if (set && changed) {
        breakpointLines_[id].insert(line);
    } else if (!set) {
        if (const auto lines = breakpointLines_.find(id); lines != breakpointLines_.end()) {
            lines->second.erase(line);
            if (lines->second.empty()) breakpointLines_.erase(lines);
        }
    }
    return changed;
}

// ---- Objects the client saw --------------------------------------------------------------------------------------

void PlayerScriptDebugger::RootedAtoms::keep(vexcore::Atom value) {
    if (count % AtomChunk::kAtoms == 0) chunks.push_back(std::make_unique<AtomChunk>(gc));
    chunks.back()->atoms[count % AtomChunk::kAtoms] = value;
    ++count;
}

void PlayerScriptDebugger::RootedAtoms::clear() {
    chunks.clear();
    count = 0;
}

void PlayerScriptDebugger::keepSent(vexcore::Atom value) { sent_.keep(value); }

void PlayerScriptDebugger::forgetSent() { sent_.clear(); }

// ---- Watchpoints ------------------------------------------------------------------------------------------------

vexcore::Atom PlayerScriptDebugger::slotValue(const Watchpoint& watch) const {
    return vexcore::atomObject(watch.object)->getSlotAtom(watch.slot);
}

PlayerScriptDebugger::WatchOutcome PlayerScriptDebugger::setWatchpoint(vexcore::Atom objectId, std::string_view name,
                                                                        int32_t kind, int32_t watchId) {
    vexcore::String* local = core_.internStringUTF8(std::string(name).c_str());
    auto existing = watchpoints_.end();
    for (auto it = watchpoints_.begin(); it != watchpoints_.end(); ++it) {
        if (it->object == objectId && it->name == local) existing = it;
    }
    WatchOutcome outcome;
    if (kind == 0) {
        if (existing == watchpoints_.end()) return outcome;
        outcome = {true, kWriteWatch, existing->watchId};
        watchpoints_.erase(existing);
    } else {
        if ((kind & kReadWatchBit) != 0) return outcome;
        if (!debugvalues::isLiveId(core_, objectId, vexcore::kObjectTag)) return outcome;
        // The name must be a variable or a constant of the object's class chain.
        vexcore::Traits* traits = vexcore::atomObject(objectId)->traits();
        vexcore::TraitsBindings* bindings = traits != nullptr ? traits->getTraitsBindings() : nullptr;
        if (bindings == nullptr) return outcome;
        const vexcore::Binding binding = bindings->findByName(local).binding;
        if (!vexcore::isSlotBinding(binding)) return outcome;
        Watchpoint watch{watchId, objectId, local, vexcore::bindingIndex(binding), vexcore::kUndefinedAtom};
        watch.lastValue = slotValue(watch);
        outcome.done = true;
        if (existing != watchpoints_.end()) {
            outcome.previousKind = kWriteWatch;
            outcome.previousId = existing->watchId;
            *existing = watch;
        } else {
            watchpoints_.push_back(watch);
        }
    }
    rootWatchpoints();
    return outcome;
}

void PlayerScriptDebugger::rootWatchpoints() {
    // The watched objects, their names and last values stay alive while they are watched, however many.
    // The new chunks are filled before the old ones let their values go.
    RootedAtoms roots(core_.gc());
    for (const Watchpoint& watch : watchpoints_) {
        roots.keep(watch.object);
        roots.keep(vexcore::stringAtom(watch.name));
        roots.keep(watch.lastValue);
    }
    watchRoots_ = std::move(roots);
}

bool PlayerScriptDebugger::watchpointHit() {
    for (const Watchpoint& watch : watchpoints_) {
        if (!sameSlotValue(slotValue(watch), watch.lastValue)) return true;
    }
    return false;
}

}  // namespace lumio
