// The legacy runtime's defaults for what the AMF0 serialiser asks of the player: a runtime without
// registered classes, a Date class or an XML parser.
#include <cmath>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "vm/builtins/DateTime.h"

namespace lumio {
namespace {

// Prototype chains longer than this are taken to be cycles.
constexpr int kMaxMemberPrototypes = 256;

}  // namespace

ScriptAtom LegacyRuntime::readMember(ScriptObject& object, ScriptAtom name) {
    ScriptObject* holder = &object;
    for (int links = 0; holder != nullptr && links <= kMaxMemberPrototypes; ++links) {
        if (ScriptVariable* slot = holder->findSlot(name)) return slot->value.unwrapped();
        holder = holder->getPrototype();
    }
    return ScriptAtom::undefined();
}

ScriptAtom LegacyRuntime::registeredClassName(ScriptObject&) { return ScriptAtom::undefined(); }

ScriptObject* LegacyRuntime::findRegisteredClass(const char*) { return nullptr; }

void LegacyRuntime::constructInstanceOf(ScriptObject& classFunction, ScriptObject& object) {
    const ScriptAtom prototype = readMember(classFunction, internName("prototype"));
    if (prototype.kind() == ScriptAtom::Kind::kObject && prototype.hasPayload()) {
        static_cast<void>(object.setPrototype(prototype, 0));
    }
}

void LegacyRuntime::makeInstanceOf(ScriptObject&, const char*) {}

ScriptObject* LegacyRuntime::constructDate() { return nullptr; }

bool LegacyRuntime::dateTime(const ScriptObject&, double*) { return false; }

void LegacyRuntime::setDateTime(ScriptObject&, double) {}

int32_t LegacyRuntime::timezoneOffsetMinutes(double milliseconds) {
    if (!std::isfinite(milliseconds)) return 0;
    const double minutes = (milliseconds - vexcore::DateTime::localTime(milliseconds)) / vexcore::DateTime::msPerMinute;
    return static_cast<int32_t>(std::trunc(minutes));
}

bool LegacyRuntime::parseXmlDocument(ScriptObject&, const LumioString16&) { return false; }

}  // namespace lumio
