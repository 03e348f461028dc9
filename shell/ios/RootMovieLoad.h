#pragma once

#include "player/core/FrameContent.h"
#include "player/movie/CorePlayerMovieHost.h"
#include "player/movie/ScriptPlayer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumio {
class CorePlayer;
}

namespace ios {

// The root movie of a platform player, read whole from the application's bundle: the movie object with
// its player-side host, and the frame content the player's frame loop runs (the movie's rate, version,
// URL and stage size). The movie's failure, when its bytes are not a playable movie, stays in the host.
struct RootMovieLoad {
    RootMovieLoad(lumio::CorePlayer& player, std::string url) : host(player), movie(host, std::move(url)) {}

    lumio::CorePlayerMovieHost host;
    lumio::ScriptPlayer movie;
    // Why the movie's bytes could not be read, when they could not.
    std::optional<std::string> readError;

    // Why the movie cannot play (its URL, tag offset and reason), or nothing.
    [[nodiscard]] std::optional<lumio::MovieFailure> failure() const;
};

// The frame content of a root movie: its header's rate, size and version. Timelines and stages join it
// as they are built.
class RootMovieContent final : public lumio::FrameContent {
public:
    explicit RootMovieContent(const lumio::ScriptPlayer& movie) : movie_(movie) {}

    [[nodiscard]] double frameRate() const override;
    [[nodiscard]] double frameInterval() const override { return 1000.0 / frameRate(); }
    [[nodiscard]] int32_t contentVersion() const override { return movie_.lmvVersion(); }
    [[nodiscard]] bool isScriptVersion3() const override { return movie_.isScriptVersion3(); }
    [[nodiscard]] std::string rootUrl() const override { return movie_.url(); }
    [[nodiscard]] int32_t stageWidth() const override;
    [[nodiscard]] int32_t stageHeight() const override;
    void advanceTimelines() override {}
    [[nodiscard]] bool mainStageCanDraw() const override { return true; }
    [[nodiscard]] bool usesGpuRendering() const override { return false; }
    void renderStages() override {}
    void purgeCaches() override {}

private:
    const lumio::ScriptPlayer& movie_;
};

// The file an application URL names: "app:/NAME" is NAME in the bundle folder, "file://PATH" and a bare
// path are that path; other schemes name no local file.
[[nodiscard]] std::optional<std::filesystem::path> localFileOfUrl(std::string_view url,
                                                                   const std::filesystem::path& bundleFolder);

// Reads the file of url into a new root movie of player; the movie has its whole bytes and its end of
// stream when the file could be read, and a failed load otherwise.
[[nodiscard]] std::unique_ptr<RootMovieLoad> loadRootMovie(lumio::CorePlayer& player, std::string_view url,
                                                           const std::filesystem::path& bundleFolder);

// What the launcher needs of a movie file before the player exists: its frame rate, or why it cannot be
// played.
struct MovieProbe {
    double frameRate = 0;
    std::optional<lumio::MovieFailure> failure;
};
[[nodiscard]] MovieProbe probeMovieFile(const std::filesystem::path& file);

}  // namespace ios
