#include "player/core/URLRequest.h"

#include "player/core/CorePlayer.h"

namespace lumio {

bool PendingURLRequests::queue(std::unique_ptr<URLRequest> request) {
    if (request->headers.size() >= kMaxHeaderLength) return false;
    requests_.push_back(std::move(request));
    return true;
}

void CorePlayer::processURLRequests(bool closing) {
    // Loads into levels and clips are not made through this queue yet: every request navigates a window.
    (void)pendingRequests_.process(closing || checkQuit(), [this](const URLRequest& request) { navigateWindow(request); });
}

}  // namespace lumio
