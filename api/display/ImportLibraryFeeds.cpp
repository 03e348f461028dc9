/*
 * Resolves library URLs against the importing movie and keeps one URL feed per library for as long
 * as this object lives.
 */
#include "api/display/ImportLibraryFeeds.h"

#include "player/core/CorePlayer.h"
#include "player/movie/ScriptPlayer.h"
#include "api/net/LocalUrlPaths.h"
#include "api/display/MovieUrlFeed.h"

namespace lumio {

ImportLibraryFeeds::ImportLibraryFeeds(CorePlayer& player) : player_(player) {}

// Defined here because destroying feeds_ needs the complete MovieUrlFeed, which the header only
// forward-declares.
ImportLibraryFeeds::~ImportLibraryFeeds() = default;

std::optional<std::string> ImportLibraryFeeds::libraryUrl(const ScriptPlayer& importer, std::string_view url) {
    return resolveLocalUrl(url, importer.url(), player_.masterPlayer().application()).url;
}

void ImportLibraryFeeds::fetch(ScriptPlayer& library) {
    feeds_.push_back(std::make_unique<MovieUrlFeed>(
        player_, library, resolveLocalUrl(library.url(), library.url(), player_.masterPlayer().application())));
}

}  // namespace lumio
