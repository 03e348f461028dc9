#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

struct ApplicationRecord;
class PlayerVmCore;

// The target of a script load: the URL resolved against the URL of the movie that asks and, for a
// local URL, its file. "app:/" URLs name files of the application directory (a path that climbs out of
// it names none), "app-storage:/" URLs files of the application's storage folder alike; "file:" URLs and plain paths name their file. Other URLs (the network) name no local
// file.
struct LocalUrlTarget {
    std::string url;                  // the resolved URL
    std::optional<std::string> path;  // its file, for a local URL that maps to one
    bool local = false;               // whether the URL is one of the local kinds
};

[[nodiscard]] LocalUrlTarget resolveLocalUrl(std::string_view url, std::string_view baseUrl,
                                             const ApplicationRecord& application);

// The URL that script loads resolve against: the running code's movie's, else the root movie's.
[[nodiscard]] std::string requestingMovieUrl(PlayerVmCore& core);

}  // namespace lumio
