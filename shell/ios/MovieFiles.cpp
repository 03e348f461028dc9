/*
 * Maps URLs to local files and feeds a file's bytes to a sink in chunks. probeMovieFile uses that
 * same feed to run a temporary ScriptPlayer against a host that records the first failure. The
 * outcome is gathered once the stream has ended.
 */
#include "shell/ios/MovieFiles.h"

#include "player/movie/ScriptPlayer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace ios {

namespace {

// The movie host of a probe: it keeps the first failure.
class ProbeMovieHost final : public lumio::MovieHost {
public:
    [[nodiscard]] bool isWorkerPlayer() const override { return false; }
    void shutDownForRootMovie(const lumio::MovieFailure& failure) override {
        if (!failure_) failure_ = failure;
    }
    std::optional<lumio::MovieFailure> failure_;
};

}  // namespace

std::optional<std::filesystem::path> localFileOfUrl(std::string_view url, const std::filesystem::path& bundleFolder) {
    constexpr std::string_view kAppScheme = "app:/";
    constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kAppScheme)) return bundleFolder / std::filesystem::path(url.substr(kAppScheme.size()));
    if (url.starts_with(kFileScheme)) return std::filesystem::path(url.substr(kFileScheme.size()));
    // The schemes handled above have already returned, so a ":/" found anywhere marks some other
    // scheme, such as http; a name without it is taken as a path.
    if (url.find(":/") != std::string_view::npos) return std::nullopt;
    return std::filesystem::path(url);
}

// Every way out calls done exactly once, with false before any chunk was sent or with true after
// the last one. An empty file sends no chunk and ends with true.
std::optional<std::string> streamMovieFile(const std::optional<std::filesystem::path>& file, const MovieStreamSink& sink) {
    if (!file) {
        sink.done(false);
        return "no local file has this URL";
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        sink.done(false);
        return "cannot read " + file->string();
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        sink.done(false);
        return "cannot read " + file->string();
    }
    // The chunks of a network stream: the movie is fed as its bytes would arrive.
    constexpr size_t kChunk = size_t{1} << 16;
    // A file of 150000 bytes goes out as 65536, 65536 and 18928 bytes.
    for (size_t offset = 0; offset < bytes.size(); offset += kChunk) {
        const size_t length = std::min(kChunk, bytes.size() - offset);
        sink.chunk(reinterpret_cast<const uint8_t*>(bytes.data() + offset), static_cast<int32_t>(length));
    }
    sink.done(true);
    return std::nullopt;
}

MovieProbe probeMovieFile(const std::filesystem::path& file) {
    // Declared before the movie so that it is destroyed after it.
    ProbeMovieHost host;
    lumio::ScriptPlayer movie(host, file.string());
    const auto readError = streamMovieFile(file, {[&](const uint8_t* data, int32_t length) {
                                                      // Once the movie's status is no longer Ok the
                                                      // remaining chunks are skipped, but the stream's end
                                                      // still reaches it.
                                                      if (movie.status() == lumio::LoadStatus::Ok) movie.pushData(data, length);
                                                  },
                                                  [&](bool success) { movie.streamDone(success); }});
    MovieProbe probe;
    if (readError) probe.failure = lumio::MovieFailure{file.string(), -1, *readError};
    // The more exact reason wins: a read error, then the host's first failure, then the general
    // checks on the movie.
    if (!probe.failure) probe.failure = host.failure_;
    if (!probe.failure && movie.status() != lumio::LoadStatus::Ok) probe.failure = lumio::MovieFailure{file.string(), -1, "the movie did not load"};
    if (!probe.failure && !movie.movieHeaderParsed()) probe.failure = lumio::MovieFailure{file.string(), -1, "the movie has no header"};
    probe.frameRate = movie.frameRate();
    return probe;
}

}  // namespace ios
