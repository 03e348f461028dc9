/*
 * Attaches to the core as its execution observer and turns the callbacks into stops, trace output
 * and source tables. Registering a pool collects its files and lines, from a compiled debug table
 * or by decoding method bodies, and line events look them up for breakpoints. A line event first
 * updates the top call record, then tests step, breakpoint and pause against it. The step methods
 * only set depth bounds for later line events to compare. Safe point, parse and entry events are
 * passed on to the sampler, because the core reports them to this object while it is the observer.
 */
#include "vm/debugger/Debugger.h"

#include <chrono>
#include <span>

#include "vm/core/BlockParser.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/CallStack.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/MethodDebugInfo.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/TextWriter.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/sampler/Sampler.h"

namespace vexcore {

namespace {

// Milliseconds of the system clock; the constructor keeps one reading and elapsedMillis subtracts
// it from a later one.
uint64_t wallClockMillis() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The record's line before the first debugline of its frame.
constexpr int32_t kNoLine = 0;

}  // namespace

Debugger::Debugger(VmCore& core, int32_t consoleTraceLevel)
    : core_(core),
      consoleLevel_(consoleTraceLevel),
      listenerRoot_(core.gc(), &listener_, sizeof listener_),
      startMillis_(wallClockMillis()) {
    core.setExecutionObserver(this);
    core.setDebugger(this);
    // A debugger reporter that is already installed keeps its place; the destructor likewise
    // clears the hook only when it still holds this one.
    if (core.throwHooks().debugger() == nullptr) core.throwHooks().setDebugger(&exceptionReporter_);
    PoolGoneNotices::instance().listen(&core, &poolForgetter_);
}

Debugger::~Debugger() {
    PoolGoneNotices::instance().stopListening(&poolForgetter_);
    // Each slot is given back only while it still holds this object, so a debugger attached later
    // is not detached here. The observer role goes to the core's sampler, which until now got its
    // events through this object.
    if (core_.executionObserver() == this) core_.setExecutionObserver(core_.sampler());
    if (core_.debugger() == this) core_.setDebugger(nullptr);
    if (core_.throwHooks().debugger() == &exceptionReporter_) core_.throwHooks().setDebugger(nullptr);
}

bool Debugger::ExceptionReporter::reportException(ScriptException& exception, bool willBeCaught) {
    return debugger_.reportException(exception.value(), willBeCaught);
}

// ---- Blocks -------------------------------------------------------------------------------------------------

void Debugger::registerPool(PoolObject* pool, String* blockName) {
    // A pool is scanned once; a second call changes nothing, not even the block's name.
    if (poolIndex_.contains(pool)) return;
    // A block parsed before this debugger was attached has no records of its methods' registers yet.
    BlockParser::attachMissingDebugRecords(pool);
    auto block = std::make_unique<BlockDebugInfo>(blockName, static_cast<int32_t>(pool->blockLength()));
    const CompiledBlockRecord* compiled = pool->compiledRecord();
    for (uint32_t i = 0; i < pool->methodCount(); ++i) {
        MethodInfo* method = pool->getMethod(i);
        if (method == nullptr) continue;
        // A compiled method has no body to scan: its block's debug table gives its source and lines.
        if (method->isCompiled()) {
            if (compiled != nullptr && compiled->debugTable != nullptr && i < compiled->methodCount) {
                addCompiledLines(*block, pool, method, compiled->debugTable[i]);
            }
        } else if (!method->isNative() && method->hasBody()) {
            scanMethod(*block, pool, method);
        }
    }
    // The map holds a plain pointer to a block that blocks_ owns. The block is allocated on its
    // own, so the pointer stays valid when the vector moves its elements.
    poolIndex_.emplace(pool, block.get());
    blocks_.push_back(std::move(block));
}

void Debugger::forgetPool(const PoolObject* pool) {
    const auto found = poolIndex_.find(pool);
    if (found == poolIndex_.end()) return;
    // The pointer is read before the erase, which invalidates the iterator. The map entry goes
    // before the block is freed, so blockOf cannot find a dangling pointer.
    const BlockDebugInfo* block = found->second;
    poolIndex_.erase(found);
    std::erase_if(blocks_, [block](const std::unique_ptr<BlockDebugInfo>& known) { return known.get() == block; });
}

void Debugger::addCompiledLines(BlockDebugInfo& block, PoolObject* pool, MethodInfo* method,
                                const CompiledMethodDebugEntry& entry) {
    // An index of 0 or less, or one past the string pool, leaves the method without source lines.
    if (entry.sourceFile <= 0 || static_cast<uint32_t>(entry.sourceFile) >= pool->stringCount()) return;
    SourceFileInfo& source = block.fileFor(pool->getString(static_cast<uint32_t>(entry.sourceFile)));
    // With no line array the loop adds nothing, but the file is already listed in the block.
    for (int32_t i = 0; entry.lines != nullptr && i < entry.lineCount; ++i) source.addLine(entry.lines[i], method);
}

// Walks the body in code order, because a DebugFile sets the source for the DebugLine instructions
// after it. What was recorded before a decoding failure stays.
void Debugger::scanMethod(BlockDebugInfo& block, PoolObject* pool, MethodInfo* method) {
    // The parser checked that the code lies inside the block.
    const uint32_t codeLength = method->codeLength();
    const InstructionDecoder decoder(std::span<const uint8_t>(pool->blockBytes() + method->codePos(), codeLength));
    MethodDebugInfo* info = pool->methodDebugInfo(static_cast<uint32_t>(method->methodId()));
    SourceFileInfo* source = nullptr;
    for (uint32_t offset = 0; offset < codeLength;) {
        DecodedInstruction instruction;
        // Malformed code ends the scan quietly; the verifier reports it.
        if (decoder.decode(offset, instruction) != DecodeStatus::kOk) return;
        switch (instruction.opcode) {
            case Opcode::Debug:
                // Kind 1 names a register.
                if (instruction.firstByte == 1 && info != nullptr && instruction.operand1 < pool->stringCount()) {
                    info->setLocalName(static_cast<int32_t>(instruction.operand2),
                                       pool->getString(instruction.operand1));
                }
                break;
            case Opcode::DebugFile:
                // A name index outside the pool is ignored, so the earlier source stays in effect.
                if (instruction.operand1 < pool->stringCount()) {
                    source = &block.fileFor(pool->getString(instruction.operand1));
                }
                break;
            case Opcode::DebugLine:
                // Lines before the first DebugFile belong to no source and are dropped. The source
                // records the line with its method; the method's own record, when there is one,
                // gets the line too.
                if (source != nullptr) {
                    source->addLine(static_cast<int32_t>(instruction.operand1), method);
                    if (info != nullptr) info->addLine(static_cast<int32_t>(instruction.operand1));
                }
                break;
            default:
                break;
        }
        offset = instruction.nextOffset();
    }
}

BlockDebugInfo* Debugger::blockOf(const PoolObject* pool) const {
    auto found = poolIndex_.find(pool);
    return found != poolIndex_.end() ? found->second : nullptr;
}

// Null when the frame has no method or no file yet, when its pool is not registered, or when the
// block never named that file. For onLineChange this means that no breakpoint can match.
SourceFileInfo* Debugger::sourceOf(const CallFrameRecord& record) const {
    const MethodInfo* method = record.method();
    if (method == nullptr || record.file() == nullptr) return nullptr;
    const BlockDebugInfo* block = blockOf(method->pool());
    return block != nullptr ? block->fileNamed(record.file()) : nullptr;
}

// ---- Following the code ----------------------------------------------------------------------------------

void Debugger::onSafePoint() {
    if (Sampler* sampler = core_.sampler()) sampler->onSafePoint();
}

void Debugger::onBlockParsed(PoolObject& pool) {
    if (Sampler* sampler = core_.sampler()) sampler->onBlockParsed(pool);
}

void Debugger::onFileChange(String* file) {
    // The file stays on the frame's record, where the breakpoint lookup and both traces read it on
    // later events.
    if (CallFrameRecord* top = core_.callStack().recordTop()) top->setFile(file);
}

void Debugger::onLineChange(int32_t line) {
    // 1. The top frame's line.
    CallFrameRecord* top = core_.callStack().recordTop();
    if (top == nullptr) return;
    const int32_t previous = top->line();
    // Set before any stop, so that a host inspecting the frame sees the line being entered.
    top->setLine(line);
    const bool firstLine = previous == kNoLine;
    // Several events for one line count once: going 7, 7, 8 in a frame, the second 7 neither
    // traces nor stops.
    if (previous == line && !firstLine) return;
    // 2. The trace of every new line but a frame's first.
    if (!firstLine) writeLineTrace(line);
    // 3. A step ends here; a frame's first line stops for nothing else.
    if (stepping_ && stopAboveDepth_ != -1 && top->depth() < stopAboveDepth_) return stop();
    if (firstLine) return;
    // A bound of -1 accepts a new line at any depth; otherwise the frame must be at that depth or
    // a smaller one. With a bound of 3, a line at depth 4 runs on and one at depth 3 or 2 stops.
    if (stepping_ && (stopAtDepth_ == -1 || stopAtDepth_ >= top->depth())) return stop();
    // 4. A breakpoint on the line.
    const SourceFileInfo* source = sourceOf(*top);
    if (source != nullptr && source->isBreakpoint(line)) return stop();
    // 5. Somebody asked to pause.
    if (pauseRequested()) stop();
}

void Debugger::stop() {
    // The host's command loop may start a new step; the one that led here is over.
    stepping_ = false;
    stopAtDepth_ = -1;
    stopAboveDepth_ = -1;
    suspendForDebugger();
}

void Debugger::onMethodEntry(MethodEnv* env) {
    // The sampler counts entries; it observes through the debugger while one is attached.
    if (Sampler* sampler = core_.sampler()) sampler->onMethodEntry(env);
    writeMethodTrace(env->method());
    // Native methods are traced like the others but go no further than this.
    if (!env->method()->isNative()) methodEntered(env);
}

int32_t Debugger::currentDepth() const {
    const CallFrameRecord* top = core_.callStack().recordTop();
    return top != nullptr ? top->depth() : 0;
}

// Stops at the next new line in any frame, whether called, current or calling. A frame's first
// line ends the step only when its depth is smaller than the one the step began at.
void Debugger::beginStepIn() {
    stepping_ = true;
    stopAtDepth_ = -1;
    stopAboveDepth_ = currentDepth();
}

// Begun at depth 3, it ignores lines in callees at depth 4 and stops at a new line at depth 3 or
// less, or at a first line at depth 2 or less.
void Debugger::beginStepOver() {
    stepping_ = true;
    stopAtDepth_ = currentDepth();
    stopAboveDepth_ = currentDepth();
}

// Begun at depth 3, it sets the bound to 2: further lines at depth 3 run on, and the first new
// line in the caller stops.
void Debugger::beginStepOut() {
    stepping_ = true;
    stopAtDepth_ = currentDepth() - 1;
    stopAboveDepth_ = currentDepth();
}

// ---- Inspection ------------------------------------------------------------------------------------------

int32_t Debugger::frameCount() const {
    int32_t count = 0;
    // The count ends at kMaxFrames however deep the stack is; frameAt has no such limit and walks
    // as far as it is asked.
    for (const CallFrameRecord* record = core_.callStack().recordTop(); record != nullptr && count < kMaxFrames;
         record = record->previous()) {
        ++count;
    }
    return count;
}

// Frame 0 is the newest and each step goes to its caller. A negative n, or one past the oldest
// frame, gives null, which inspectFrame turns into an empty optional.
CallFrameRecord* Debugger::frameAt(int32_t n) const {
    if (n < 0) return nullptr;
    CallFrameRecord* record = core_.callStack().recordTop();
    for (int32_t i = 0; i < n && record != nullptr; ++i) record = record->previous();
    return record;
}

std::optional<FrameInspector> Debugger::inspectFrame(int32_t n) const {
    CallFrameRecord* record = frameAt(n);
    if (record == nullptr) return std::nullopt;
    return FrameInspector(*this, *record, n);
}

// ---- Trace -----------------------------------------------------------------------------------------------

uint64_t Debugger::elapsedMillis() const { return wallClockMillis() - startMillis_; }

String* Debugger::argumentsText() const {
    String* text = core_.internConstantStringLatin1("");
    // The declared parameters: arguments past them are in the rest array, not in the registers.
    std::optional<FrameInspector> top = inspectFrame(0);
    std::span<const Atom> arguments;
    // Without a frame, or when its arguments cannot be read, the text is empty. Otherwise the
    // values are joined by commas without spaces, as in "1,2".
    if (!top || !top->arguments(arguments)) return text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text = core_.concatStrings(text, core_.internConstantStringLatin1(","));
        text = core_.concatStrings(text, core_.atomToString(arguments[i]));
    }
    return text;
}

void Debugger::writeLineTrace(int32_t line) {
    // The listener runs script, whose own line and entry events come back to the trace methods.
    // The flag, shared by both, makes those nested calls return at once, so tracing cannot
    // recurse.
    if (tracing_) return;
    tracing_ = true;
    if (isObjectAtom(listener_) && listenerLevel_ > 2) callListener(line, false);
    if (consoleLevel_ > 2) {
        const CallFrameRecord* top = core_.callStack().recordTop();
        TextWriter& console = core_.console();
        console.writeUint64(elapsedMillis()).write(" DUDADU: LINE ").write("   ").writeInt(line);
        if (top != nullptr && top->file() != nullptr) {
            console.write("\t\t ").writeString(top->file()).write("\n");
        } else {
            console.write("\t\t ??? \n");
        }
    }
    tracing_ = false;
}

void Debugger::writeMethodTrace(MethodInfo* method) {
    if (tracing_) return;
    tracing_ = true;
    const bool withArguments = core_.callStack().recordTop() != nullptr;
    // Levels above 0 report entries, levels above 2 report lines as well, and levels 2 and 4 add
    // the argument text. So 1 gives entries only, 2 entries with arguments, 3 entries and lines,
    // and 4 all of it. The console level works the same way, independently of the listener's.
    if (isObjectAtom(listener_) && listenerLevel_ > 0) callListener(0, listenerLevel_ == 2 || listenerLevel_ == 4);
    if (consoleLevel_ > 0) {
        TextWriter& console = core_.console();
        String* name = method != nullptr ? method->getMethodName() : nullptr;
        console.writeUint64(elapsedMillis()).write(" DUDADU: MTHD ");
        if (name != nullptr && name->length() > 0) {
            console.writeString(name);
        } else {
            console.write("<unknown>");
        }
        console.write(" (");
        if (withArguments && (consoleLevel_ == 2 || consoleLevel_ == 4)) console.writeString(argumentsText());
        console.write(")\n");
    }
    tracing_ = false;
}

void Debugger::callListener(int32_t line, bool withArguments) {
    const CallFrameRecord* top = core_.callStack().recordTop();
    // File and method name come from the top record, so without one the listener is not called.
    if (top == nullptr || top->method() == nullptr) return;
    String* empty = core_.internConstantStringLatin1("");
    String* methodName = top->method()->getMethodName();
    Atom argv[5] = {listener_, stringAtom(top->file() != nullptr ? top->file() : empty), VmCore::intToAtom(line),
                    stringAtom(methodName != nullptr ? methodName : empty),
                    stringAtom(withArguments && line == 0 ? argumentsText() : empty)};
    // What the listener throws is dropped.
    (void)catchScriptException(core_, [&] { (void)atomObject(listener_)->call(4, argv); }, [](ScriptException*) {});
}

}  // namespace vexcore
