#include "api/net/SharedObjectSites.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "net/security/SandboxPolicy.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SettingsDomain.h"
#include "net/url/UrlResolution.h"
#include "platform/os/UserDirectories.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "base/files/FileUrlConversion.h"

namespace lumio {

namespace {

// The eight-letter folder of the store: the one "#SharedObjects" of base holds, else a new random
// name (letters and digits that cannot be mistaken for one another), kept for the process so that
// every object of this run goes there. Nothing is created before an object is written.
std::string storeRoot(const std::filesystem::path& base) {
    static std::mutex lock;
    static std::string chosen;
    const std::lock_guard<std::mutex> hold(lock);
    const std::filesystem::path folder = base / kSharedObjectsFolder;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error) && entry.path().filename().string().size() == 8) return entry.path().string();
    }
    if (chosen.empty()) {
        static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        std::random_device source;
        for (int i = 0; i < 8; ++i) chosen += kAlphabet[source() & 0x1F];
    }
    return (folder / chosen).string();
}

// The URL's path, cut at '?': the file path for file URLs.
std::string urlPath(const UrlResolution& url) {
    std::string text = url.url.c_str();
    text = text.substr(0, text.find('?'));
    if (url.kind == UrlKindFile) return fileUrlToPath(text).value_or(std::string());
    const size_t scheme = text.find("://");
    const size_t start = scheme == std::string::npos ? text.find(':') + 1 : text.find('/', scheme + 3);
    return start == std::string::npos || start > text.size() ? std::string("/") : text.substr(start);
}

// A file path without up to two leading '/' and its first (volume) component.
std::string withoutVolume(std::string path) {
    for (int i = 0; i < 2 && !path.empty() && path.front() == '/'; ++i) path.erase(0, 1);
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// The site of content at url in the store folder; the exact-settings choice of the context (when
// given) decides the settings domain of a URL of a server.
std::optional<SharedObjectSite> storeSite(const UrlResolution& url, SecurityContext* context, bool localWithNetwork,
                                          bool withRoot) {
    SharedObjectSite site;
    const std::string path = urlPath(url);
    site.fullPath = path;
    if (withRoot) site.root = storeRoot(platform::storageBaseDirectory());
    if (url.kind == UrlKindFile || url.kind == UrlKindApp || url.kind == UrlKindAppStorage) {
        site.hostPiece = localWithNetwork ? kLocalWithNetworkHost : kLocalFilesHost;
        site.moviePath = withoutVolume(path);
    } else {
        std::optional<std::string> domain = settingsDomain(url, context, false);
        if (!domain || domain->empty()) return std::nullopt;
        site.hostPiece = *domain == "localhost" ? "#localhost" : *domain;
        for (char& c : site.hostPiece) {
            if (c == ':') c = '_';
        }
        site.moviePath = path;
    }
    site.identityHost = site.hostPiece;
    return site;
}

// Application content of an application with an id: it stores in the application's storage folder.
bool isApplicationContent(CorePlayer& player, SecurityContext& context) {
    return (context.isPrivileged() || context.sandboxType() == kSandboxApplication) &&
           !player.masterPlayer().application().applicationId.empty();
}

}  // namespace

std::vector<std::string> sharedObjectFolders(CorePlayer& player, SecurityContext& context) {
    std::vector<std::string> folders{(platform::storageBaseDirectory() / kSharedObjectsFolder).string()};
    if (isApplicationContent(player, context)) {
        const ApplicationRecord& application = player.masterPlayer().application();
        folders.push_back(
            (platform::applicationStorageDirectory(application.applicationId, application.publisherId) / kSharedObjectsFolder).string());
    }
    return folders;
}

std::optional<SharedObjectSite> sharedObjectSiteOf(CorePlayer& player, SecurityContext& context,
                                                   const std::string& movieUrl, bool withRoot) {
    const ApplicationRecord& application = player.masterPlayer().application();
    const UrlResolution& url = context.urlResolution();
    if (isApplicationContent(player, context)) {
        // The application's movies are told apart by their path below the application folder. Its
        // content shares one context of the application's root URL: an application URL's movie path
        // is the calling movie's own (the root movie's when none is given), its first component no
        // volume.
        const std::string ownUrl = movieUrl.empty() ? player.content().rootUrl() : movieUrl;
        const UrlResolution movie = url.kind == UrlKindApp && !ownUrl.empty() ? UrlResolution(ownUrl) : url;
        SharedObjectSite site;
        const std::string path = urlPath(movie);
        site.fullPath = path;
        if (withRoot) {
            site.root =
                platform::applicationStorageDirectory(application.applicationId, application.publisherId).string();
        }
        site.hostPiece = kSharedObjectsFolder;
        site.identityHost = "#" + application.applicationId;
        const std::string& folder = application.applicationDirectory;
        if (!folder.empty() && path.rfind(folder + "/", 0) == 0) {
            site.moviePath = path.substr(folder.size() + 1);
        } else if (movie.kind == UrlKindApp) {
            site.moviePath = path.substr(std::min(path.size(), path.find_first_not_of('/')));
        } else {
            site.moviePath = withoutVolume(path);
        }
        return site;
    }
    return storeSite(url, &context, context.sandboxType() == kSandboxLocalWithNetwork, withRoot);
}

std::optional<SharedObjectSite> sharedObjectSiteOfUrl(const std::string& url, bool localWithNetwork) {
    return storeSite(UrlResolution(url), nullptr, localWithNetwork, true);
}

}  // namespace lumio
