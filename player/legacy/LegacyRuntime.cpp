#include "player/legacy/LegacyRuntime.h"


#include "net/security/SecurityContext.h"
#include "platform/gc/GC.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/AuxiliaryData.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/text/StringRep16.h"

namespace lumio {

LegacyRuntime::LegacyRuntime(CorePlayer& player)
    : player_(player),
      gc_(player.heap()),
      sharedAuxRecord_(new (&gc_) AuxiliaryData()),
      sharedAuxRoot_(&gc_, &sharedAuxRecord_, sizeof sharedAuxRecord_),
      sharedAux_(reinterpret_cast<uintptr_t>(sharedAuxRecord_) | 1) {}

LegacyRuntime::~LegacyRuntime() = default;

bool LegacyRuntime::isShuttingDown() const { return player_.isShutdownPending(); }

ScriptAtom LegacyRuntime::boxNumber(double value) {
    // Exactly a 29-bit integer (checked before converting: a double outside the int32 range or NaN has
    // no defined conversion).
    if (value >= -2147483648.0 && value < 2147483648.0) {
        const auto truncated = static_cast<int32_t>(value);
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(truncated) << 3) >> 3;
        if (static_cast<double>(low) == value) return ScriptAtom(static_cast<uint64_t>(static_cast<int64_t>(low)) << 3);
    }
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

ScriptAtom LegacyRuntime::internName(const char*) { return ScriptAtom::undefined(); }

ScriptAtom LegacyRuntime::callMethodByName(ScriptObject&, const char*) { return ScriptAtom::undefined(); }

ScriptObject* LegacyRuntime::constructGlobalObject(const char*, ScriptAtom) { return nullptr; }

void LegacyRuntime::traceWarning(const char*) {}

ScriptObject* LegacyRuntime::newPlainObject() { return newLegacyObject(0); }

ScriptObject* LegacyRuntime::newArrayObject() {
    ScriptObject* array = newLegacyObject(3);
    array->setKind(static_cast<uint8_t>(ScriptObjectKind::kArray));
    return array;
}

ScriptObject* LegacyRuntime::legacyObjectOf(ScriptThread&) { return nullptr; }

void LegacyRuntime::forgetLegacyObject(ScriptThread&) {}

char* LegacyRuntime::targetPathOf(ScriptThread&) { return nullptr; }

ScriptObject* LegacyRuntime::findTargetPath(const char*) { return nullptr; }

bool LegacyRuntime::isGlobalPseudoMovie(const ScriptThread&) const { return false; }

void LegacyRuntime::slotAdded(ScriptObject&, ScriptVariable&) {}

void LegacyRuntime::runInSecurityContext(SecurityContext*, void (*work)(void*), void* data) { work(data); }

void LegacyRuntime::objectCreated(ScriptObject&) {}

void LegacyRuntime::objectGone(ScriptObject&) {}

bool LegacyRuntime::callMethod(ScriptObject&, ScriptObject&, const ScriptAtom*, int, RCScriptAtom*) { return false; }

bool LegacyRuntime::argumentsAccessors(ScriptAtom*, ScriptAtom*) { return false; }

int32_t LegacyRuntime::clipMovieVersion(ScriptThread&) { return -1; }

int32_t LegacyRuntime::clipCharacterType(ScriptThread&) { return 0; }

void LegacyRuntime::storeClipEventMask(ScriptThread&, uint32_t) {}

void LegacyRuntime::variableChanged(ScriptObject&, ScriptAtom, ScriptAtom, uint16_t) {}

void LegacyRuntime::variableDeleted(ScriptObject&, ScriptAtom) {}

}  // namespace lumio
