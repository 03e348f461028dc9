#include "vm/core/VmCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CodeContext.h"
#include "vm/core/ExecutionHooks.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodFilter.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/String.h"
#include "vm/core/VmCoreNativeClassEntries.h"

namespace vexcore {

namespace {

// The cores by collector, for getActiveCore. (The collector has no field of its own for its core.)
std::mutex coreRegistryLock;
std::vector<std::pair<const pelgc::GC*, VmCore*>>& coreRegistry() {
    static std::vector<std::pair<const pelgc::GC*, VmCore*>> cores;
    return cores;
}

constexpr const char* kCoreStringTexts[] = {
#define CORE_STRING(name, text) text,
#include "vm/core/CoreStrings.def"
#undef CORE_STRING
};
static_assert(std::size(kCoreStringTexts) == kCoreStringCount);

}  // namespace

VmCore::VmCore(pelgc::GC* gc, int32_t series)
    : GCRoot(gc),
      StringContext(gc),
      throwHooks_(*this),
      thrower_(*this, throwHooks_),
      callStack_(*this),
      series_(series),
      console_(this),
      collectorObserver_(gc, this),
      nativeClassEntries_(std::make_unique<NativeClassEntries>()) {
    {
        std::lock_guard<std::mutex> guard(coreRegistryLock);
        coreRegistry().emplace_back(gc, this);
    }
    rehashStringTable(kInitialInternCapacity);
    rehashNamespaceTable(kInitialInternCapacity);
    makeConstants();
    makePublicNamespaces();
}

VmCore::~VmCore() {
    // Environments the collector finalizes after the core find themselves in no list.
    for (MethodEnv* env : notingEnvs_) env->setNotingIndex(-1);
    {
        std::lock_guard<std::mutex> guard(coreRegistryLock);
        auto& cores = coreRegistry();
        cores.erase(std::remove(cores.begin(), cores.end(), std::pair<const pelgc::GC*, VmCore*>(gc(), this)),
                    cores.end());
    }
    // The references of the fields and the tables are given back while the collector is still
    // there (a collector destroyed first has detached its roots); the objects themselves are the
    // collector's.
    if (GCRoot::gc() != nullptr) releaseHoldings();
    pelgc::systemFree(stringTable_.slots);
    pelgc::systemFree(namespaceTable_.slots);
}

void VmCore::releaseHoldings() {
    // The public set holds its namespaces without counts: it lets go of them before the table's counts
    // go and the namespaces are freed, so that the set, which the collector may still find through a
    // stale word (of a stack, say) and mark, points at nothing freed and then reused.
    if (publicNamespaces_ != nullptr) {
        for (int32_t i = 0; i < publicNamespaces_->count(); ++i) publicNamespaces_->setAt(i, nullptr);
    }
    rememberInterned(nullptr, nullptr);
    for (int32_t i = 0; i < stringTable_.capacity; ++i) {
        if (reinterpret_cast<uintptr_t>(stringTable_.slots[i]) > 1)
            pelgc::RCObject::decrementRef(static_cast<String*>(stringTable_.slots[i]));
    }
    for (int32_t i = 0; i < namespaceTable_.capacity; ++i) {
        if (namespaceTable_.slots[i] != nullptr)
            pelgc::RCObject::decrementRef(static_cast<Namespace*>(namespaceTable_.slots[i]));
    }
    for (String* constant : constants_) pelgc::RCObject::decrementRef(constant);
    for (String* text : booleanStrings_) pelgc::RCObject::decrementRef(text);
    pelgc::RCObject::decrementRef(publicNamespace_);
}

void VmCore::moveDefinitionGeneration() {
    ++definitionGeneration_;
    for (MethodEnv* env : notingEnvs_) env->forgetNotes();
    notingEnvs_.clear();
}

void VmCore::addNotingEnv(MethodEnv* env) {
    env->setNotingIndex(static_cast<int32_t>(notingEnvs_.size()));
    notingEnvs_.push_back(env);
}

void VmCore::removeNotingEnv(MethodEnv* env) {
    // The last environment takes the place of the one that goes.
    const auto index = static_cast<std::size_t>(env->notingIndex());
    MethodEnv* last = notingEnvs_.back();
    notingEnvs_[index] = last;
    last->setNotingIndex(static_cast<int32_t>(index));
    notingEnvs_.pop_back();
    env->setNotingIndex(-1);
}

void VmCore::updateCallObserver() {
    callObserver_ = executionObserver_ != nullptr && executionObserver_->watchesCalls() ? executionObserver_ : nullptr;
}

VmCore* VmCore::getActiveCore() {
    const pelgc::GC* current = pelgc::GC::current();
    if (current == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(coreRegistryLock);
    for (const auto& [owner, core] : coreRegistry()) {
        if (owner == current) return core;
    }
    return nullptr;
}

void VmCore::makeConstants() {
    // 1. The shared empty and one-unit strings, interned first so that every later string of that
    //    text (the constants among them) is the shared one.
    makeSharedStrings();
    (void)internString(emptyString());
    for (uint32_t unit = 0; unit < 128; ++unit) (void)internString(oneUnitString(unit));

    // 2. The constant strings: interned static strings over the program's text, except
    //    "<anonymous>", which is static but never interned.
    for (int32_t i = 0; i < kCoreStringCount; ++i) {
        constants_[i] = i == static_cast<int32_t>(CoreString::kAnonymous)
                            ? newConstantStringLatin1(kCoreStringTexts[i])
                            : internConstantStringLatin1(kCoreStringTexts[i]);
    }
    nanAtom_ = allocDouble(std::numeric_limits<double>::quiet_NaN());
    // Each field holds a counted reference (the core itself is a root, which counts do not see).
    for (String* constant : constants_) constant->incrementRef();

    // 3. The boolean pair, indexed by the boolean payload bit.
    booleanStrings_[0] = constant(CoreString::kFalse);
    booleanStrings_[1] = constant(CoreString::kTrue);
    for (String* text : booleanStrings_) text->incrementRef();
}

void VmCore::makePublicNamespaces() {
    // 1. The public namespace: empty URI, version index 0, interned.
    String* empty = emptyString();
    publicNamespace_ = internNamespace(newPublicNamespace(empty, Namespace::kPublic, 0));
    publicNamespace_->incrementRef();

    // 2. The empty set, the empty URI as the first versioned URI, and the 79 public namespaces by
    //    version index.
    emptyNamespaceSet_ = NamespaceSet::create(gc(), 0);
    const char* const emptyUri[] = {"", nullptr};
    addVersionedURIs(emptyUri);
    publicNamespaces_ = NamespaceSet::create(gc(), ApiVersions::kIndexCount);
    for (int32_t index = 0; index < ApiVersions::kIndexCount; ++index) {
        publicNamespaces_->setAt(index, internNamespace(newPublicNamespace(empty, Namespace::kPublic, index)));
    }
}

int32_t VmCore::localeIndex() { return settings.localeIndex < 0 ? 0 : settings.localeIndex; }

ObjectModelHooks& VmCore::requireObjectModel() const {
    if (objectModel_ == nullptr) pelgc::GC::consistencyAbort("script object value without an object model");
    return *objectModel_;
}

// ---- Strings --------------------------------------------------------------------------------------

String* VmCore::newStringLatin1(const char* bytes, int32_t length) { return String::createLatin1(this, bytes, length); }

String* VmCore::newConstantStringLatin1(const char* text) { return String::createLatin1(this, text, -1, -1, true); }

String* VmCore::newStringUTF8(const char* text, int32_t length, bool strict) {
    return String::createUTF8(this, text, length, -1, false, strict);
}

String* VmCore::newStringUTF16(const char16_t* units, int32_t length, bool strict) {
    return String::createUTF16(this, units, length, -1, false, strict);
}

String* VmCore::newStringUTF16Swapped(const char16_t* units, int32_t length) {
    if (units == nullptr) return emptyString();
    if (length < 0) length = wideStrlen(units);
    if (length == 0) return emptyString();
    std::vector<char16_t> swapped(units, units + length);
    for (char16_t& unit : swapped) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    return String::createUTF16(this, swapped.data(), length);
}

String* VmCore::intToString(int32_t value) { return NumericUtil::intToString(this, value, false); }

String* VmCore::uintToString(uint32_t value) {
    return NumericUtil::intToString(this, static_cast<int32_t>(value), true);
}

// The shortest form depends on no compatibility switch.
String* VmCore::doubleToString(double value) {
    return NumericUtil::doubleToString(this, DoubleToTextMode::shortest, 15, value);
}

String* VmCore::concatStrings(String* a, String* b) {
    String* nullText = constant(CoreString::kNull);
    return String::concat(a != nullptr ? a : nullText, b != nullptr ? b : nullText);
}

// ---- Settings and interrupts ------------------------------------------------------------------------

uint8_t VmCore::executionModeFromConfig(int32_t value) {
    switch (value) {
        case 2: return 1;
        case 0: return 2;
        default: return 0;
    }
}

void VmCore::setStackLimit(uintptr_t limit) {
    realStackLimit_ = limit;
    // Restored before the reason is read: a request racing with this store raises the limit again.
    (void)restoreStackLimit();
    if (unpackInterrupts(interrupts_.load(std::memory_order_seq_cst)).pending != kNoInterrupt) {
        stackLimit_.store(kRaisedStackLimit, std::memory_order_relaxed);
    }
}

bool VmCore::restoreStackLimit() {
    // Sequentially consistent, as are a request's two steps and the owner's reads and takes of the
    // reason: when this overwrites a request's raise, the request recorded its reason earlier in that
    // single order, so the owner's next read of the reason sees it.
    const uintptr_t before = stackLimit_.exchange(realStackLimit_, std::memory_order_seq_cst);
    return before != realStackLimit_;
}

void VmCore::requestInterrupt(int32_t reason) {
    // A termination waiting is never replaced (by a time-out, say): it ends the script for good.
    const auto replace = [](int32_t waiting, int32_t next) { return waiting == kWorkerTermination ? waiting : next; };
    (void)updateInterrupts([reason, &replace](InterruptState state) {
        if (state.pending == kSafepointPoll) {
            // A poll in flight keeps its place; the reason waits behind it (another poll is the same poll).
            if (reason != kSafepointPoll) state.deferred = replace(state.deferred, reason);
        } else if (reason == kSafepointPoll) {
            // The poll goes first; a reason pending now waits behind it.
            if (state.pending != kNoInterrupt) state.deferred = replace(state.deferred, state.pending);
            state.pending = kSafepointPoll;
        } else {
            state.pending = replace(state.pending, reason);
        }
        return state;
    });
    // The reason is recorded before the limit rises (both sequentially consistent): the owner restores
    // the limit before it reads the reason, so either it sees this reason or its restore comes first
    // and the raise stays.
    stackLimit_.store(kRaisedStackLimit, std::memory_order_seq_cst);
}

int32_t VmCore::takeInterrupt() {
    (void)restoreStackLimit();
    return updateInterrupts([](InterruptState state) { return InterruptState{kNoInterrupt, state.deferred}; }).pending;
}

void VmCore::setDeferredInterrupt(int32_t reason) {
    (void)updateInterrupts([reason](InterruptState state) { return InterruptState{state.pending, reason}; });
}

}  // namespace vexcore
