// The legacy runtime's defaults for what the AMF0 serialiser asks of the player: a runtime without
// registered classes or a Date class, and the legacy XML model's parser.
#include <cmath>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/legacy/xml/LegacyXmlNatives.h"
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

void LegacyRuntime::constructInstanceOf(ScriptObject& classFunction, ScriptObject& object) {
    const ScriptAtom prototype = readMember(classFunction, playerName(LegacyPlayerName::kPrototype));
    if (prototype.kind() == ScriptAtom::Kind::kObject && prototype.hasPayload()) {
        static_cast<void>(object.setPrototype(prototype, 0));
    }
}

ScriptObject* LegacyRuntime::constructDate() { return nullptr; }

bool LegacyRuntime::dateTime(const ScriptObject&, double*) { return false; }

void LegacyRuntime::setDateTime(ScriptObject&, double) {}

int32_t LegacyRuntime::timezoneOffsetMinutes(double milliseconds) {
    if (!std::isfinite(milliseconds)) return 0;
    const double minutes = (milliseconds - vexcore::DateTime::localTime(milliseconds)) / vexcore::DateTime::msPerMinute;
    return static_cast<int32_t>(std::trunc(minutes));
}

// The object becomes the document of the text, with the property lists a constructed document has; a
// malformed text still gives one, with its status.
bool LegacyRuntime::parseXmlDocument(ScriptObject& document, const LumioString16& text) {
    (void)LegacyXmlDocument::create(*this, text, &document);
    installLegacyXmlProperties(document, true);
    return true;
}

}  // namespace lumio
