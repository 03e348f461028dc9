#pragma once

#include "player/movie/MovieHost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ios {

// The file an application URL names: "app:/NAME" is NAME in the bundle folder, "file://PATH" and a bare
// path are that path; other schemes name no local file.
[[nodiscard]] std::optional<std::filesystem::path> localFileOfUrl(std::string_view url,
                                                                   const std::filesystem::path& bundleFolder);

// Where a movie's bytes go as they are read: its chunks, then the end of its stream.
struct MovieStreamSink {
    std::function<void(const uint8_t* data, int32_t length)> chunk;
    std::function<void(bool success)> done;
};

// Reads a file as a network stream would hand it over: chunks while the movie takes them, then the end.
// Answers why the file could not be read, when it could not (the stream then ended as failed).
[[nodiscard]] std::optional<std::string> streamMovieFile(const std::optional<std::filesystem::path>& file,
                                                         const MovieStreamSink& sink);

// What the launcher needs of a movie file before the player exists: its frame rate, or why it cannot be
// played.
struct MovieProbe {
    double frameRate = 0;
    std::optional<lumio::MovieFailure> failure;
};
// Reads the file's header and frames; must run inside the heap.
[[nodiscard]] MovieProbe probeMovieFile(const std::filesystem::path& file);

}  // namespace ios
