#include "api/display3D/NativeVideoTexturePlayer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/netstream/LocalNetStream.h"
#include "media/netstream/NetStreamClient.h"
#include "net/url/UrlPrefixes.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/net/LocalUrlPaths.h"

namespace lumio {

std::optional<std::string> NativeVideoTexturePlayer::pathOfUrl(std::string_view url, const NativeFileAccess& access) {
    // Only URLs that name local files by their scheme: a plain path would be read as one too.
    if (!hasUrlPrefix(url, "app:/") && !hasUrlPrefix(url, "app-storage:/") && !hasUrlPrefix(url, "file:")) {
        return std::nullopt;
    }
    // The scheme tests skip leading white space; a file URL's path conversion does not.
    const LocalUrlTarget target = resolveLocalUrl(skipUrlSpace(url), "", access.application);
    if (!target.path.has_value() || isLocalFileReadRefused(access.globals, access.requester, target.url)) {
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*target.path, error)) return std::nullopt;
    return target.path;
}

NativeVideoTexturePlayer::NativeVideoTexturePlayer(StreamVideoTarget& texture) : texture_(texture) {}

// The collector runs no frame: a player that goes with its texture reports nothing.
NativeVideoTexturePlayer::~NativeVideoTexturePlayer() { releaseController(); }

void NativeVideoTexturePlayer::play(std::string_view url, NetStreamClient& statusTarget,
                                    const NativeFileAccess& access, int32_t nowMs) {
    nativeMode_ = true;
    // A play in native mode replaces the player before.
    releaseController();
    statusTarget_ = &statusTarget;
    const std::optional<std::string> path = pathOfUrl(url, access);
    if (!path.has_value()) {
        statusTarget.streamStatus("NetStream.Play.Failed", "error");
        return;
    }
    controller_ = std::make_unique<LocalNetStream>(statusTarget, false);
    std::ifstream in(*path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    controller_->videoSource()->attachTarget(texture_);
    controller_->play(std::move(bytes));
    startMs_ = nowMs;
}

bool NativeVideoTexturePlayer::updateFrame(int32_t nowMs) {
    if (!nativeMode_ || controller_ == nullptr) return false;
    const int32_t shown = controller_->framesShown();
    controller_->advanceTo(nowMs - startMs_);
    return controller_->framesShown() != shown;
}

void NativeVideoTexturePlayer::stop() {
    if (!nativeMode_) return;
    // A file played to its end or of no known kind has already told its end.
    if (controller_ != nullptr && controller_->playing() && statusTarget_ != nullptr) {
        statusTarget_->streamStatus("NetStream.Play.Stop", "status");
    }
    releaseController();
    statusTarget_ = nullptr;
    nativeMode_ = false;
}

void NativeVideoTexturePlayer::releaseController() {
    // Detached first: the texture may show a stream of its own again, which the player's going must
    // not take from it.
    if (controller_ != nullptr) controller_->videoSource()->detachTarget(texture_);
    controller_.reset();
}

}  // namespace lumio
