// The loaderInfo of a display object: the LoaderInfo of the movie its root belongs to. A movie a
// Loader loaded answers with that Loader's contentLoaderInfo; the root of a movie no Loader loaded
// (the player's root movie) gets its own, made on first read and kept on the root.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/movie/ScriptPlayer.h"
#include "api/system/ApplicationDomainObject.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/LoaderInfoObject.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/RootLoaderInfo.h"
#include "vm/core/MethodEnv.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {

namespace {

// A new ApplicationDomain object for the movie's domain, owned by the movie's content (none for a
// movie refused code); for the running code's domain without a movie or its security record (null
// without the class).
ScriptObject* movieDomainForLoaderInfo(MethodEnv* env, lumio::PlayerVmCore& core, lumio::ScriptPlayer* movie) {
    lumio::SecurityContext* owner = movie != nullptr ? core.securityContextForMovie(*movie) : nullptr;
    if (owner != nullptr) {
        lumio::PlayerToplevel* toplevel = core.toplevelForPlayer(movie);
        // An unloaded movie's domain may be gone: it has none then.
        DomainEnv* domain = toplevel != nullptr ? core.domainEnvForMovie(movie) : nullptr;
        return domain != nullptr ? ApplicationDomainObject::wrapIn(*toplevel, domain, owner) : nullptr;
    }
    ClassClosure* domainClass = core.apiClasses().get(lumio::ApiClass::ApplicationDomain);
    if (domainClass == nullptr) return nullptr;
    return ApplicationDomainObject::wrapCurrent(domainClass, lumio::native::playerToplevel(*env->toplevel()));
}

}  // namespace

Atom DisplayObject_get_loaderInfo(MethodEnv* env, DisplayObjectObject* self) {
    // The root, and its movie through the timeline that plays it; a loaded movie's root sits under its
    // Loader, whose contentLoaderInfo describes the movie.
    DisplayObjectObject* root = self->timelineRoot();
    if (root == nullptr || root->node() == nullptr) return kNullObjectAtom;
    if (LoaderInfoObject* existing = existingLoaderInfoOfRoot(*root)) return existing->toAtom();
    lumio::ScriptPlayer* movie = movieOfRoot(*root);

    // First read on a root no Loader loaded: a ready LoaderInfo for its movie, in the movie's domain
    // (whoever reads it first).
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    LoaderInfoObject* info = LoaderInfoObject::create(core);
    if (info == nullptr) return kNullObjectAtom;
    info->attach(movie != nullptr ? movie->getHandle() : nullptr, nullptr, root,
                 movieDomainForLoaderInfo(env, core, movie), true);
    root->setOwnLoaderInfo(info);
    return info->toAtom();
}

}  // namespace vexcore
