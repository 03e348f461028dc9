#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

class PlayerVmCore;

// The local file a URL names once resolved against the URL of the movie that asks: "app:/" URLs name
// files of the application directory (a path that climbs out of it names none), "file:" URLs and plain
// paths name their file. Other URLs (the network) name no local file.
struct LocalUrlTarget {
    std::string url;                  // the resolved URL
    std::optional<std::string> path;  // its file, for a local URL that maps to one
    bool local = false;               // whether the URL is one of the local kinds
};

[[nodiscard]] LocalUrlTarget resolveLocalUrl(std::string_view url, std::string_view baseUrl);

// The URL that script loads resolve against: the running code's movie's, else the root movie's.
[[nodiscard]] std::string requestingMovieUrl(PlayerVmCore& core);

}  // namespace lumio
