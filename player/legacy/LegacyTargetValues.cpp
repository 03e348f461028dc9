// Values that name clips or variables by path: the canonical path of a variable name held in a value,
// and a target value (clip, level number or path) made a clip value.
#include <optional>
#include <string>

#include "base/text/CText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LegacyVariablePath.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

namespace {

bool holdsText(ScriptAtom value) {
    return value.kind() == ScriptAtom::Kind::kString || value.kind() == ScriptAtom::Kind::kName;
}

// How the running code reads the names of a path.
LegacyVariablePath::Rules runningPathRules(const LegacyRuntime& runtime) {
    LegacyVariablePath::Rules rules;
    rules.namesMode = !runtime.isVersion4Code();
    const std::optional<int32_t> running = runtime.runningActionVersion();
    rules.globalRecognised = !running || *running >= 6;
    rules.caseSensitive = runtime.namesCaseSensitive();
    return rules;
}

// The dot target path of a clip, empty when it has none.
std::string clipTargetPath(LegacyRuntime& runtime, ScriptThread* clip) {
    return clip != nullptr ? takeSystemText(runtime.targetPathOf(*clip)) : std::string();
}

}  // namespace

std::string variablePathOfAtom(LegacyRuntime& runtime, ScriptThread* clip, ScriptAtom name) {
    name = name.unwrapped();
    if (!holdsText(name) || !name.hasPayload()) return {};
    const std::string text = atomToText(runtime, name);
    const LegacyVariablePath::Rules rules = runningPathRules(runtime);
    const char* variable = text.c_str();
    ScriptThread* found = splitTargetPath(runtime, text.c_str(), clip, &variable);
    const std::string foundPath = clipTargetPath(runtime, found);
    if (!foundPath.empty() && *variable != '\0') {
        return LegacyVariablePath::normalize({}, foundPath + "." + variable, rules);
    }
    // The name read as text, from the clip it names or the one that spoke of it.
    const std::string basePath = !foundPath.empty() ? foundPath : clipTargetPath(runtime, startingClip(runtime, clip));
    return LegacyVariablePath::normalize(LegacyVariablePath::baseOfTargetPath(basePath), text, rules);
}

void targetValueToClip(LegacyRuntime& runtime, ScriptThread* context, ScriptAtom* value) {
    const ScriptAtom held = value->unwrapped();
    if (held.kind() == ScriptAtom::Kind::kMovieClip) return;
    std::string target;
    if (held.kind() == ScriptAtom::Kind::kInteger || held.kind() == ScriptAtom::Kind::kNumber) {
        target = "_level" + std::to_string(atomToInt(runtime, held));
    } else if (holdsText(held)) {
        target = atomToText(runtime, held);
    }
    ScriptThread* start = startingClip(runtime, context);
    ScriptThread* found =
        !target.empty() && start != nullptr ? findClip(runtime, *start, target.c_str(), false, nullptr) : nullptr;
    if (found != nullptr) {
        value->makeMovieClip(runtime, found);
    } else {
        *value = ScriptAtom::null();
    }
}

}  // namespace lumio
