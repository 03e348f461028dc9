#pragma once

#include <optional>

#include "player/movie/MovieHost.h"

namespace lumio {

class CorePlayer;
class TimelineRegistry;

// A player's side of its movies: a damaged root movie asks the player to shut down and leaves its
// failure here, where the host reads it to print the movie, the tag offset and the reason.
class CorePlayerMovieHost final : public MovieHost {
public:
    explicit CorePlayerMovieHost(CorePlayer& player) : player_(player) {}

    [[nodiscard]] bool isWorkerPlayer() const override;
    void shutDownForRootMovie(const MovieFailure& failure) override;
    void rootMovieEndedShort(const ShortMovie& movie) override { shortRootMovie_ = movie; }
    // The movie's interval timers stop, its callbacks for the container go and its timeline plays no
    // microphone back.
    void movieContentGone(const ScriptPlayer& movie) override;
    // The queued actions whose code lies in the bytes go from the action queues, when given.
    void movieDataGone(const uint8_t* data, int32_t length) override;
    void setActionQueues(TimelineRegistry* queues) { actionQueues_ = queues; }
    [[nodiscard]] int32_t maxBitmapWidth() const override;
    [[nodiscard]] int32_t maxBitmapHeight() const override;
    [[nodiscard]] MpegFrameReader mpegFrameReader() const override { return mpegFrameReader_; }
    [[nodiscard]] const ImageFileDecoder* zudDecoder() const override { return zudDecoder_; }
    void setMpegFrameReader(MpegFrameReader reader) { mpegFrameReader_ = reader; }
    void setZudDecoder(const ImageFileDecoder* decoder) { zudDecoder_ = decoder; }

    // The failure that ended the player, when a root movie did.
    [[nodiscard]] const std::optional<MovieFailure>& rootMovieFailure() const { return rootMovieFailure_; }
    // The root movie, when its stream ended before the length it declares.
    [[nodiscard]] const std::optional<ShortMovie>& shortRootMovie() const { return shortRootMovie_; }

private:
    CorePlayer& player_;
    std::optional<MovieFailure> rootMovieFailure_;
    std::optional<ShortMovie> shortRootMovie_;
    MpegFrameReader mpegFrameReader_ = nullptr;
    const ImageFileDecoder* zudDecoder_ = nullptr;
    TimelineRegistry* actionQueues_ = nullptr;
};

}  // namespace lumio
