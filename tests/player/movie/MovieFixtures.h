#pragma once

// Doubles and helpers of the movie loader's tests: a host and a loader that record what a movie tells
// them, the fixture movies the build composes, and a walk that hands every definition tag of a loaded
// movie to its dictionary, as the timeline does when it plays the movie through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/list/TimelineRegistry.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {

class RecordingMovieHost final : public MovieHost {
public:
    [[nodiscard]] bool isWorkerPlayer() const override { return worker; }
    void shutDownForRootMovie(const MovieFailure& failure) override { failures.push_back(failure); }
    [[nodiscard]] int32_t maxBitmapWidth() const override { return maxWidth; }
    [[nodiscard]] int32_t maxBitmapHeight() const override { return maxHeight; }
    [[nodiscard]] MpegFrameReader mpegFrameReader() const override { return mpegFrames; }
    [[nodiscard]] const ImageFileDecoder* zudDecoder() const override { return zudFiles; }
    void movieDataGone(const uint8_t* data, int32_t length) override {
        if (actionQueues != nullptr) actionQueues->removeActionsIn(data, length);
    }

    bool worker = false;
    std::vector<MovieFailure> failures;
    int32_t maxWidth = INT32_MAX;
    int32_t maxHeight = INT32_MAX;
    MpegFrameReader mpegFrames = nullptr;
    const ImageFileDecoder* zudFiles = nullptr;
    // The queues whose actions in a released movie's data go (null: none).
    TimelineRegistry* actionQueues = nullptr;
};

class RecordingLoader final : public MovieLoader {
public:
    void dispatchIoError(int32_t /*errorId*/, std::string_view text) override { ioErrors.emplace_back(text); }
    void loadCompleted() override { ++completions; }
    [[nodiscard]] double jpegDeblocking() const override { return deblocking; }
    void unloadDamagedMovie(ScriptPlayer&) override { ++unloads; }

    std::vector<std::string> ioErrors;
    int unloads = 0;
    int completions = 0;
    double deblocking = 0;
};

// What a shell command writes to its standard output (empty when it cannot start).
inline std::string commandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
    pclose(pipe);
    return out;
}

inline std::vector<uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(buildPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pushes bytes in chunks of the given size and ends the stream.
inline void pushInChunks(ScriptPlayer& movie, const std::vector<uint8_t>& bytes, size_t chunk) {
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const size_t size = std::min(chunk, bytes.size() - at);
        movie.pushData(bytes.data() + at, static_cast<int32_t>(size));
    }
    movie.streamDone(true);
}

// One tag of a movie's top level.
struct TagLine {
    int32_t offset;
    int code;
    int32_t length;
    friend bool operator==(const TagLine&, const TagLine&) = default;
};

// Walks the movie's top-level tags, handing definition tags to the dictionary; answers the tags met.
inline std::vector<TagLine> defineCharacters(ScriptPlayer& movie) {
    std::vector<TagLine> tags;
    LmvReader reader;
    reader.attachShared(movie.dataBlock(), movie.firstTagPosition(), movie.dataLength());
    while (reader.position() < movie.dataLength()) {
        int32_t length = 0;
        const int code = reader.readTagHeader(movie.dataLength(), &length);
        if (code < 0) break;
        tags.push_back({reader.tagStart(), code, length});
        const int32_t end = reader.end();
        if (!movie.dictionary().changeFromTag(static_cast<uint16_t>(code), reader))
            static_cast<void>(movie.dictionary().defineFromTag(static_cast<uint16_t>(code), reader));
        EXPECT_FALSE(reader.failed()) << "tag at " << tags.back().offset;
        reader.setPosition(end);
        reader.setEnd(movie.dataLength());
        if (code == static_cast<int>(TagCode::End)) break;
    }
    return tags;
}

// The dictionary as text lines, sorted by id: kind, defining tag, bounds, data span, sprite frames.
inline std::vector<std::string> dictionaryLines(const ScriptPlayer& movie) {
    std::vector<std::pair<uint16_t, std::string>> lines;
    movie.dictionary().forEach([&](const CharacterRecord& r) {
        const SRECT& b = r.bounds;
        lines.emplace_back(r.id, std::to_string(r.id) + " kind " + std::to_string(int(r.kind)) + " tag " +
                                     std::to_string(r.tagCode) + " bounds " + std::to_string(b.xmin) + "," +
                                     std::to_string(b.xmax) + "," + std::to_string(b.ymin) + "," +
                                     std::to_string(b.ymax) + " data @" + std::to_string(r.span.fileOffset) + "+" +
                                     std::to_string(r.span.length) + " frames " +
                                     std::to_string(r.sprite.frameCount));
    });
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> out;
    for (auto& line : lines) out.push_back(std::move(line.second));
    return out;
}

}  // namespace lumio::testing
