#include "player/stage3d/NativeVideoTexturePlayer.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/netstream/LocalNetStream.h"
#include "media/netstream/NetStreamClient.h"
#include "player/vm/LocalUrlPaths.h"
#include "platform/os/AsciiCase.h"

namespace lumio {

namespace {

constexpr std::string_view kApplicationScheme = "app:/";
constexpr std::string_view kStorageScheme = "app-storage:/";

// The URL with its application scheme written in lower case, when it starts with one in any case.
std::string withApplicationScheme(std::string_view url) {
    for (const std::string_view scheme : {kApplicationScheme, kStorageScheme}) {
        if (platform::asciiStartsWithNoCase(url, scheme)) {
            return std::string(scheme) + std::string(url.substr(scheme.size()));
        }
    }
    return std::string(url);
}

}  // namespace

std::optional<std::string> NativeVideoTexturePlayer::pathOfUrl(std::string_view url, const ApplicationRecord& application) {
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front())) != 0) url.remove_prefix(1);
    const LocalUrlTarget target = resolveLocalUrl(withApplicationScheme(url), "", application);
    std::error_code error;
    if (!target.path.has_value() || !std::filesystem::is_regular_file(*target.path, error)) return std::nullopt;
    return target.path;
}

NativeVideoTexturePlayer::NativeVideoTexturePlayer(StreamVideoTarget& texture) : texture_(texture) {}

// The collector runs no frame: a player that goes with its texture reports nothing.
NativeVideoTexturePlayer::~NativeVideoTexturePlayer() { releaseController(); }

void NativeVideoTexturePlayer::play(std::string_view url, NetStreamClient& statusTarget,
                                    const ApplicationRecord& application, int32_t nowMs) {
    nativeMode_ = true;
    // A play in native mode replaces the player before.
    releaseController();
    playing_ = false;
    statusTarget_ = &statusTarget;
    const std::optional<std::string> path = pathOfUrl(url, application);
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
    playing_ = true;
}

bool NativeVideoTexturePlayer::updateFrame(int32_t nowMs) {
    if (!nativeMode_ || controller_ == nullptr) return false;
    const int32_t shown = controller_->framesShown();
    controller_->advanceTo(nowMs - startMs_);
    return controller_->framesShown() != shown;
}

void NativeVideoTexturePlayer::stop() {
    if (!nativeMode_) return;
    if (playing_) {
        playing_ = false;
        if (statusTarget_ != nullptr) statusTarget_->streamStatus("NetStream.Play.Stop", "status");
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
