/*
 * Streams a local file's bytes into a movie, either for a real player or for a short-lived probe,
 * and reports why the movie cannot play. Both paths share streamFileInto, which hands back read
 * errors as text, while failures found in the content are collected by the movie's host. The
 * reasons are then tested in a fixed order: read error, host failure, load status.
 */
#include "shell/ios/RootMovieLoad.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace ios {

std::optional<lumio::MovieFailure> RootMovieLoad::failure() const {
    if (readError) return lumio::MovieFailure{movie.url(), -1, *readError};
    if (host.rootMovieFailure()) return host.rootMovieFailure();
    if (movie.status() != lumio::LoadStatus::Ok) return lumio::MovieFailure{movie.url(), -1, "the movie did not load"};
    return std::nullopt;
}

double RootMovieContent::frameRate() const {
    // A movie that declares no rate plays at the default rate.
    const double rate = movie_.frameRate();
    // The test also keeps frameInterval(), which is 1000 / rate, from dividing by a declared rate
    // of 0.
    return rate > 0 ? rate : lumio::EmptyFrameContent::kDefaultFrameRate;
}

int32_t RootMovieContent::stageWidth() const {
    int32_t width = 0;
    int32_t height = 0;
    return movie_.getFrameSize(width, height) ? width : 0;
}

int32_t RootMovieContent::stageHeight() const {
    int32_t width = 0;
    int32_t height = 0;
    return movie_.getFrameSize(width, height) ? height : 0;
}

std::optional<std::filesystem::path> localFileOfUrl(std::string_view url, const std::filesystem::path& bundleFolder) {
    constexpr std::string_view kAppScheme = "app:/";
    constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kAppScheme)) return bundleFolder / std::filesystem::path(url.substr(kAppScheme.size()));
    if (url.starts_with(kFileScheme)) return std::filesystem::path(url.substr(kFileScheme.size()));
    if (url.find(":/") != std::string_view::npos) return std::nullopt;
    return std::filesystem::path(url);
}

namespace {

// Reads a file into a movie as one stream: opened, its bytes in chunks, its end. Answers why the file
// could not be read, when it could not.
std::optional<std::string> streamFileInto(lumio::ScriptPlayer& movie, const std::optional<std::filesystem::path>& file) {
    // Each return path ends the stream once, with false when the file could not be opened, so the
    // movie hears of the end even if it was never opened.
    if (!file) {
        movie.streamDone(false);
        return "no local file has this URL";
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        movie.streamDone(false);
        return "cannot read " + file->string();
    }
    movie.streamOpened();
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The stream hands the movie its bytes in chunks, as a network stream would.
    constexpr size_t kChunk = size_t{1} << 20;
    // The loop stops once the status is no longer Ok, so a rejected movie gets no further bytes. A
    // file of 2.5 MiB goes in as 1, 1 and 0.5 MiB; an empty one pushes nothing.
    for (size_t offset = 0; offset < bytes.size() && movie.status() == lumio::LoadStatus::Ok; offset += kChunk) {
        const size_t length = std::min(kChunk, bytes.size() - offset);
        movie.pushData(reinterpret_cast<const uint8_t*>(bytes.data() + offset), static_cast<int32_t>(length));
    }
    movie.streamDone(!in.bad());
    if (in.bad()) return "cannot read " + file->string();
    return std::nullopt;
}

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

MovieProbe probeMovieFile(const std::filesystem::path& file) {
    ProbeMovieHost host;
    lumio::ScriptPlayer movie(host, file.string());
    const auto readError = streamFileInto(movie, file);
    MovieProbe probe;
    if (readError) probe.failure = lumio::MovieFailure{file.string(), -1, *readError};
    if (!probe.failure) probe.failure = host.failure_;
    if (!probe.failure && movie.status() != lumio::LoadStatus::Ok) probe.failure = lumio::MovieFailure{file.string(), -1, "the movie did not load"};
    // The header check comes last: an Ok status alone does not show that a header was parsed.
    if (!probe.failure && !movie.movieHeaderParsed()) probe.failure = lumio::MovieFailure{file.string(), -1, "the movie has no header"};
    // The rate is passed on as the movie gives it, even beside a failure; the default that
    // RootMovieContent::frameRate() puts in for 0 is not applied here.
    probe.frameRate = movie.frameRate();
    return probe;
}

std::unique_ptr<RootMovieLoad> loadRootMovie(lumio::CorePlayer& player, std::string_view url,
                                             const std::filesystem::path& bundleFolder) {
    auto load = std::make_unique<RootMovieLoad>(player, std::string(url));
    load->readError = streamFileInto(load->movie, localFileOfUrl(url, bundleFolder));
    // The load is returned even when reading failed; the caller learns of that through failure().
    return load;
}

}  // namespace ios
