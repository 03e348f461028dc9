#include "media/mp4/Mp4BoxParser.h"

#include "media/mp4/MediaDataRangeView.h"
#include "media/mp4/Mp4BoxReader.h"

#include <cmath>

namespace lumio::media {

int32_t mp4Milliseconds(int64_t time, uint32_t timescale) {
    if (timescale == 0) return 0;
    return static_cast<int32_t>(std::llround(static_cast<double>(time) / timescale * 1000.0));
}

void Mp4BoxParser::reset() {
    // The tables go with the arrays' elements; the fixed arrays are refilled in place.
    for (Mp4Track& track : movie_.tracks) track = Mp4Track{};
    for (Mp4Tag& tag : movie_.tags) tag = Mp4Tag{};
    movie_.downloadRates.clear();
    movie_.downloadRates.shrink_to_fit();
    movie_.chapters.clear();
    movie_.chapters.shrink_to_fit();
    movie_.videoTrack = 0;
    movie_.audioTrack = 0;
    movie_.stopped = false;
    movie_.moovComplete = false;
    movie_.fragmented = false;
    movie_.fragmentSamples = 0;
    movie_.audioCodecId = Mp4AudioCodec::kNone;
    movie_.hasAvc = movie_.hasVideo = movie_.hasData = movie_.hasText = movie_.hasImage = false;
    movie_.tagCount = 0;
    movie_.trackCount = 0;
    movie_.movieTimescale = 0;
    movie_.messageCount = 0;
    movie_.moovPosition = 0;
    movie_.lengthLimit = 0;
    currentEntry_ = nullptr;
    readingFragments_ = false;
    fragment_ = FragmentCursor{};
    fileLength_ = 0;
    allPresent_ = false;
    fragmentsEnded_ = false;
    container_ = 0;
}

Mp4Track* Mp4BoxParser::currentTrack() {
    return movie_.trackCount == 0 ? nullptr : &movie_.tracks[movie_.trackCount - 1];
}

bool Mp4BoxParser::parse(MediaDataSource& source, const std::atomic<bool>& abort, int64_t lengthLimit,
                         int64_t levelEnd) {
    if (movie_.stopped) return false;
    const bool topLevel = levelEnd < 0;
    // Each level is a call deeper: boxes nested past any real file's depth would use up the stack.
    if (topLevel) {
        depth_ = 0;
    } else if (depth_ >= kMaxNestingDepth) {
        movie_.stopped = true;
        return false;
    }
    ++depth_;
    struct LevelExit {
        uint32_t& depth;
        ~LevelExit() { --depth; }
    } levelExit{depth_};
    if (topLevel) {
        reset();
        if (!source.seek(0, MediaDataSource::SeekMode::kAbsolute) || !source.length(levelEnd)) return false;
        fileLength_ = levelEnd;
        allPresent_ = source.allPresent();
    }
    movie_.lengthLimit = lengthLimit;
    // What a level that ends normally answers: the whole parse whether the movie box was read (for
    // a fragmented file, with the fragments that followed it).
    const auto levelResult = [&] {
        if (!topLevel) return true;
        if (readingFragments_ && !movie_.moovComplete) {
            // More fragments may come until the whole file is here.
            if (!allPresent_) return false;
            finishFragments();
        }
        return movie_.moovComplete;
    };
    Mp4BoxReader reader(source, abort);
    for (;;) {
        if (reader.aborted()) return false;
        int64_t position = 0;
        if (!source.tell(position)) return false;
        // Progressive playback needs the movie box before the media data.
        if (lengthLimit >= 0 && position >= lengthLimit - 1 && movie_.moovPosition == 0) {
            movie_.stopped = true;
            return levelResult();
        }
        if (position == levelEnd) return levelResult();
        const Mp4BoxHeader header = reader.readBoxHeader(position);
        const bool readingTopFragments = topLevel && readingFragments_;
        // In a fragmented file the end of the data ends the fragments (or waits for more).
        if (header.status == Mp4BoxHeader::Status::kShort) return readingTopFragments && levelResult();
        if (header.status == Mp4BoxHeader::Status::kBadSize) {
            movie_.stopped = true;
            return false;
        }
        // Size 0: the box runs to the level's end.
        if (header.size == 0) {
            const bool moved = source.seek(levelEnd, MediaDataSource::SeekMode::kAbsolute);
            return moved && levelResult();
        }
        const auto size = static_cast<int64_t>(header.size);
        const Box box{header.type, position, position + size, size - header.length};
        if (reader.aborted()) return false;
        // A box cut by the end of the data: the fragments end with those before it.
        if (readingTopFragments && box.end > fileLength_) return levelResult();
        MediaDataRangeView view(source, box.payload);
        Mp4BoxReader boxReader(view, abort);
        switch (handleBox(box, view, boxReader, abort)) {
            case BoxStep::kNext: break;
            case BoxStep::kFail: movie_.stopped = true; return false;
            case BoxStep::kDrop: return false;
            case BoxStep::kEndLevel: return levelResult();
            case BoxStep::kEndLevelTrue: return true;
            case BoxStep::kMovieRead: return true;
        }
        if (fragmentsEnded_) return levelResult();
        // A handler that ran out of data ends the level as it stands.
        if (boxReader.failed()) return levelResult();
        if (!source.seek(box.end, MediaDataSource::SeekMode::kAbsolute)) return false;
    }
}

Mp4BoxParser::BoxStep Mp4BoxParser::parseNested(MediaDataRangeView& view, const std::atomic<bool>& abort,
                                                const Box& box) {
    const uint32_t outer = container_;
    container_ = box.type;
    const bool read = parse(view, abort, movie_.lengthLimit, box.end);
    container_ = outer;
    return read ? BoxStep::kNext : BoxStep::kDrop;
}

Mp4BoxParser::BoxStep Mp4BoxParser::handleBox(const Box& box, MediaDataRangeView& view, Mp4BoxReader& reader,
                                              const std::atomic<bool>& abort) {
    // Past a fragmented file's movie box the top level holds fragments and their data only.
    if (readingFragments_ && container_ == 0 && box.type != fourcc("moof")) return BoxStep::kNext;
    // The boxes of fragments count only inside their parents.
    const bool inTrackFragment = container_ == fourcc("traf");
    switch (box.type) {
        case fourcc("moov"): return readMovie(box, view, reader, abort);
        case fourcc("trak"): {
            if (movie_.trackCount >= kMp4MaxTracks) return BoxStep::kDrop;
            Mp4Track& track = movie_.tracks[movie_.trackCount++];
            track.timescale = movie_.movieTimescale;
            track.cursor.lastEntryKey = -1;
            return parseNested(view, abort, box);
        }
        case fourcc("mdia"):
        case fourcc("minf"):
        case fourcc("stbl"):
        case fourcc("udta"): return parseNested(view, abort, box);
        case fourcc("meta"):
            // A full box: version and flags before its children.
            if (!reader.skip(4)) return BoxStep::kDrop;
            return parseNested(view, abort, box);
        case fourcc("mvhd"): return readMovieHeader(reader);
        case fourcc("tkhd"): return readTrackHeader(reader);
        case fourcc("mdhd"): return readMediaHeader(reader);
        case fourcc("stsd"): return readSampleDescriptions(view, reader, abort);
        case fourcc("stts"):
        case fourcc("ctts"):
        case fourcc("stsc"):
        case fourcc("stss"):
        case fourcc("stco"):
        case fourcc("co64"): return readTable(box.type, view, reader);
        case fourcc("stsz"): return readSampleSizes(view, reader);
        case fourcc("pdin"): return readDownloadRates(view, reader);
        case fourcc("chpl"): return readChapters(view, reader);
        case fourcc("ilst"): return readItemList(box, reader);
        case fourcc("titl"):
        case fourcc("auth"):
        case fourcc("dscp"):
        case fourcc("cprt"): return readTextTag(box, reader);
        case fourcc("avcC"):
            if (currentEntry_ == nullptr) return BoxStep::kEndLevel;
            return readAvcConfiguration(box, reader);
        case fourcc("esds"):
            if (currentTrack() == nullptr) return BoxStep::kFail;
            if (currentEntry_ == nullptr) return BoxStep::kNext;
            return readAacConfiguration(reader);
        case fourcc("uuid"): return readUuid(box, view, reader);
        case fourcc("mvex"):
            movie_.fragmented = true;
            return parseNested(view, abort, box);
        case fourcc("trex"): return container_ == fourcc("mvex") ? readTrackExtends(reader) : BoxStep::kNext;
        case fourcc("moof"):
            if (!readingFragments_ || container_ != 0) return BoxStep::kNext;
            fragment_ = FragmentCursor{};
            fragment_.fragmentStart = box.start;
            fragment_.previousDataEnd = box.start;
            return parseNested(view, abort, box);
        case fourcc("traf"): {
            if (!readingFragments_ || container_ != fourcc("moof")) return BoxStep::kNext;
            fragment_.track = nullptr;
            const BoxStep step = parseNested(view, abort, box);
            // A later track fragment without a base of its own follows on from this one's data.
            if (fragment_.track != nullptr) fragment_.previousDataEnd = fragment_.dataEnd;
            return step;
        }
        case fourcc("tfhd"): return inTrackFragment ? readTrackFragmentHeader(reader) : BoxStep::kNext;
        case fourcc("tfdt"): return inTrackFragment ? readFragmentDecodeTime(reader) : BoxStep::kNext;
        case fourcc("trun"): return inTrackFragment ? readTrackRun(view, reader) : BoxStep::kNext;
        default: return BoxStep::kNext;
    }
}

Mp4BoxParser::BoxStep Mp4BoxParser::readMovie(const Box& box, MediaDataRangeView& view, Mp4BoxReader& reader,
                                              const std::atomic<bool>& abort) {
    movie_.moovPosition = reader.position();
    int64_t present = 0;
    if (!view.length(present) || present < box.end) {
        // Not all here: a progressive download whose limit stops before the box end never gets it.
        if (movie_.lengthLimit >= 0 && movie_.lengthLimit < box.end) movie_.stopped = true;
        return BoxStep::kDrop;
    }
    if (!parse(view, abort, movie_.lengthLimit, box.end)) return BoxStep::kDrop;
    if (movie_.fragmented) {
        // Fragments name their tracks by id: each track needs one of its own.
        if (!uniqueTrackIds()) return BoxStep::kFail;
        // The fragments that follow fill the tables; the movie is complete at the file's end.
        readingFragments_ = true;
        return BoxStep::kNext;
    }
    for (uint32_t index = 0; index < movie_.trackCount; ++index)
        if (movie_.tracks[index].emptyTable) return BoxStep::kFail;
    indexSyncPoints();
    if (movie_.messageCount > kMp4MaxMessageCount) return BoxStep::kDrop;
    movie_.moovComplete = true;
    return BoxStep::kMovieRead;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readMovieHeader(Mp4BoxReader& reader) {
    if (movie_.movieTimescale != 0) return BoxStep::kFail;
    const uint32_t version = reader.u8();
    if (version == 1) {
        // Flags, creation and modification times.
        if (!reader.skip(19)) return BoxStep::kDrop;
        movie_.movieTimescale = reader.u32();
        if (movie_.movieTimescale != 0) (void)reader.u64();
    } else if (version == 0) {
        if (!reader.skip(11)) return BoxStep::kDrop;
        movie_.movieTimescale = reader.u32();
        (void)reader.u32();
    }
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readTrackHeader(Mp4BoxReader& reader) {
    Mp4Track* track = currentTrack();
    if (track == nullptr) return BoxStep::kFail;
    const uint32_t version = reader.u8();
    // Flags and times, the track id; then a reserved word, the duration, layer, group, volume and
    // reserved words.
    if (version > 1 || !reader.skip(3 + (version == 0 ? 8 : 16))) return BoxStep::kNext;
    track->trackId = reader.u32();
    if (!reader.skip((version == 0 ? 8 : 12) + 16)) return BoxStep::kNext;
    for (int32_t& word : track->matrix) word = static_cast<int32_t>(reader.u32());
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readMediaHeader(Mp4BoxReader& reader) {
    Mp4Track* track = currentTrack();
    if (track == nullptr || track->duration != 0) return BoxStep::kFail;
    const uint32_t version = reader.u8();
    if (version > 1) return BoxStep::kNext;
    if (!reader.skip(version == 0 ? 11 : 19)) return BoxStep::kDrop;
    const uint32_t timescale = reader.u32();
    const uint64_t duration = version == 0 ? reader.u32() : reader.u64();
    if (duration > uint64_t(INT64_MAX)) return BoxStep::kFail;
    const uint32_t language = reader.u16();
    if (reader.failed()) return BoxStep::kNext;
    track->timescale = timescale;
    track->duration = duration;
    track->language = static_cast<uint16_t>(language);
    if (timescale != 0 && duration != 0) track->tables |= uint32_t(Mp4Table::kMediaHeader);
    return BoxStep::kNext;
}

}  // namespace lumio::media
