#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/geom/SRECT.h"
#include "base/containers/RefCountedBlock.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/LegacyDebugRecords.h"
#include "player/movie/LmvReader.h"
#include "player/movie/MovieHost.h"
#include "player/movie/MovieImports.h"
#include "player/movie/TextContentCheck.h"
#include "text/classic/MovieTextRendering.h"

namespace lumio {

class MovieBuffer;
class MovieDecompressor;
class StreamedSoundWriter;

// The load status of a movie; 0 while nothing failed. A failure ends parsing for good.
enum class LoadStatus : int32_t {
    Ok = 0,
    BadHeader = -1,            // signature, version 0 or a declared length below 8
    DecompressionFailed = -4,  // stream error, early end, LZMA below version 13, more data than declared
    Refused = -5,              // served as an attachment
    TooLarge = -6,             // the data passed the player's movie size limit
    Damaged = -7,              // a damaged tag stopped the movie
};

// What a load has turned out to be.
enum class ContentKind : int32_t {
    Unknown = 0,
    Movie = 1,
    Jpeg = 2,
    Mp3 = 4,
    StreamedMp3 = 8,
    Png = 16,
    Gif = 32,
    JpegXr = 64,
    Zud = 256,
};

// What a sound load (a legacy sound's load) expects: an MP3 file played once whole, or as it streams.
// Movie and image loads are none.
enum class SoundLoad : uint8_t { None, Whole, Streamed };

// What the player's VM keeps for a movie (its domain, code context and class bindings); it goes with
// the movie.
class MovieScriptData {
public:
    virtual ~MovieScriptData() = default;
};

// One loaded movie: its bytes arrive in chunks through pushData; the movie checks the file header,
// decompresses into its buffer, reads the movie header and the FileAttributes tag, and counts the frames
// whose tags are complete. Its dictionary holds the characters the timeline's definition tags declare.
class ScriptPlayer {
public:
    // The most bytes one movie may hold, uncompressed, unless the player sets another limit.
    static constexpr int64_t kDefaultSizeLimit = int64_t{1} << 30;
    // lastCompleteFrame once every declared byte is present.
    static constexpr int32_t kAllFramesComplete = 16000;

    ScriptPlayer(MovieHost& host, std::string url, MovieLoader* loader = nullptr);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // The most bytes the movie buffer (and the data held before the kind is known) may grow to.
    void setSizeLimit(int64_t bytes) { sizeLimit_ = bytes; }
    // Makes the load a sound load: only MP3 data (and images) are taken, never a movie.
    void setSoundLoad(SoundLoad load) { soundLoad_ = load; }
    [[nodiscard]] SoundLoad soundLoad() const { return soundLoad_; }
    // The total length the stream announced (-1: none). It is a hint only: nothing is allocated from it.
    void setExpectedLength(int32_t length) { expectedLength_ = length; }

    // One chunk of the file as it arrives.
    void pushData(const uint8_t* data, int32_t length);
    // The stream reported that it opened (a failed load then never completed rather than was not found).
    void streamOpened() { opened_ = true; }
    // Holding back: while on, chunks are only kept, and a successful end only marks the completion as
    // pending, until releaseHeld decides.
    void setHoldBack(bool hold);
    // Ends the hold: accepted, the held bytes are pushed and a pending completion ends the stream;
    // refused, the stream ends as failed.
    void releaseHeld(bool accept);
    [[nodiscard]] int64_t heldLength() const { return static_cast<int64_t>(held_.size()); }
    // The stream ended. Data of no known kind, a file header cut short, a compressed movie whose bytes
    // are not all in, or a failed stream before the movie was complete, is a failed load. A loaded movie's
    // loader then completes or gets its ioError.
    void streamDone(bool success);
    // A damaged movie: the root movie ends the player; a loaded movie stops, its loader gets an ioError
    // and unloads it, and other movies play on.
    void requestShutdown(int32_t tagOffset, std::string_view reason);

    // Returns the movie to its state before any data, for a loader that unloads it or a level that is
    // replaced: a legacy movie's characters go; a version-3 script movie keeps its records (and the bytes
    // they point into) until it is destroyed, as nodes may still show them. The host learns of it first.
    void reset();
    // The URL of the movie's next load: a replaced level's movie takes the URL its new content comes from.
    void setUrl(std::string url) { url_ = std::move(url); }
    // The movie's counted handle, made on first use: other parts keep the movie through it without
    // keeping it alive. The movie holds one count and clears the handle's target when it goes.
    [[nodiscard]] RefCountedBlock* getHandle();
    // The movie a handle names; null once the movie is gone.
    [[nodiscard]] static ScriptPlayer* fromHandle(const RefCountedBlock& handle) {
        return static_cast<ScriptPlayer*>(handle.target());
    }

    // "FWS", "CWS" or "ZWS" at the start, ignoring case.
    [[nodiscard]] static bool checkHeader(const uint8_t* data, int32_t length);

    [[nodiscard]] LoadStatus status() const { return status_; }
    [[nodiscard]] ContentKind contentKind() const { return contentKind_; }
    [[nodiscard]] bool isRootMovie() const { return loader_ == nullptr && soundLoad_ == SoundLoad::None; }
    [[nodiscard]] MovieHost& host() const { return host_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] int32_t lmvVersion() const { return lmvVersion_; }
    [[nodiscard]] int32_t declaredLength() const { return declaredLength_; }
    // The bytes the stream delivered, and the length it announced (0 when none).
    [[nodiscard]] int64_t bytesPushed() const { return totalPushed_; }
    [[nodiscard]] int32_t expectedLength() const { return expectedLength_; }
    // Bytes of the uncompressed movie present.
    [[nodiscard]] int32_t dataLength() const { return dataLength_; }
    [[nodiscard]] bool allBytesPresent() const { return declaredLength_ >= 0 && dataLength_ >= declaredLength_; }
    [[nodiscard]] bool isCompressed() const { return compressed_; }
    [[nodiscard]] uint32_t fileAttributes() const { return fileAttributes_; }
    [[nodiscard]] bool isScriptVersion3() const { return scriptVersion3_; }
    [[nodiscard]] bool headerProcessed() const { return headerProcessed_; }
    [[nodiscard]] bool movieHeaderParsed() const { return movieHeaderParsed_; }
    [[nodiscard]] const SRECT& frameRect() const { return frameRect_; }
    [[nodiscard]] double frameRate() const { return frameRate_; }
    [[nodiscard]] double frameInterval() const { return frameInterval_; }
    // A rate that script set (positive): the interval follows it.
    void setFrameRate(double rate) {
        frameRate_ = rate;
        frameInterval_ = 1000 / rate;
    }
    [[nodiscard]] int32_t frameCount() const { return frameCount_; }
    [[nodiscard]] int32_t firstTagPosition() const { return firstTagPosition_; }
    [[nodiscard]] int32_t lastCompleteFrame() const { return lastCompleteFrame_; }
    // Whether the movie's load clip event is due now: a frame of it is complete or every declared byte
    // is present, and it was not sent yet in this load. True once: the caller sends the event.
    [[nodiscard]] bool claimLoadEvent();
    // The frame size in pixels; false while the load failed or the movie header is not read.
    [[nodiscard]] bool getFrameSize(int32_t& width, int32_t& height) const;
    // The movie's bytes; readers of its tags share this block (null before the file header is in).
    [[nodiscard]] DataBlock* dataBlock() const { return block_; }
    [[nodiscard]] CharacterDictionary& dictionary() { return dictionary_; }
    [[nodiscard]] const CharacterDictionary& dictionary() const { return dictionary_; }
    // Bytes held while the content kind is still open (images and sounds are held whole).
    [[nodiscard]] const std::vector<uint8_t>& preSniffData() const { return preSniff_; }
    // The VM's record of the movie, null until its first code reaches the VM.
    [[nodiscard]] MovieImports& imports() { return imports_; }
    // What the debugger learnt of the movie's legacy code (its DebugID tag, its debug-information file).
    [[nodiscard]] LegacyDebugRecords& debugRecords() { return debugRecords_; }
    [[nodiscard]] const LegacyDebugRecords& debugRecords() const { return debugRecords_; }
    [[nodiscard]] const MovieImports& imports() const { return imports_; }

    // The variables of the movie's URL query, in order, for a script-version-3 movie (its loader
    // information's parameters): decoded once, when the header is processed; "resourceModuleURLs" is
    // not one of them.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& queryParameters() const { return parameters_; }

    [[nodiscard]] MovieScriptData* scriptData() const { return scriptData_.get(); }
    void setScriptData(std::unique_ptr<MovieScriptData> data) { scriptData_ = std::move(data); }
    // The background colour the movie's timeline set (0xAARRGGBB, opaque), or none.
    [[nodiscard]] std::optional<uint32_t> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t argb) { backgroundColor_ = argb; }
    // The anti-aliased text settings and tables the movie's scripts set.
    [[nodiscard]] classic::MovieTextRendering& textRendering() { return textRendering_; }
    [[nodiscard]] const classic::MovieTextRendering& textRendering() const { return textRendering_; }

private:
    // What reset releases; the destructor releases it without telling the host, which may be gone.
    void releaseContent();
    // The movie branch of parsing: one chunk of the file.
    void parse(const uint8_t* data, int32_t length);
    // The 8 file header bytes, once collected: answers false when the load failed.
    bool startMovie();
    // Puts a chunk after the file header into the buffer, decompressing it.
    void takeData(const uint8_t* data, int32_t length);
    // The FileAttributes tag and what it decides; false while it waits for more data.
    bool processHeader();
    // Feeds received compressed bytes to the text check; false when they turned out to be text.
    bool checkForText(const uint8_t* data, int64_t length);
    // The query of the URL, up to a '#', as the movie's parameters.
    void applyQueryString();
    // The movie header (frame size, rate and count) and the count of complete frames.
    void parseMovieHeader();
    // Holds a chunk while the kind is open; decides the kind when it can.
    void holdAndSniff(const uint8_t* data, int32_t length);
    void failLoad(LoadStatus status, std::string_view reason);
    // The end of a load for its loader: complete, or its ioError.
    void reportEndToLoader(bool success);
    // A whole image a Loader or a sound load loaded, or a whole MP3 file of a sound load: the movie
    // written around it is parsed as this movie, and its image or sound defined (an image whose header
    // cannot be read leaves the movie empty).
    void wrapLoadedContent();
    // A chunk of a streamed MP3 load: the movie pieces written for its frames are appended to the
    // movie's buffer, which grows with them up to the size limit.
    void writeStreamedSound(const uint8_t* data, int32_t length);
    void appendGeneratedPiece(const uint8_t* data, int32_t length);

    MovieHost& host_;
    RefCountedBlock* handle_ = nullptr;
    // The bytes of earlier loads that records kept by reset still point into.
    std::vector<DataBlock*> keptBlocks_;
    std::string url_;
    MovieLoader* loader_;
    SoundLoad soundLoad_ = SoundLoad::None;
    std::unique_ptr<StreamedSoundWriter> streamedSound_;
    CharacterDictionary dictionary_;
    classic::MovieTextRendering textRendering_;
    LoadStatus status_ = LoadStatus::Ok;
    ContentKind contentKind_ = ContentKind::Unknown;
    int64_t sizeLimit_ = kDefaultSizeLimit;
    int32_t expectedLength_ = 0;
    int64_t totalPushed_ = 0;
    std::vector<uint8_t> preSniff_;
    // Where the next search for MP3 frames in preSniff_ starts: no run starts before it.
    int32_t mpegSniffFrom_ = 0;
    bool opened_ = false;
    bool holdingBack_ = false;
    bool completionPending_ = false;
    bool completed_ = false;
    std::vector<uint8_t> held_;

    uint8_t headerBytes_[8] = {};
    int32_t headerBytesCollected_ = 0;
    int32_t declaredLength_ = -1;
    int32_t lmvVersion_ = 0;
    bool compressed_ = false;
    // The movie buffer: owned by block_, which the movie's readers share.
    MovieBuffer* buffer_ = nullptr;
    DataBlock* block_ = nullptr;
    int32_t dataLength_ = 0;
    std::unique_ptr<MovieDecompressor> decompressor_;
    // Zlib movies only: whether the "compressed" data is really text.
    std::unique_ptr<TextContentCheck> textCheck_;

    bool headerProcessed_ = false;
    bool movieHeaderParsed_ = false;
    bool scriptVersion3_ = false;
    uint32_t fileAttributes_ = 0;
    SRECT frameRect_{0, 0, 0, 0};
    double frameRate_ = 0;
    std::optional<uint32_t> backgroundColor_;
    double frameInterval_ = 0;
    int32_t frameCount_ = 0;
    int32_t firstTagPosition_ = 0;
    int32_t scanPosition_ = 0;
    int32_t lastCompleteFrame_ = -1;
    bool loadEventSent_ = false;
    // The frame scan's reader over the movie's block.
    LmvReader scanReader_;
    std::unique_ptr<MovieScriptData> scriptData_;
    MovieImports imports_;
    LegacyDebugRecords debugRecords_;
    std::vector<std::pair<std::string, std::string>> parameters_;
};

}  // namespace lumio
