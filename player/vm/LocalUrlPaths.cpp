/*
 * Turns the URL a script gives into an absolute URL and, for the local kinds, a file path, and
 * finds the movie URL that such a URL is relative to. A target can be local and still have no
 * path, so callers must test both.
 */
#include "player/vm/LocalUrlPaths.h"

#include <filesystem>

#include "net/url/UrlResolution.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "services/filesystem/FileUrlConversion.h"
#include "services/filesystem/PlatformFileManager.h"

namespace lumio {

namespace {

// The file of an application path inside the application directory, or null when the path climbs out.
std::optional<std::string> applicationFileOf(std::string_view encodedPath) {
    const std::string directory = PlatformFileManager::applicationDirectory();
    if (directory.empty()) return std::nullopt;
    // Decoded before it is normalized, so an encoded ".." counts as a step up too: "a/../b"
    // becomes "b" and is accepted, "a/../../b" becomes "../b" and is refused below.
    const std::filesystem::path relative = std::filesystem::path(percentDecode(encodedPath)).lexically_normal();
    // The empty test must come first, because the last test dereferences begin().
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    return (std::filesystem::path(directory) / relative).string();
}

}  // namespace

LocalUrlTarget resolveLocalUrl(std::string_view url, std::string_view baseUrl) {
    const std::string baseText(baseUrl);
    // The base names a file: a relative URL replaces its last segment.
    const UrlResolution resolved(baseText.empty() ? std::string(url) : joinURL(baseText.c_str(), url, true));
    LocalUrlTarget target;
    target.url = resolved.url.c_str();
    if (resolved.kind == UrlKindApp) {
        target.local = true;
        target.path = applicationFileOf(resolved.path.c_str());
    } else if (resolved.kind == UrlKindFile) {
        target.local = true;
        target.path = fileUrlToPath(target.url);
        // Text without a colon has no scheme, so when the conversion finds no file it is taken as
        // a path as it stands.
        if (!target.path && target.url.find(':') == std::string::npos) target.path = target.url;
    }
    return target;
}

std::string requestingMovieUrl(PlayerVmCore& core) {
    // The cast gives null when no code context is set or it is of another kind; the root movie's
    // URL then serves.
    const auto* context = dynamic_cast<const PlayerCodeContext*>(core.codeContext());
    if (context != nullptr && context->movie() != nullptr) return context->movie()->url();
    CorePlayer* player = core.owner().player();
    return player != nullptr ? player->content().rootUrl() : std::string();
}

}  // namespace lumio
