/*
 * Turns a stream of byte chunks into a playable movie held in one buffer. pushData recognises the
 * content from its first bytes: movie bytes go through parse, which collects the file header,
 * fills the buffer (decompressing if needed) and counts complete frames, while other content is
 * held until its kind is known. Images and MP3 sound stay held until streamDone has them wrapped
 * as a generated movie, but a streamed sound is converted piece by piece. status_ is shared by all
 * these steps: once it leaves Ok, further data is ignored until releaseContent restores it.
 */
#include "player/movie/ScriptPlayer.h"

#include <algorithm>
#include <cstring>

#include "base/errors/PlayerErrorTable.h"
#include "base/text/UrlEncodedText.h"
#include "player/movie/DefinitionScan.h"
#include "player/movie/FileAttributeBits.h"
#include "player/movie/ImageMovieWriter.h"
#include "player/movie/MovieBuffer.h"
#include "player/movie/MovieDecompressor.h"
#include "player/movie/SoundMovieWriter.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

// Three signature bytes, one version byte and a four-byte length. These bytes are never
// compressed, and the declared length includes them.
constexpr int32_t kFileHeaderSize = 8;
// Marks the attributes as handled.
constexpr uint32_t kAttributesProcessed = 0x20;
// The first allocation for data held before its kind is known, whatever length the stream announced.
constexpr int64_t kFirstHoldBytes = 64 * 1024;

// Only the data is folded to upper case, so text must be given in upper case. Data shorter than
// text does not match, which leaves a signature split over two chunks to be recognised later.
bool startsWithIgnoringCase(const uint8_t* data, int32_t length, const char* text) {
    const auto size = static_cast<int32_t>(std::strlen(text));
    if (length < size) return false;
    for (int32_t i = 0; i < size; ++i) {
        uint8_t c = data[i];
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        if (c != static_cast<uint8_t>(text[i])) return false;
    }
    return true;
}

bool startsWith(const std::vector<uint8_t>& data, std::initializer_list<uint8_t> bytes) {
    return data.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), data.begin());
}

// Release callback for the data block: the block owns the MovieBuffer, and buffer_ merely points
// at it.
void freeMovieBuffer(void* buffer) { delete static_cast<MovieBuffer*>(buffer); }

// The text of an error event: "Error #id: message", the argument in place of %1.
std::string errorText(PlayerError error, const std::string& argument = {}) {
    const auto id = static_cast<int32_t>(error);
    std::string text = playerErrorTable().text(id);
    const size_t at = text.find("%1");
    // Only the first %1 is replaced, and an empty argument removes it: id 7 with the text "bad %1"
    // and argument "a" gives "Error #7: bad a".
    if (at != std::string::npos) text.replace(at, 2, argument);
    return "Error #" + std::to_string(id) + ": " + text;
}

void reportIoError(MovieLoader& loader, PlayerError error, const std::string& argument = {}) {
    loader.dispatchIoError(static_cast<int32_t>(error), errorText(error, argument));
}

}  // namespace

ScriptPlayer::ScriptPlayer(MovieHost& host, std::string url, MovieLoader* loader)
    : host_(host), url_(std::move(url)), loader_(loader), dictionary_(this) {}

ScriptPlayer::~ScriptPlayer() {
    // The VM's record names the movie's characters: it goes before them.
    scriptData_.reset();
    releaseContent();
    if (handle_ != nullptr) {
        // The handle may outlive the player through other references, so its target is cleared
        // before the player gives up its own.
        handle_->clearTarget();
        handle_->release();
    }
    // The dictionary goes with the members; the bytes its records point into go after it.
    dictionary_.clear();
    for (DataBlock* block : keptBlocks_) block->release();
}

RefCountedBlock* ScriptPlayer::getHandle() {
    // Created on first request and then reused, so every caller gets the same handle; the
    // destructor releases the player's reference.
    if (handle_ == nullptr) handle_ = RefCountedBlock::create(this);
    return handle_;
}

void ScriptPlayer::reset() {
    // What the player keeps for the movie's content (its interval timers) goes with it.
    host_.movieContentGone(*this);
    releaseContent();
}

void ScriptPlayer::releaseContent() {
    // Dictionary records point into the movie's bytes, so they go before the block is released. A
    // version-3 movie keeps its records, and its block therefore moves to keptBlocks_ until the
    // destructor. scriptVersion3_ must keep its old value until both choices are made.
    if (!scriptVersion3_) dictionary_.clear();
    if (block_ != nullptr) {
        if (scriptVersion3_) {
            keptBlocks_.push_back(block_);
        } else {
            // Queued actions of the movie's clips (a removed clip's unload actions) point into the bytes.
            host_.movieDataGone(block_->data(), block_->length());
            block_->release();
        }
        // Both pointers are cleared together because releasing the block frees the buffer. A null
        // buffer_ also tells appendGeneratedPiece to create a new one.
        block_ = nullptr;
        buffer_ = nullptr;
    }
    scanReader_.attachShared(nullptr, 0, 0);
    decompressor_.reset();
    textCheck_.reset();
    streamedSound_.reset();
    debugRecords_.clear();
    parameters_.clear();
    status_ = LoadStatus::Ok;
    contentKind_ = ContentKind::Unknown;
    opened_ = false;
    completed_ = false;
    // Also discards held bytes and a pending completion, so neither can leak into the next load.
    setHoldBack(false);
    expectedLength_ = 0;
    totalPushed_ = 0;
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    // holdAndSniff takes a capacity of zero as the sign of a first allocation.
    std::vector<uint8_t>().swap(preSniff_);
    mpegSniffFrom_ = 0;
    headerBytesCollected_ = 0;
    // A negative length means the file header is not complete yet, which sends parse back to
    // collecting it.
    declaredLength_ = -1;
    compressed_ = false;
    dataLength_ = 0;
    headerProcessed_ = false;
    movieHeaderParsed_ = false;
    scriptVersion3_ = false;
    fileAttributes_ = 0;
    lastCompleteFrame_ = -1;
    loadEventSent_ = false;
    scanPosition_ = 0;
}

bool ScriptPlayer::claimLoadEvent() {
    // Succeeds once per load, as soon as one frame is complete or all bytes are present;
    // lastCompleteFrame_ starts at -1, so frame 0 is enough.
    if (loadEventSent_ || status_ != LoadStatus::Ok || (lastCompleteFrame_ < 0 && !allBytesPresent())) return false;
    loadEventSent_ = true;
    return true;
}

bool ScriptPlayer::checkHeader(const uint8_t* data, int32_t length) {
    // Looser than startMovie, which compares case: "fws" is taken for a movie here and then fails
    // there with BadHeader, instead of being held as unknown content.
    return startsWithIgnoringCase(data, length, "FWS") || startsWithIgnoringCase(data, length, "CWS") ||
           startsWithIgnoringCase(data, length, "ZWS");
}

bool ScriptPlayer::getFrameSize(int32_t& width, int32_t& height) const {
    if (status_ != LoadStatus::Ok || !movieHeaderParsed_) return false;
    // The rectangle is in twentieths of the returned unit: xmin 0 and xmax 11000 give a width of
    // 550. Integer division drops any remainder.
    width = (frameRect_.xmax - frameRect_.xmin) / 20;
    height = (frameRect_.ymax - frameRect_.ymin) / 20;
    return true;
}

void ScriptPlayer::pushData(const uint8_t* data, int32_t length) {
    if (length < 1 || status_ != LoadStatus::Ok) return;
    if (holdingBack_) {
        // Held bytes grow with the data, up to the size limit.
        if (heldLength() + length > sizeLimit_) {
            failLoad(LoadStatus::TooLarge, "the held data passed the movie size limit");
            return;
        }
        held_.insert(held_.end(), data, data + length);
        return;
    }
    totalPushed_ += length;
    // A movie (or text) is recognised from its first chunk; anything else is held until its kind is known.
    if (contentKind_ == ContentKind::Unknown && preSniff_.empty() &&
        (checkHeader(data, length) || startsWithIgnoringCase(data, length, "<?")))
        contentKind_ = ContentKind::Movie;
    if (contentKind_ == ContentKind::Movie) {
        // A sound load never plays a movie.
        if (soundLoad_ == SoundLoad::None) parse(data, length);
        return;
    }
    holdAndSniff(data, length);
}

void ScriptPlayer::holdAndSniff(const uint8_t* data, int32_t length) {
    // The hold grows with the data: the announced length is untrusted and only caps the first allocation.
    if (int64_t(preSniff_.size()) + length > sizeLimit_) {
        failLoad(LoadStatus::TooLarge, "the data passed the movie size limit");
        return;
    }
    if (contentKind_ == ContentKind::StreamedMp3) {
        // Once the kind is known, the streamed sound's ring takes each chunk: nothing more is held.
        writeStreamedSound(data, length);
        return;
    }
    if (preSniff_.capacity() == 0) {
        const int64_t announced = expectedLength_ > length ? expectedLength_ : length;
        // If 10 MB are announced and the first chunk has 1000 bytes, 64 KB are reserved, or less
        // under a smaller size limit. Later inserts grow the vector as real data arrives.
        preSniff_.reserve(static_cast<size_t>(std::min({announced, kFirstHoldBytes, sizeLimit_})));
    }
    preSniff_.insert(preSniff_.end(), data, data + length);
    // An image or MP3 whose kind is settled just keeps collecting here until streamDone wraps it.
    if (contentKind_ != ContentKind::Unknown) return;

    const auto held = static_cast<int32_t>(preSniff_.size());
    if (checkHeader(preSniff_.data(), held) || startsWithIgnoringCase(preSniff_.data(), held, "<?")) {
        contentKind_ = ContentKind::Movie;
        // The bytes move to a local, so preSniff_ is already empty while parse runs and later
        // chunks go straight to parse by way of pushData.
        std::vector<uint8_t> whole = std::move(preSniff_);
        preSniff_.clear();
        if (soundLoad_ == SoundLoad::None) parse(whole.data(), static_cast<int32_t>(whole.size()));
        return;
    }
    // The signatures are tested against everything held, so one cut off by a chunk boundary
    // matches on a later call. JPEG is accepted for any version, the other image kinds only for
    // version 0 or from 8 up.
    if (startsWith(preSniff_, {0xFF, 0xD8})) {
        contentKind_ = ContentKind::Jpeg;
    } else if (lmvVersion_ == 0 || lmvVersion_ >= 8) {
        if (startsWith(preSniff_, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) contentKind_ = ContentKind::Png;
        else if (startsWith(preSniff_, {'G', 'I', 'F', '8'})) contentKind_ = ContentKind::Gif;
        else if (startsWith(preSniff_, {0x49, 0x49, 0xBC, 0x01})) contentKind_ = ContentKind::JpegXr;
        else if (startsWith(preSniff_, {'Z', 'U', 'D'})) contentKind_ = ContentKind::Zud;
    }
    // A sound load takes MP3 data (never a RIFF file) once a run of frames starts in it.
    if (contentKind_ != ContentKind::Unknown || soundLoad_ == SoundLoad::None || held < 4 ||
        startsWithIgnoringCase(preSniff_.data(), held, "RIFF"))
        return;
    // The search resumes at mpegSniffFrom_, which spares rescanning the whole hold for each chunk.
    // Mp3 data stays held for wrapLoadedContent, while StreamedMp3 data leaves the hold at once.
    if (findFirstMpegFrame(preSniff_.data(), held, host_.mpegFrameReader(), mpegSniffFrom_) >= 0) {
        contentKind_ = soundLoad_ == SoundLoad::Streamed ? ContentKind::StreamedMp3 : ContentKind::Mp3;
        if (contentKind_ == ContentKind::StreamedMp3) {
            // The streamed sound keeps its own ring: the bytes held until now go to it at once.
            std::vector<uint8_t> whole = std::move(preSniff_);
            preSniff_.clear();
            writeStreamedSound(whole.data(), static_cast<int32_t>(whole.size()));
        }
        return;
    }
    // Every start before this one had its frame and the header after it inside the bytes held now.
    mpegSniffFrom_ = std::max(0, held - (kLargestMpegFrameBytes + 4));
}

void ScriptPlayer::writeStreamedSound(const uint8_t* data, int32_t length) {
    if (streamedSound_ == nullptr) streamedSound_ = std::make_unique<StreamedSoundWriter>(lmvVersion_, host_.mpegFrameReader());
    const std::vector<uint8_t> piece = streamedSound_->write(data, length);
    // A chunk may complete no output, in which case there is nothing to append and the frame
    // figures stay as they are.
    if (piece.empty()) return;
    // Must run before the frame figures are set below: the first piece makes parseMovieHeader read
    // a count and rate from the generated header, which would otherwise overwrite the stream's
    // own.
    appendGeneratedPiece(piece.data(), static_cast<int32_t>(piece.size()));
    if (status_ != LoadStatus::Ok) return;
    // The movie plays a frame per MP3 frame: its count and interval are the stream's, not its header's.
    frameCount_ = streamedSound_->frameCount();
    frameInterval_ = streamedSound_->frameIntervalMs();
}

void ScriptPlayer::appendGeneratedPiece(const uint8_t* data, int32_t length) {
    // Generated pieces skip startMovie and processHeader, so the buffer, the block and the
    // declared length are set up here on the first piece.
    if (buffer_ == nullptr) {
        // The generated movie declares no length: the buffer reserves the size limit and takes memory
        // as the pieces arrive.
        buffer_ = MovieBuffer::create(sizeLimit_, sizeLimit_);
        if (buffer_ == nullptr) {
            failLoad(LoadStatus::TooLarge, "no address space for the movie");
            return;
        }
        block_ = DataBlock::create(buffer_->data(), static_cast<int32_t>(buffer_->capacity()), freeMovieBuffer, buffer_);
        // The capacity stands in for the unknown length until streamDone replaces it with the real
        // one.
        declaredLength_ = static_cast<int32_t>(buffer_->capacity());
    }
    // The sum is made in 64 bits, so a large piece cannot wrap past the check and overrun the
    // buffer.
    if (dataLength_ + int64_t{length} > buffer_->capacity()) {
        failLoad(LoadStatus::TooLarge, "the streamed sound passed the movie size limit");
        return;
    }
    std::memcpy(buffer_->data() + dataLength_, data, size_t(length));
    dataLength_ += length;
    parseMovieHeader();
}

void ScriptPlayer::parse(const uint8_t* data, int32_t length) {
    if (status_ != LoadStatus::Ok) return;
    // The header may arrive in parts: after a first chunk of 5 bytes, a chunk of 100 gives 3 to
    // the header and leaves 97 for takeData.
    if (declaredLength_ < 0) {
        const int32_t take = std::min(kFileHeaderSize - headerBytesCollected_, length);
        std::memcpy(headerBytes_ + headerBytesCollected_, data, size_t(take));
        headerBytesCollected_ += take;
        data += take;
        length -= take;
        if (headerBytesCollected_ < kFileHeaderSize) return;
        if (!startMovie()) return;
    }
    takeData(data, length);
    if (status_ != LoadStatus::Ok) return;
    // False means either that more data is needed or that the load was stopped. Without a stop,
    // the next chunk tries again from the start of the header.
    if (!headerProcessed_ && !processHeader()) return;
    if (status_ != LoadStatus::Ok) return;
    parseMovieHeader();
}

bool ScriptPlayer::startMovie() {
    // The signature is case-sensitive here: "FWS" plain, "CWS" zlib, "ZWS" LZMA.
    const uint8_t method = headerBytes_[0];
    if (headerBytes_[2] != 'S' || headerBytes_[1] != 'W' || (method != 'F' && method != 'C' && method != 'Z')) {
        failLoad(LoadStatus::BadHeader, "not a movie file (bad signature)");
        return false;
    }
    lmvVersion_ = headerBytes_[3];
    if (lmvVersion_ == 0) {
        failLoad(LoadStatus::BadHeader, "bad file header (version 0)");
        return false;
    }
    // The length is little-endian: 0x10 0x27 0x00 0x00 is 10000. A value with the top bit set
    // turns negative and is refused by the check below.
    const auto declared = static_cast<int32_t>(uint32_t{headerBytes_[4]} | uint32_t{headerBytes_[5]} << 8 |
                                               uint32_t{headerBytes_[6]} << 16 | uint32_t{headerBytes_[7]} << 24);
    if (declared < kFileHeaderSize) {
        failLoad(LoadStatus::BadHeader, "bad file header (declared length " + std::to_string(declared) + ")");
        return false;
    }
    declaredLength_ = declared;
    compressed_ = method != 'F';
    if (compressed_) {
        // The declared length counts uncompressed bytes including the file header, so a declared
        // 10000 leaves 9992 for the decompressor to produce.
        decompressor_ = MovieDecompressor::create(
            method == 'Z' ? MovieDecompressor::Method::Lzma : MovieDecompressor::Method::Zlib,
            int64_t{declared} - kFileHeaderSize);
        if (method == 'C') {
            textCheck_ = std::make_unique<TextContentCheck>();
            // The header is fed first, so that the text check sees the file from its very first
            // byte.
            if (!checkForText(headerBytes_, kFileHeaderSize)) return false;
        }
    }
    // The buffer takes memory as the data arrives, never more than the size limit.
    buffer_ = MovieBuffer::create(declared, sizeLimit_);
    if (buffer_ == nullptr) {
        failLoad(LoadStatus::TooLarge, "no address space for the movie");
        return false;
    }
    block_ = DataBlock::create(buffer_->data(), static_cast<int32_t>(buffer_->capacity()), freeMovieBuffer, buffer_);
    // Keeping the header in the buffer makes buffer offsets equal to offsets in the uncompressed
    // file, which the readers rely on when they start at kFileHeaderSize.
    std::memcpy(buffer_->data(), headerBytes_, kFileHeaderSize);
    dataLength_ = kFileHeaderSize;
    return true;
}

void ScriptPlayer::takeData(const uint8_t* data, int32_t length) {
    if (length <= 0) return;
    const int64_t capacity = buffer_->capacity();
    if (!compressed_) {
        // Bytes beyond the declared length are dropped.
        const int64_t take = std::min<int64_t>(length, int64_t{declaredLength_} - dataLength_);
        if (take <= 0) return;
        if (dataLength_ + take > capacity) {
            failLoad(LoadStatus::TooLarge, "the movie passed the movie size limit");
            return;
        }
        std::memcpy(buffer_->data() + dataLength_, data, size_t(take));
        dataLength_ += static_cast<int32_t>(take);
        return;
    }
    if (decompressor_->method() == MovieDecompressor::Method::Lzma && lmvVersion_ < 13) {
        failLoad(LoadStatus::DecompressionFailed, "LZMA compression needs version 13 or later");
        return;
    }
    const MovieDecompressor::Step step =
        decompressor_->step(data, length, buffer_->data() + dataLength_, capacity - dataLength_);
    // Counted before the step's result is examined, because the failure branch uses dataLength_ to
    // tell a full buffer from damaged data.
    dataLength_ += static_cast<int32_t>(step.produced);
    // Only the compressed bytes consumed are checked. This comes before the damage test, so text
    // mistaken for a compressed movie is reported as text.
    if (!checkForText(data, step.consumed)) return;
    if (!step.ok) {
        if (capacity < declaredLength_ && dataLength_ >= capacity) {
            failLoad(LoadStatus::TooLarge, "the movie passed the movie size limit");
        } else {
            failLoad(LoadStatus::DecompressionFailed, "the compressed data is damaged or does not match its length");
        }
        return;
    }
    // Output that filled a buffer cut at the size limit, with the stream not at its end, passes the limit.
    if (capacity < declaredLength_ && dataLength_ >= capacity && !decompressor_->finished()) {
        failLoad(LoadStatus::TooLarge, "the movie passed the movie size limit");
        return;
    }
    // The buffer now holds a plain movie.
    buffer_->data()[0] = 'F';
}

bool ScriptPlayer::checkForText(const uint8_t* data, int64_t length) {
    // True means carry on. Only zlib movies have a textCheck_, so all others pass straight
    // through.
    if (textCheck_ == nullptr || textCheck_->feed(data, length) != TextContentCheck::Verdict::Text) return true;
    requestShutdown(-1, "a compressed movie whose bytes are text");
    return false;
}

bool ScriptPlayer::processHeader() {
    if (dataLength_ <= 34 && !allBytesPresent()) return false;
    LmvReader header;
    // A local reader starts afresh on each attempt, so an early return leaves no half-read
    // position behind.
    header.attachShared(block_, kFileHeaderSize, declaredLength_);
    SRECT frame;
    header.readRect(frame);
    // Wait for the rate, the count and a tag header, unless the movie is whole (a tiny movie has less).
    if (dataLength_ - header.position() < 10 && !allBytesPresent()) return false;
    // Skips the frame rate and frame count, two bytes each, which parseMovieHeader reads later.
    header.skip(4);
    int32_t tagLength = 0;
    const int code = header.readTagHeader(dataLength_, &tagLength);
    // The upper ten bits of the tag word are the tag code. An incomplete attributes tag is worth
    // waiting for because it decides the script version; another incomplete first tag does not
    // hold up the header.
    const bool attributesIncomplete = code == LmvReader::kTagIncomplete &&
                                      (header.tagCode() >> 6) == static_cast<uint16_t>(TagCode::FileAttributes);
    if (code == LmvReader::kTagDamaged || attributesIncomplete) return false;

    if (code == static_cast<int>(TagCode::FileAttributes) && tagLength >= 4) {
        fileAttributes_ = header.readU32();
        if ((fileAttributes_ & kScriptVersion3Attribute) != 0) {
            scriptVersion3_ = true;
            if (lmvVersion_ <= 8) {
                requestShutdown(header.tagStart(), "a version-3 script movie needs version 9 or later");
                return false;
            }
        } else if (host_.isWorkerPlayer()) {
            requestShutdown(header.tagStart(), "a worker cannot play a legacy movie");
            return false;
        }
    }
    headerProcessed_ = true;
    // Makes fileAttributes_ nonzero even for a movie that has no attributes tag.
    fileAttributes_ |= kAttributesProcessed;
    if (scriptVersion3_) applyQueryString();
    return true;
}

void ScriptPlayer::applyQueryString() {
    // The URL's variables: a later pair of a name replaces the earlier value.
    class ParameterSink final : public UrlVariableSink {
    public:
        explicit ParameterSink(std::vector<std::pair<std::string, std::string>>& parameters) : parameters_(parameters) {}
        void setVariable(const std::string& name, const std::string& value) override {
            // Replacing the value in place keeps each name at the position where it first
            // appeared.
            for (auto& [key, old] : parameters_) {
                if (key == name) {
                    old = value;
                    return;
                }
            }
            parameters_.emplace_back(name, value);
        }

    private:
        std::vector<std::pair<std::string, std::string>>& parameters_;
    };
    parameters_.clear();
    // The query counts only if "?" comes before any "#". "?a=1&a=2#x" yields a single a with value
    // 2, whereas "#x?a=1" yields nothing.
    const size_t query = url_.find_first_of("?#");
    if (query == std::string::npos || url_[query] != '?') return;
    ParameterSink sink(parameters_);
    UrlVariableRules rules;
    rules.contentVersion = lmvVersion_;
    rules.stopAtHash = true;
    decodeUrlVariables(std::string_view(url_).substr(query + 1), rules, sink);
    // Removed after decoding, so this name does not appear among the movie's parameters whatever
    // the URL says.
    std::erase_if(parameters_, [](const auto& parameter) { return parameter.first == "resourceModuleURLs"; });
}

void ScriptPlayer::parseMovieHeader() {
    if (!movieHeaderParsed_ && (dataLength_ > 20 || allBytesPresent())) {
        scanReader_.attachShared(block_, kFileHeaderSize, declaredLength_);
        scanReader_.readRect(frameRect_);
        // The rate is fixed point with eight fraction bits: 6144 is 24 frames a second, an
        // interval of about 41.7 ms. A zero rate gets an interval of 1 to avoid dividing by zero.
        frameRate_ = scanReader_.readU16() / 256.0;
        frameInterval_ = frameRate_ == 0 ? 1 : 1000 / frameRate_;
        frameCount_ = scanReader_.readU16();
        firstTagPosition_ = scanPosition_ = scanReader_.position();
        movieHeaderParsed_ = true;
    }
    if (!movieHeaderParsed_) return;
    // A whole movie needs no scan, so the frame counter jumps to its end marker.
    if (allBytesPresent()) {
        lastCompleteFrame_ = kAllFramesComplete;
        return;
    }
    // Count the frames whose ShowFrame is present, resuming where the last scan stopped.
    scanReader_.setPosition(scanPosition_);
    for (;;) {
        const int code = scanReader_.readTagHeader(dataLength_);
        // scanPosition_ still points at this tag, so the next chunk reads its header again with
        // more data behind it.
        if (code == LmvReader::kTagIncomplete) return;
        if (code == LmvReader::kTagDamaged) {
            requestShutdown(scanReader_.tagStart(), "damaged tag header");
            return;
        }
        // Moves on only past tags that are completely present, so no ShowFrame is counted twice.
        // The first one raises lastCompleteFrame_ from -1 to 0.
        scanPosition_ = scanReader_.end();
        scanReader_.setPosition(scanPosition_);
        if (code == static_cast<int>(TagCode::ShowFrame)) ++lastCompleteFrame_;
    }
}

// Either value discards what was held. To deliver the held bytes, call releaseHeld instead.
void ScriptPlayer::setHoldBack(bool hold) {
    holdingBack_ = hold;
    completionPending_ = false;
    std::vector<uint8_t>().swap(held_);
}

void ScriptPlayer::releaseHeld(bool accept) {
    // Must come before the bytes are pushed, or pushData would put them straight back into held_.
    holdingBack_ = false;
    if (completed_) return;
    if (!accept) {
        std::vector<uint8_t>().swap(held_);
        streamDone(false);
        return;
    }
    std::vector<uint8_t> held = std::move(held_);
    held_.clear();
    // pushData takes a 32-bit length, so a larger hold is passed on in slices of at most INT32_MAX
    // bytes.
    for (size_t at = 0; at < held.size(); at += INT32_MAX) {
        pushData(held.data() + at, static_cast<int32_t>(std::min<size_t>(held.size() - at, INT32_MAX)));
    }
    // The stream ended successfully during the hold, and streamDone only noted it; the completion
    // runs now that the bytes are in.
    if (completionPending_) streamDone(true);
}

void ScriptPlayer::streamDone(bool success) {
    // Only success waits for the hold to end; a failure is handled at once.
    if (holdingBack_ && success) {
        completionPending_ = true;
        return;
    }
    if (completed_) return;
    completed_ = true;
    if (status_ == LoadStatus::Ok && textCheck_ != nullptr && textCheck_->atEnd() == TextContentCheck::Verdict::Text) {
        requestShutdown(-1, "a compressed movie whose bytes are text");
    }
    // The first matching case decides. Unknown content fails here only for the root movie, because
    // a loader hears of it through reportEndToLoader, as it does of a plain movie whose stream
    // failed.
    if (status_ == LoadStatus::Ok) {
        if (contentKind_ == ContentKind::Unknown && isRootMovie()) {
            failLoad(LoadStatus::BadHeader, "not a movie file (bad signature)");
        } else if (declaredLength_ < 0 && contentKind_ == ContentKind::Movie) {
            failLoad(LoadStatus::BadHeader, "the stream ended inside the file header");
        } else if (compressed_ && (!allBytesPresent() || !decompressor_->finished())) {
            failLoad(LoadStatus::DecompressionFailed, "the compressed stream does not end at the declared length");
        } else if (!success && loader_ == nullptr && !allBytesPresent()) {
            failLoad(LoadStatus::Damaged, "the stream failed before the movie was complete");
        } else if (success && isRootMovie() && contentKind_ == ContentKind::Movie && !allBytesPresent()) {
            // A plain file that ends before its declared length: what arrived plays, and the host hears of it.
            host_.rootMovieEndedShort(ShortMovie{url_, dataLength_, declaredLength_, lastCompleteFrame_ + 1});
        }
    }
    if (status_ == LoadStatus::Ok && success && contentKind_ == ContentKind::StreamedMp3 && buffer_ != nullptr) {
        // The stream's End tag closes the movie, which is then whole.
        const uint8_t endTag[2] = {0, 0};
        appendGeneratedPiece(endTag, 2);
        // Replaces the capacity set by appendGeneratedPiece, so that parseMovieHeader can find all
        // bytes present and mark every frame complete.
        declaredLength_ = dataLength_;
        if (status_ == LoadStatus::Ok) parseMovieHeader();
    }
    // Wrapping comes before the report because it can fail, and status_ is tested again so that a
    // failed load is not also reported as completed.
    if (status_ == LoadStatus::Ok && success && (loader_ != nullptr || soundLoad_ != SoundLoad::None)) wrapLoadedContent();
    if (status_ == LoadStatus::Ok && loader_ != nullptr) reportEndToLoader(success);
}

void ScriptPlayer::wrapLoadedContent() {
    std::optional<std::vector<uint8_t>> movie;
    const bool forLoader = loader_ != nullptr;
    switch (contentKind_) {
    case ContentKind::Mp3:
        movie = writeMp3Movie(preSniff_, lmvVersion_, forLoader, host_.mpegFrameReader());
        break;
    case ContentKind::Jpeg:
    case ContentKind::Png:
    case ContentKind::Gif:
    case ContentKind::JpegXr:
    case ContentKind::Zud:
        movie = writeImageMovie(preSniff_, contentKind_,
                                ImageMovieOptions{lmvVersion_, forLoader, forLoader ? loader_->jpegDeblocking() : 0,
                                                  host_.maxBitmapWidth(), host_.maxBitmapHeight(), host_.zudDecoder()});
        break;
    // Movies and streamed sounds are already in the buffer, and unknown content has nothing to
    // wrap.
    default:
        break;
    }
    if (!movie) return;
    // The generated movie takes the same path as a downloaded one. This works because
    // declaredLength_ is still negative for held content, so parse begins with the file header.
    parse(movie->data(), static_cast<int32_t>(movie->size()));
    int32_t position = 0;
    if (status_ == LoadStatus::Ok) static_cast<void>(scanDefinitions(*this, position, [](uint16_t, LmvReader&) { return true; }));
}

void ScriptPlayer::reportEndToLoader(bool success) {
    if (success && contentKind_ != ContentKind::Unknown) {
        loader_->loadCompleted();
    } else if (success) {
        reportIoError(*loader_, PlayerError::LoadedFileUnknownType);
    } else {
        // opened_ tells a stream that broke off after opening from one that never opened.
        reportIoError(*loader_, opened_ ? PlayerError::LoadNeverCompleted : PlayerError::URLNotFound);
    }
}

void ScriptPlayer::failLoad(LoadStatus status, std::string_view reason) {
    // The order matters: requestShutdown acts only while status_ is Ok and sets it to Damaged, so
    // the more specific status is written afterwards.
    requestShutdown(-1, reason);
    status_ = status;
}

void ScriptPlayer::requestShutdown(int32_t tagOffset, std::string_view reason) {
    if (status_ != LoadStatus::Ok) return;
    // Set before any call outside, so a nested request returns at the check above and just the
    // first failure is reported.
    status_ = LoadStatus::Damaged;
    if (isRootMovie()) {
        host_.shutDownForRootMovie(MovieFailure{url_, tagOffset, std::string(reason)});
        return;
    }
    // A sound load without a loader stops alone.
    if (loader_ == nullptr) return;
    // A loaded movie stops alone: its loader reports it and drops it; the other movies play on.
    MovieLoader* loader = loader_;
    reportIoError(*loader, PlayerError::LMVFileContainsInvalid, url_);
    loader->unloadDamagedMovie(*this);
}

}  // namespace lumio
