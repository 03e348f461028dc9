/*
 * Works out from a timeline root's node which movie plays it, which Loader holds it and which
 * LoaderInfo describes it, each lookup building on the one before.
 */
#include "api/display/RootLoaderInfo.h"

#include "display/list/SObject.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/LoaderInfoObject.h"
#include "api/display/LoaderObject.h"

namespace vexcore {

lumio::ScriptPlayer* movieOfRoot(const DisplayObjectObject& root) {
    const lumio::SObject* node = root.node();
    auto* thread = node != nullptr ? dynamic_cast<lumio::ScriptThread*>(node->timeline()) : nullptr;
    return thread != nullptr ? &thread->movie() : nullptr;
}

LoaderObject* loaderOfRoot(const DisplayObjectObject& root) {
    const lumio::ScriptPlayer* movie = movieOfRoot(root);
    if (movie == nullptr || movie->isRootMovie()) return nullptr;
    // A movie was found, so root.node() cannot be null here; a parent that is no Loader gives
    // null.
    return dynamic_cast<LoaderObject*>(DisplayObjectObject::ofNode(root.node()->parent()));
}

LoaderInfoObject* existingLoaderInfoOfRoot(const DisplayObjectObject& root) {
    if (LoaderObject* loader = loaderOfRoot(root)) {
        // A Loader without a contentLoaderInfo falls through to the root's own.
        if (LoaderInfoObject* loaded = loader->contentLoaderInfo()) return loaded;
    }
    return LoaderInfoObject::fromObject(root.ownLoaderInfo());
}

}  // namespace vexcore
