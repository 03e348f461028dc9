#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/movie/ImportLibraries.h"

namespace lumio {

class CorePlayer;
class MovieUrlFeed;

// The import libraries' bytes through URL streams: a library's URL resolves against the importing
// movie's (every URL the streams open is allowed: every movie runs in the application's context), and
// each library movie is fed by a stream of its own, whose end ends the library's load.
class ImportLibraryFeeds final : public LibraryFetcher {
public:
    explicit ImportLibraryFeeds(CorePlayer& player);
    ~ImportLibraryFeeds() override;
    ImportLibraryFeeds(const ImportLibraryFeeds&) = delete;
    ImportLibraryFeeds& operator=(const ImportLibraryFeeds&) = delete;

    [[nodiscard]] std::optional<std::string> libraryUrl(const ScriptPlayer& importer, std::string_view url) override;
    void fetch(ScriptPlayer& library) override;

private:
    CorePlayer& player_;
    std::vector<std::unique_ptr<MovieUrlFeed>> feeds_;
};

}  // namespace lumio
