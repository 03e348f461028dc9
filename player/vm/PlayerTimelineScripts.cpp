#include "player/vm/PlayerTimelineScripts.h"

#include "display/list/SObject.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DomainEnv.h"

namespace lumio {

int32_t PlayerTimelineScripts::admitMovie(ScriptPlayer& movie, const SecurityContext* requester) {
    const auto refused = static_cast<int32_t>(playerError(PlayerError::SecuritySandboxViolationCannotLoadLocal));
    const SecurityContext* context = core_.securityContextForMovie(movie);
    // The table refuses a local movie a second sandbox (it is already known with the other network use).
    if (context == nullptr) return refused;
    // Local-with-file and local-with-network content never load each other.
    const auto isLocalSandbox = [](int32_t type) {
        return type == kSandboxLocalWithFile || type == kSandboxLocalWithNetwork;
    };
    const bool crossesLocalSandboxes = requester != nullptr && context->urlResolution().kind == UrlKindFile &&
                                       isLocalSandbox(context->sandboxType()) &&
                                       isLocalSandbox(requester->sandboxType()) &&
                                       context->sandboxType() != requester->sandboxType();
    if (crossesLocalSandboxes) return refused;
    // A movie whose sandbox's toplevel could not be made (the error is reported) may not run its code
    // anywhere else.
    if (core_.toplevelForPlayer(&movie) == nullptr) {
        return static_cast<int32_t>(playerError(PlayerError::SecuritySandboxViolationCannotLoad));
    }
    return 0;
}

CodeBlockSink& PlayerTimelineScripts::codeSinkFor(ScriptPlayer& movie) { return MovieScripts::of(core_, movie); }

pelgc::GCObject* PlayerTimelineScripts::codeHolder(ScriptPlayer& movie) {
    // The domain keeps its scripts' globals, and so their classes.
    const MovieScripts* scripts = MovieScripts::find(movie);
    return scripts != nullptr ? scripts->domainEnv() : nullptr;
}

void PlayerTimelineScripts::queueForConstruction(SObject& node) { core_.queueForConstruction(node); }

void PlayerTimelineScripts::queueForFrameScript(SObject& node) { core_.queueForFrameScript(node); }

bool PlayerTimelineScripts::hasFrameScript(const SObject& node, int32_t frame) {
    auto* object = vexcore::DisplayObjectObject::ofNode(&node);
    return object != nullptr && object->hasFrameScript(frame);
}

const CharacterRecord* PlayerTimelineScripts::characterForClass(ScriptPlayer& movie, std::string_view className) {
    MovieScripts* scripts = MovieScripts::find(movie);
    if (scripts == nullptr) return nullptr;
    // A class that is not found leaves the tag without a character; the tag is then ignored.
    const CharacterRecord* found = nullptr;
    (void)core_.runScriptEntry([&] {
        const vexcore::ClassClosure& classObject = scripts->classByName(className);
        found = scripts->toplevel().findCharacterForClass(classObject.instanceTraits(), ToplevelMovieList::kAnyKind);
    });
    return found;
}

}  // namespace lumio
