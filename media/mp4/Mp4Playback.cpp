#include "media/mp4/Mp4Playback.h"

#include <cstring>

#include "media/mp4/MediaDataSource.h"
#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4MetadataMessages.h"
#include "media/mp4/XmpBoxScanner.h"

namespace lumio::media {

namespace {

// The bytes of a sample read from the source; false when they are not all there (not arrived yet, or
// past the end of the whole file) or the source cannot be read.
bool readSample(MediaDataSource& source, const Mp4SampleRecord& record, std::vector<uint8_t>& bytes) {
    int64_t present = 0;
    if (!source.length(present) || record.offset > uint64_t(present) || uint64_t(present) - record.offset < record.size) {
        return false;
    }
    bytes.resize(record.size);
    uint32_t done = 0;
    return source.seek(static_cast<int64_t>(record.offset), MediaDataSource::SeekMode::kAbsolute) &&
           (record.size == 0 || (source.read(bytes.data(), record.size, done) && done == record.size));
}

}  // namespace

bool Mp4Playback::sniff(const uint8_t* bytes, size_t size) {
    if (size < 8) return false;
    for (const char* type : {"ftyp", "moov", "wide"}) {
        if (std::memcmp(bytes + 4, type, 4) == 0) return true;
    }
    return false;
}

Mp4Playback::Mp4Playback(bool amf3Mode)
    : amf3Mode_(amf3Mode), parser_(std::make_unique<Mp4BoxParser>()), xmp_(std::make_unique<XmpBoxScanner>()) {}

Mp4Playback::~Mp4Playback() = default;

int32_t Mp4Playback::messageType() const {
    return amf3Mode_ ? StreamDataMessage::kAmf3Type : StreamDataMessage::kAmf0Type;
}

Mp4Playback::State Mp4Playback::open(MediaDataSource& source, const std::atomic<bool>& abort) {
    if (state_ != State::kWaiting) return state_;
    if (!parser_->parse(source, abort, -1)) {
        // A file whose bytes have all arrived gets no other try.
        if (parser_->movie().stopped || source.allPresent()) state_ = State::kUnplayable;
        return state_;
    }
    startMessages(source, abort);
    state_ = State::kPlaying;
    return state_;
}

void Mp4Playback::startMessages(MediaDataSource& source, const std::atomic<bool>& abort) {
    MediaScriptDataWriter writer(amf3Mode_);
    opening_.push_back({messageType(), 0, buildOnMetaData(writer, parser_->movie())});
    // The packet is looked for in what is present now; a file whose packet comes later plays without it.
    if (xmp_->scan(source, abort, -1)) opening_.push_back({messageType(), 0, buildOnXMPData(*xmp_, amf3Mode_)});
}

void Mp4Playback::playUntil(MediaDataSource& source, int32_t timeMs,
                            const std::function<void(const StreamDataMessage&)>& message,
                            const std::function<void(const Mp4SampleRecord&, const std::vector<uint8_t>&)>& sample) {
    if (state_ != State::kPlaying) return;
    for (const StreamDataMessage& opening : opening_) message(opening);
    opening_.clear();
    std::vector<uint8_t> bytes;
    for (; nextDueSample() && sample_.time <= timeMs; samplePending_ = false) {
        const Mp4SampleRecord& record = sample_;
        if (!readSample(source, record, bytes)) {
            // Bytes that are not there in the whole file never arrive.
            if (source.allPresent()) continue;
            return;
        }
        MediaScriptDataWriter writer(amf3Mode_);
        const uint32_t track = static_cast<uint32_t>(record.track);
        const auto length = static_cast<uint32_t>(bytes.size());
        switch (record.kind) {
            case Mp4MessageKind::kText:
            case Mp4MessageKind::kImage: {
                std::vector<uint8_t> payload =
                    record.kind == Mp4MessageKind::kText
                        ? buildOnTextData(writer, parser_->movie(), track, bytes.data(), length)
                        : buildOnImageData(writer, parser_->movie(), track, bytes.data(), length);
                // A malformed sample gives no message.
                if (!payload.empty()) message({messageType(), record.time, std::move(payload)});
                break;
            }
            default: sample(record, bytes); break;
        }
    }
}

bool Mp4Playback::nextDueSample() {
    if (!samplePending_ && !samplesEnded_) {
        samplePending_ = parser_->nextSample(sample_);
        samplesEnded_ = !samplePending_;
    }
    return samplePending_;
}

}  // namespace lumio::media
