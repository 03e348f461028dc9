/*
 * Turns text, 16-bit strings, indexes and numbers into name atoms. Each method gets a string from
 * nameTable_ and wraps it through nameAtom, so the table does the interning and lookup.
 */
#include <cmath>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyNameTable.h"
#include "player/legacy/LegacyNumberFormat.h"
#include "player/legacy/LegacyRuntime.h"

namespace lumio {

namespace {

ScriptAtom nameAtom(const StringRep16* name) {
    ScriptAtom atom;
    atom.makeName(name);
    return atom;
}

}  // namespace

ScriptAtom LegacyRuntime::internName(const char* text) { return nameAtom(nameTable_->internText(text, contentVersion())); }

ScriptAtom LegacyRuntime::internString16(StringRep16& text) { return nameAtom(nameTable_->internString16(&text)); }

ScriptAtom LegacyRuntime::nameForIndex(int32_t index) { return nameAtom(nameTable_->nameForIndex(index)); }

ScriptAtom LegacyRuntime::nameForNumber(double value) {
    // The range test comes before the cast, which is undefined for doubles outside int32_t; NaN
    // fails it too. So 3.0 and -0.0 become indexes 3 and 0, while 3.5 and 2147483648.0 go through
    // text.
    if (value >= -2147483648.0 && value < 2147483648.0 && std::trunc(value) == value) {
        return nameForIndex(static_cast<int32_t>(value));
    }
    char* text = doubleToString(value);
    const ScriptAtom name = nameAtom(nameTable_->internText(text, 6));
    pelgc::systemFree(text);
    return name;
}

ScriptAtom LegacyRuntime::playerName(LegacyPlayerName name) const { return nameAtom(nameTable_->playerName(name)); }

ScriptAtom LegacyRuntime::clipEventName(std::size_t index) const { return nameAtom(nameTable_->clipEventName(index)); }

}  // namespace lumio
