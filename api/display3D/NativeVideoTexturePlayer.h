#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumio {

struct ApplicationRecord;
class LocalNetStream;
class NetStreamClient;
class ProcessGlobals;
class SecurityContext;
class StreamVideoTarget;

// What a native play may read: the application's folders that its "app:/" and "app-storage:/" URLs
// name, and the administrator's settings that may keep the code that asked (none: the settings
// alone decide) from local files.
struct NativeFileAccess {
    const ApplicationRecord& application;
    const ProcessGlobals& globals;
    const SecurityContext* requester = nullptr;
};

// The native player of a video texture: a stream asked to play a URL hands it to the texture, which
// then plays it itself, taking its frames from this player rather than from the stream's decoders
// (native mode, from play until stop). There is no platform media player here: the URL's file plays
// through the engine's decoders (the stand-in stream) on the clock of the texture's frames, its
// pictures drawn into the texture and its status events sent to the stream's status target.
class NativeVideoTexturePlayer {
public:
    // The file a URL names when it exists: "app:/" and "app-storage:/" URLs in the application's
    // folders and "file:" URLs (their scheme in any case, after leading white space), unless the
    // administrator keeps the requester from reading it. None for any other URL (the network, a
    // plain or relative path, an unknown scheme) or a file that is not there.
    [[nodiscard]] static std::optional<std::string> pathOfUrl(std::string_view url, const NativeFileAccess& access);

    explicit NativeVideoTexturePlayer(StreamVideoTarget& texture);
    ~NativeVideoTexturePlayer();
    NativeVideoTexturePlayer(const NativeVideoTexturePlayer&) = delete;
    NativeVideoTexturePlayer& operator=(const NativeVideoTexturePlayer&) = delete;

    // Enters native mode and plays the URL from nowMs on, replacing what played before; a URL that
    // names no file it may read is reported as "NetStream.Play.Failed" (the texture stays in native
    // mode). The status target must outlive native mode.
    void play(std::string_view url, NetStreamClient& statusTarget, const NativeFileAccess& access, int32_t nowMs);
    // Brings the texture's picture to nowMs; true when a new frame was drawn.
    bool updateFrame(int32_t nowMs);
    // Ends native mode; a play still under way ends with "NetStream.Play.Stop". Nothing outside native mode.
    void stop();

    [[nodiscard]] bool nativeMode() const { return nativeMode_; }

private:
    void releaseController();

    StreamVideoTarget& texture_;
    std::unique_ptr<LocalNetStream> controller_;
    NetStreamClient* statusTarget_ = nullptr;
    int32_t startMs_ = 0;
    bool nativeMode_ = false;
};

}  // namespace lumio
