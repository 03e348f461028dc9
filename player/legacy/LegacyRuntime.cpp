/*
 * Makes the legacy machine's values and objects on the player's heap and links timelines to their
 * script objects. Numbers become atoms, either packed or boxed, and a timeline's object is made on
 * first request and kept on its display node. New objects are stamped with the runtime's current
 * and effective security contexts before the creation hook runs. A process-wide list, guarded by
 * one mutex, records which runtimes still exist. Many of the smaller functions are neutral
 * answers: null, false, zero or no action.
 */
#include "player/legacy/LegacyRuntime.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "net/security/SecurityContext.h"
#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerVm.h"
#include "base/text/CText.h"
#include "player/legacy/AuxiliaryData.h"
#include "player/legacy/LegacyActivation.h"
#include "player/legacy/LegacyGlobalObject.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyClassRegistry.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyVersionVariable.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/text/StringRep16.h"
#include "player/legacy/natives/LegacyExternalInterface.h"
#include "player/legacy/natives/LegacySharedObjectList.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The runtimes not yet destroyed, of every player of the process (workers run on threads of their own).
std::vector<const LegacyRuntime*>& liveRuntimes() {
    // Built on first use, so it does not depend on the order of static initialization. The
    // reference outlives the call, so callers hold liveRuntimesLock() for as long as they use it.
    static std::vector<const LegacyRuntime*> live;
    return live;
}

std::mutex& liveRuntimesLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

// The roots register the addresses of this object's own fields, so a runtime must stay where it
// was built. sharedAux_ is the record's address with bit 0 set (0x1000 would become 0x1001), while
// the root covers the untagged pointer. Member order matters: gc_ comes before everything
// allocated or rooted on it. The recursion limit is the player's own if it has one, else a default
// chosen by isMaster().
LegacyRuntime::LegacyRuntime(CorePlayer& player)
    : player_(player),
      gc_(player.heap()),
      sharedAuxRecord_(new (&gc_) AuxiliaryData()),
      sharedAuxRoot_(&gc_, &sharedAuxRecord_, sizeof sharedAuxRecord_),
      sharedAux_(reinterpret_cast<uintptr_t>(sharedAuxRecord_) | 1),
      recursionLimit_(
          player.scriptRecursionLimit().value_or(player.isMaster() ? kMainRecursionLimit : kOtherRecursionLimit)),
      currentActivationRoot_(&gc_, &currentActivation_, sizeof currentActivation_),
      announcedFocusRoot_(&gc_, &announcedFocus_, sizeof announcedFocus_),
      fieldFocusParentRoot_(&gc_, &fieldFocusRecord_.parent, sizeof fieldFocusRecord_.parent),
      nameTable_(std::make_unique<LegacyNameTable>(player)) {
    const std::lock_guard<std::mutex> lock(liveRuntimesLock());
    liveRuntimes().push_back(this);
}

LegacyRuntime::~LegacyRuntime() {
    externalCallbacks_.reset();
    currentActivation_ = nullptr;
    setCurrentMovie(nullptr);
    setCodeMovie(nullptr);
    const std::lock_guard<std::mutex> lock(liveRuntimesLock());
    std::vector<const LegacyRuntime*>& live = liveRuntimes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Compares addresses and never reads through the pointer, so it can be asked about a runtime that
// is already destroyed. The lock is released on return, so the answer describes the moment of the
// call.
bool LegacyRuntime::isLive(const LegacyRuntime* runtime) {
    const std::lock_guard<std::mutex> lock(liveRuntimesLock());
    const std::vector<const LegacyRuntime*>& live = liveRuntimes();
    return std::find(live.begin(), live.end(), runtime) != live.end();
}

bool LegacyRuntime::isShuttingDown() const { return player_.isShutdownPending(); }

ScriptAtom LegacyRuntime::boxNumber(double value) {
    // Exactly a 29-bit integer (checked before converting: a double outside the int32 range or NaN has
    // no defined conversion).
    if (value >= -2147483648.0 && value < 2147483648.0) {
        const auto truncated = static_cast<int32_t>(value);
        // Shifting left and back by 3 keeps 29 bits and restores the sign. 268435455 survives, but
        // 268435456 comes back as -268435456, fails the comparison below and is boxed. 1.5
        // truncates to 1 and is boxed too.
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(truncated) << 3) >> 3;
        // The integer sits above three zero tag bits: 5 is stored as 40, and -1 as
        // 0xFFFFFFFFFFFFFFF8.
        if (static_cast<double>(low) == value) return ScriptAtom(static_cast<uint64_t>(static_cast<int64_t>(low)) << 3);
    }
    // Every call that gets here allocates a new box, so atoms of equal boxed numbers can differ in
    // their bits and must be compared by value.
    auto* box = static_cast<double*>(gc_.alloc(sizeof(double)));
    *box = value;
    return ScriptAtom::tagged(box, ScriptAtom::kNumberTag);
}

ScriptObject* LegacyRuntime::newLegacyObject(uint32_t capacity) {
    auto* object = new (&gc_) ScriptObject(*this, capacity);
    object->setBaseSecurityContext(currentContext_);
    object->setOwnSecurityContext(effectiveContext_);
    objectCreated(*object);
    return object;
}

int32_t LegacyRuntime::contentVersion() const { return player_.contentVersion(); }

int32_t LegacyRuntime::securityContextVersion(const SecurityContext& context) const { return context.version(); }

bool LegacyRuntime::canAccessScriptObject(const ScriptObject&, bool) { return true; }

ScriptObject* LegacyRuntime::constructGlobalObject(const char*, ScriptAtom) { return nullptr; }

void LegacyRuntime::traceWarning(const char*) {}

ScriptObject* LegacyRuntime::newPlainObject() { return newLegacyObject(0); }

ScriptObject* LegacyRuntime::newArrayObject() {
    ScriptObject* array = newLegacyObject(3);
    // newLegacyObject has already called objectCreated by now, so that hook sees the object before
    // it has the array kind.
    array->setKind(static_cast<uint8_t>(ScriptObjectKind::kArray));
    return array;
}

ScriptObject* LegacyRuntime::legacyObjectOf(ScriptThread& timeline) {
    SObject* node = clipNode(timeline);
    if (node == nullptr) return nullptr;
    if (auto* object = dynamic_cast<ScriptClipObject*>(node->scriptObject())) return object;
    // A node of a script movie has an object of the newer machine, and no legacy one.
    if (node->scriptObject() != nullptr) return nullptr;
    auto* object = new (&gc_) ScriptClipObject(timeline, *this);
    object->setBaseSecurityContext(currentContext_);
    object->setOwnSecurityContext(effectiveContext_);
    // Stored on the node before the hook and the version variable run, so a nested request for
    // this timeline finds this object instead of making a second one.
    node->setScriptObject(object);
    objectCreated(*object);
    if (isLevelTimeline(*this, timeline)) setVersionVariable(*this, *object);
    return object;
}

void LegacyRuntime::forgetLegacyObject(ScriptThread& timeline) {
    SObject* node = clipNode(timeline);
    // The type test leaves an object of the newer machine in place. After a clip object is
    // dropped, legacyObjectOf makes a fresh one.
    if (node != nullptr && dynamic_cast<ScriptClipObject*>(node->scriptObject()) != nullptr) node->setScriptObject(nullptr);
}

void LegacyRuntime::timelineEnding(ScriptThread& timeline) { detachClipObject(timeline); }

char* LegacyRuntime::targetPathOf(ScriptThread& timeline) {
    SObject* node = clipNode(timeline);
    const std::string path = node != nullptr ? dotTargetPath(*this, *node) : std::string();
    // The caller owns the copy. Null stands both for a timeline without a node and for an empty
    // path.
    return path.empty() ? nullptr : stringDuplicateN(path.data(), path.size());
}

ScriptObject* LegacyRuntime::findTargetPath(const char* path) {
    // Resolution starts at level 0's clip object, so without that level even a well-formed path
    // gives null.
    SObject* root = levelMovieNode(*this, 0);
    ScriptObject* start = root != nullptr ? clipObjectOfNode(*this, *root) : nullptr;
    return start != nullptr ? resolveTargetPath(*this, *start, path, 0, nullptr) : nullptr;
}

SObject* LegacyRuntime::securityContextRoot(SecurityContext*) {
    SObject* list = displayListRoot();
    // The context argument plays no part: the first child of the display list root at depth 0 is
    // the answer.
    for (SObject* child = list != nullptr ? list->firstChild() : nullptr; child != nullptr; child = child->nextSibling()) {
        if (child->depth == 0) return child;
    }
    return nullptr;
}

const SecurityContext* LegacyRuntime::clipMovieContext(SObject& clip) {
    auto* timeline = dynamic_cast<ScriptThread*>(clip.timeline());
    PlayerVm* vm = player().vm();
    return timeline != nullptr && vm != nullptr ? vm->movieSecurityContext(timeline->movie()) : nullptr;
}

char* LegacyRuntime::boundFieldText(ScriptThread&, ScriptAtom) { return nullptr; }

bool LegacyRuntime::setBoundFieldText(VariableBoundField&, const char*) { return false; }

int32_t LegacyRuntime::boundFieldScroll(VariableBoundField&, bool) { return 0; }

void LegacyRuntime::setBoundFieldScroll(VariableBoundField&, int32_t) {}

LegacyBoundVariables& LegacyRuntime::boundVariables() {
    if (boundVariables_ == nullptr) boundVariables_ = std::make_unique<LegacyBoundVariables>(gc_);
    return *boundVariables_;
}

bool LegacyRuntime::isGlobalPseudoMovie(const ScriptThread&) const { return false; }

void LegacyRuntime::slotAdded(ScriptObject&, ScriptVariable&) {}

// The work runs at once in the caller's context, so data needs to live only until this returns.
void LegacyRuntime::runInSecurityContext(SecurityContext*, void (*work)(void*), void* data) { work(data); }

// Called with both security contexts already set on the object; for a clip object, the node
// already points to it as well.
void LegacyRuntime::objectCreated(ScriptObject&) {}

void LegacyRuntime::objectGone(ScriptObject&) {}

void LegacyRuntime::clipObjectGone(ScriptObject&) {}

bool LegacyRuntime::argumentsAccessors(ScriptAtom*, ScriptAtom*) { return false; }

int32_t LegacyRuntime::clipMovieVersion(ScriptThread&) { return -1; }

int32_t LegacyRuntime::clipCharacterType(ScriptThread&) { return 0; }

void LegacyRuntime::storeClipEventMask(ScriptThread&, uint32_t) {}

void LegacyRuntime::variableChanged(ScriptObject&, ScriptAtom, ScriptAtom value, uint16_t) {
    // The bound name is tested first because boundValue() is dereferenced without a check of its
    // own. A value with no bound name causes no further work.
    if (!value.boundName().isUndefined()) noteBoundVariableChanged(*this, *value.boundValue());
}

void LegacyRuntime::variableDeleted(ScriptObject&, ScriptAtom) {}

}  // namespace lumio
