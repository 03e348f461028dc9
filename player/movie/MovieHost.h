#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "player/movie/sound/MpegFrame.h"

namespace lumio {

class ImageFileDecoder;
class ScriptPlayer;

// Why a movie stopped: its URL, the file offset of the tag being read (-1 when none), and a reason.
struct MovieFailure {
    std::string url;
    int32_t tagOffset = -1;
    std::string reason;
};

// A movie whose stream ended before the length its header declares: the bytes it has, the length it
// declares, and the frames whose ShowFrame arrived (the last of them is the last frame that loaded).
struct ShortMovie {
    std::string url;
    int32_t bytes = 0;
    int32_t declaredLength = 0;
    int32_t framesLoaded = 0;
};

// What a movie needs of the player that plays it.
class MovieHost {
public:
    virtual ~MovieHost() = default;
    // A worker's player (not the master player): it refuses legacy movies.
    [[nodiscard]] virtual bool isWorkerPlayer() const = 0;
    // The root movie is damaged: the player ends, reporting the failure.
    virtual void shutDownForRootMovie(const MovieFailure& failure) = 0;
    // The root movie's stream ended short of its declared length: the frames that loaded play on, and
    // the player reports the movie when the run ends.
    virtual void rootMovieEndedShort(const ShortMovie& movie) { (void)movie; }
    // The largest bitmap the player takes, in pixels: a loaded JPEG is declared at most this size.
    [[nodiscard]] virtual int32_t maxBitmapWidth() const { return INT32_MAX; }
    [[nodiscard]] virtual int32_t maxBitmapHeight() const { return INT32_MAX; }
    // The readers of loaded data that live above the movie layer, as the player installed them: MPEG
    // audio frame headers (sound loads) and ZUD files. Null when the player has none: sound loads then
    // find no MP3 data, and ZUD files are not wrapped.
    [[nodiscard]] virtual MpegFrameReader mpegFrameReader() const { return nullptr; }
    [[nodiscard]] virtual const ImageFileDecoder* zudDecoder() const { return nullptr; }
    // The movie's content is unloaded or replaced: what the player keeps for it goes.
    virtual void movieContentGone(const ScriptPlayer& movie) { (void)movie; }
    // The length bytes of a movie's data at data are released: nothing queued may run code in them.
    virtual void movieDataGone(const uint8_t* data, int32_t length) {
        (void)data;
        (void)length;
    }
};

// The loader of a movie loaded by a script (the root movie has none).
class MovieLoader {
public:
    virtual ~MovieLoader() = default;
    // An ioError event with the error's id and text on the loader's content information.
    virtual void dispatchIoError(int32_t errorId, std::string_view text) = 0;
    // The whole movie arrived: the loader completes.
    virtual void loadCompleted() = 0;
    // The JPEG deblocking strength of the load's context (0: the image's own choice); a loaded image's
    // movie carries it.
    [[nodiscard]] virtual double jpegDeblocking() const { return 0; }
    // The loader drops the movie as its content. The movie stays alive until the call returns: a loader
    // frees it later, never inside this call.
    virtual void unloadDamagedMovie(ScriptPlayer& movie) = 0;
};

}  // namespace lumio
