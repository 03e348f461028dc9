#include "player/core/URLRequest.h"

#include <string>
#include <string_view>

#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/PlayerVm.h"
#include "base/text/CText.h"

namespace lumio {

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool isHostCommandURL(std::string_view url) {
    constexpr std::string_view prefix = CorePlayer::kCommandPrefix;
    return url.size() >= prefix.size() &&
           compareNoCaseN(url.data(), prefix.data(), static_cast<uint32_t>(prefix.size())) == 0;
}

int32_t windowLevel(const CorePlayer& player, std::string_view window) {
    // Window names are UTF-8; a level name is ASCII, so bytes widened one by one decide it.
    const double level = player.levelOfTarget(std::u16string(window.begin(), window.end()), false);
    if (!(level >= 0)) return -1;
    if (level >= CorePlayer::kFirstRefusedLevel) return CorePlayer::kFirstRefusedLevel;
    return static_cast<int32_t>(level);
}

bool PendingURLRequests::queue(std::unique_ptr<URLRequest> request) {
    if (request->headers.size() >= kMaxHeaderLength) return false;
    requests_.push_back(std::move(request));
    return true;
}

void CorePlayer::processURLRequests(bool closing) {
    if (vm_ != nullptr && !closing) vm_->processPolicyFiles();
    if (!closing) (void)mediaComponents_.runAll();
    (void)pendingRequests_.process(closing || checkQuit(), [this](const URLRequest& request) { dispatchURLRequest(request); });
}

void CorePlayer::dispatchURLRequest(const URLRequest& request) {
    if (request.level < 0) {
        if (isHostCommandURL(request.url)) {
            handleCommand(request.url, request.arguments);
        } else if (!request.url.empty()) {
            navigateWindow(request);
        }
        return;
    }
    if (request.level >= kFirstRefusedLevel || characterCount(request.url) > kMaxLevelUrlLength) return;
    // A background worker has no root movie of its own to replace or unload: resetting its content would
    // stop its frames and timers for good.
    if (request.level == 0 && !isMaster()) return;
    if (request.url.empty()) {
        unloadLevel(request.level);
    } else if (request.level == 0) {
        // The first load into level 0 of a batch empties the player; a later one finds the root movie
        // empty and only names the movie the host loads, so that what the batch loaded into other
        // levels meanwhile stays.
        const bool rootHeldContent = rootHoldsContent_;
        if (replaceRootMovie(request) && rootHeldContent) resetContent(false);
    } else {
        (void)content_->loadLevel(request.level, request);
    }
}

}  // namespace lumio
