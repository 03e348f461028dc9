#include "api/net/LocalUrlPaths.h"

#include <filesystem>

#include "net/url/UrlResolution.h"
#include "net/url/UrlText.h"
#include "player/core/ApplicationRecord.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "base/files/FileUrlConversion.h"
#include "platform/os/UserDirectories.h"

namespace lumio {

namespace {

// The file of a path inside directory, or null when the path climbs out (or there is no directory).
std::optional<std::string> fileInsideDirectory(const std::string& directory, std::string_view encodedPath) {
    if (directory.empty()) return std::nullopt;
    const std::filesystem::path relative = std::filesystem::path(percentDecode(encodedPath)).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    return (std::filesystem::path(directory) / relative).string();
}

// A URL up to its query or fragment: a local file is named by the rest, which stays the movie's own.
std::string_view withoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

LocalUrlTarget resolveLocalUrl(std::string_view url, std::string_view baseUrl, const ApplicationRecord& application) {
    const std::string baseText(baseUrl);
    // The base names a file: a relative URL replaces its last segment.
    const UrlResolution resolved(baseText.empty() ? std::string(url) : joinURL(baseText.c_str(), url, true));
    LocalUrlTarget target;
    target.url = resolved.url.c_str();
    if (resolved.kind == UrlKindApp) {
        target.local = true;
        target.path = fileInsideDirectory(application.applicationDirectory, withoutQuery(resolved.path.c_str()));
    } else if (resolved.kind == UrlKindAppStorage) {
        // The application's storage folder, the one its File objects name; none outside an application.
        target.local = true;
        if (!application.applicationId.empty()) {
            const std::filesystem::path storage =
                platform::applicationStorageDirectory(application.applicationId, application.publisherId);
            target.path = fileInsideDirectory(storage.string(), withoutQuery(resolved.path.c_str()));
        }
    } else if (resolved.kind == UrlKindFile) {
        target.local = true;
        target.path = urlToLocalPath(withoutQuery(target.url), false, true);
    }
    return target;
}

std::string requestingMovieUrl(PlayerVmCore& core) {
    const PlayerCodeContext* context = core.callingMovieCodeContext();
    if (context != nullptr && context->movie() != nullptr) return context->movie()->url();
    // Code of a movie that went asks from where its movie was.
    if (context != nullptr && context->isMovieCode()) return context->goneMovieUrl();
    CorePlayer* player = core.owner().player();
    return player != nullptr ? player->content().rootUrl() : std::string();
}

}  // namespace lumio
