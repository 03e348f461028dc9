/*
 * Keeps one file-wide pointer to the string operations table in use. It starts at a built-in
 * table, so a call made before the string layer installs its own still finds functions to run.
 */
#include "player/legacy/LegacyStringOps.h"

#include "platform/gc/SystemAlloc.h"

namespace lumio {

namespace {

const StringRep16* builtInLowerTwin(const StringRep16* name) { return name; }
uint32_t builtInLength(const StringRep16*) { return 1; }
char* builtInText(const StringRep16*) { return newEmptyCText(); }
StringRep16* builtInFromCText(LegacyRuntime&, const char*, int32_t) { return nullptr; }

constexpr LegacyStringOps kBuiltInStringOps{builtInLowerTwin, builtInLength, builtInText, builtInText,
                                            builtInFromCText};
const LegacyStringOps* installedStringOps = &kBuiltInStringOps;

}  // namespace

void installLegacyStringOps(const LegacyStringOps* ops) {
    // Only the address is kept; a reference handed out earlier still names the former table.
    installedStringOps = ops != nullptr ? ops : &kBuiltInStringOps;
}

const LegacyStringOps& legacyStringOps() { return *installedStringOps; }

char* newEmptyCText() {
    auto* text = static_cast<char*>(pelgc::systemAlloc(1));
    text[0] = '\0';
    return text;
}

}  // namespace lumio
