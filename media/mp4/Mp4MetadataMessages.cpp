/*
 * Turns the parsed movie into script data messages, returned as bytes. Each builder calls begin()
 * on a writer, puts keys and values in the order they are to appear, and takes the result from
 * finish(). The helpers write into whatever object or array is open at that moment, so their order
 * and the matching endObject() calls shape the message. A strict array is given its count before
 * its values and has no closing call, so the loop after it must write exactly that many. Image
 * bytes and spherical metadata go out only in AMF3 mode.
 */
#include "media/mp4/Mp4MetadataMessages.h"

#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/Mp4Model.h"
#include "media/mp4/XmpBoxScanner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace lumio::media {

namespace {

// Chapter list times count 100 ns.
constexpr double kChapterTimeUnitsPerSecond = 10000000.0;

// The first sample entry speaks for the track, so entries must not be empty. A width and height
// mark it as visual; failing that, a sample rate marks it as audio. With several playable tracks
// of one kind the same keys are written once for each.
void putTrackSizesAndCodecs(MediaScriptDataWriter& writer, const Mp4Track& track) {
    const Mp4SampleEntry& entry = track.entries.front();
    if (entry.width != 0 && entry.height != 0) {
        writer.putNumber("width", entry.width);
        writer.putNumber("height", entry.height);
        writer.putStringProperty("videocodecid", MediaScriptDataWriter::fourccToUtf8(entry.type));
    } else if (entry.sampleRate > 0) {
        writer.putStringProperty("audiocodecid", MediaScriptDataWriter::fourccToUtf8(entry.type));
    }
}

void putTrackRates(MediaScriptDataWriter& writer, const Mp4Track& track) {
    if (track.isVideo) {
        const uint32_t delta = mp4FrameDelta(track);
        // A delta of 0 means no known frame duration, and the property is left out instead of
        // dividing by it. A timescale of 30000 with a delta of 1001 gives about 29.97.
        if (delta != 0) writer.putNumber("videoframerate", double(track.timescale) / delta);
        if (!track.syncPoints.empty()) {
            writer.putKey("seekpoints");
            writer.beginStrictArray(static_cast<uint32_t>(track.syncPoints.size()));
            for (const Mp4SyncPoint& point : track.syncPoints) {
                writer.beginObject();
                // Seconds rounded to whole milliseconds: 1001 ticks at 30000 are 33.37 ms and go
                // out as 0.033.
                writer.putNumber("time", std::round(double(point.time) / track.timescale * 1000.0) / 1000.0);
                writer.putNumber("offset", double(point.offset));
                writer.endObject();
            }
        }
    } else if (track.isAudio) {
        writer.putNumber("audiosamplerate", track.entries.front().sampleRate);
        writer.putNumber("audiochannels", track.entries.front().channels);
    }
}

std::string tagKey(const Mp4Tag& tag) {
    std::string key = MediaScriptDataWriter::fourccToUtf8(tag.fourcc);
    // The language keeps texts of one code apart: the same title in two languages gets two keys.
    if (tag.language != 0) key += "-" + MediaScriptDataWriter::languageCode(tag.language);
    return key;
}

// The values of kItemJpeg and kItemPng in Mp4MetadataBoxes.cpp. Those constants are local to that
// file, as are the ones behind 0, 1 and 21 below, so a change there has to be repeated here.
bool isImageTag(const Mp4Tag& tag) { return tag.dataType == 13 || tag.dataType == 14; }

void putTags(MediaScriptDataWriter& writer, const Mp4Movie& movie) {
    writer.putKey("tags");
    writer.beginEcmaArray(movie.tagCount);
    for (uint32_t index = 0; index < movie.tagCount; ++index) {
        const Mp4Tag& tag = movie.tags[index];
        writer.putKey(tagKey(tag));
        if (tag.dataType == 0 || tag.dataType == 21) {
            if (tag.valueCount == 1) {
                // A single number goes out bare, any other count as an array: disk 1 of 2 becomes
                // [1, 2]. The cast restores the sign of a full 32-bit word, 0xFFFFFFFF going out
                // as -1.
                writer.putNumberValue(static_cast<int32_t>(tag.values[0]));
            } else {
                writer.beginStrictArray(tag.valueCount);
                for (uint32_t value = 0; value < tag.valueCount; ++value)
                    writer.putNumberValue(static_cast<int32_t>(tag.values[value]));
            }
        } else if (tag.dataType == 1) {
            writer.putString(MediaScriptDataWriter::textToUtf8(tag.text), true);
        } else if (isImageTag(tag) && writer.amf3Mode()) {
            // The images of a run of tags of one code and type go out together, under the first.
            uint32_t end = index + 1;
            // Only neighbouring tags join a run; an image of the same code after some other tag
            // starts a new one.
            while (end < movie.tagCount && movie.tags[end].fourcc == tag.fourcc &&
                   movie.tags[end].dataType == tag.dataType)
                ++end;
            writer.beginStrictArray(end - index);
            for (uint32_t image = index; image < end; ++image)
                writer.putByteData(movie.tags[image].data.data(), movie.tags[image].data.size());
            // Leaves index on the last image written, as the loop adds one more: a run at 4, 5 and
            // 6 has end 7, sets index to 6 and goes on at 7.
            index = end - 1;
        } else {
            // The key is already written and needs a value, so images outside AMF3 mode and
            // unknown types get 0.
            writer.putNumberValue(0);
        }
    }
    writer.endObject();
}

// Adds to the sample description object that putTrackInfo has opened and will close, so only the
// objects begun here are ended here.
void putTextDescription(MediaScriptDataWriter& writer, const Mp4SampleEntry& entry) {
    writer.putNumber("displayflags", entry.displayFlags);
    writer.putNumber("horizontaljustification", entry.horizontalJustification);
    writer.putNumber("verticaljustification", entry.verticalJustification);
    writer.putNumber("backgroundcolor", entry.backgroundColor);
    writer.putKey("defaulttextbox");
    writer.beginObject();
    writer.putNumber("top", entry.textBox.top);
    writer.putNumber("left", entry.textBox.left);
    writer.putNumber("bottom", entry.textBox.bottom);
    writer.putNumber("right", entry.textBox.right);
    writer.endObject();
    writer.putKey("defaultstyle");
    writer.beginObject();
    writer.putNumber("startchar", entry.defaultStyle.startChar);
    writer.putNumber("endchar", entry.defaultStyle.endChar);
    writer.putNumber("fontid", entry.defaultStyle.fontId);
    writer.putNumber("facestyleflags", entry.defaultStyle.faceStyleFlags);
    writer.putNumber("fontsize", entry.defaultStyle.fontSize);
    writer.putNumber("textcolor", entry.defaultStyle.textColor);
    writer.endObject();
    // Without fonts the key is left out, not sent with an empty array.
    if (entry.fonts.empty()) return;
    writer.putKey("fonttable");
    writer.beginStrictArray(static_cast<uint32_t>(entry.fonts.size()));
    for (const Mp4Font& font : entry.fonts) {
        writer.beginObject();
        writer.putNumber("fontid", font.fontId);
        writer.putStringProperty("fontname", MediaScriptDataWriter::textToUtf8(font.name));
        writer.endObject();
    }
}

// Lists every track, playable or not, so a position in this array is the track's index in the
// movie, the same number buildOnImageData sends as trackid.
void putTrackInfo(MediaScriptDataWriter& writer, const Mp4Movie& movie) {
    writer.putKey("trackinfo");
    writer.beginStrictArray(movie.trackCount);
    for (uint32_t index = 0; index < movie.trackCount; ++index) {
        const Mp4Track& track = movie.tracks[index];
        writer.beginObject();
        // In units of the track's timescale, unlike the movie's duration property, which is in
        // seconds.
        writer.putNumber("length", double(track.duration));
        writer.putNumber("timescale", track.timescale);
        if (track.language != 0)
            writer.putStringProperty("language", MediaScriptDataWriter::languageCode(track.language));
        writer.putKey("sampledescription");
        writer.beginStrictArray(static_cast<uint32_t>(track.entries.size()));
        for (const Mp4SampleEntry& entry : track.entries) {
            writer.beginObject();
            writer.putStringProperty("sampletype", MediaScriptDataWriter::fourccToUtf8(entry.type));
            // Entries of other tracks carry their sample type alone.
            if (track.isText && track.playable()) putTextDescription(writer, entry);
            writer.endObject();
        }
        writer.endObject();
    }
}

}  // namespace

uint32_t mp4FrameDelta(const Mp4Track& track) {
    if (track.timeToSample.empty()) return 0;
    // In an unfragmented track the first entry stands for all, even when later ones differ.
    if (!track.fragmentsBegun) return track.timeToSample.front().delta;
    // The first sample of a fragmented track may carry its start offset: the duration most
    // samples have, over all the entries that give it.
    std::map<uint32_t, uint64_t> samplesByDelta;
    // Entries with equal deltas are added up even when others lie between them: 1 sample of 3000,
    // 40 of 1001, 1 of 2002 and 50 of 1001 give 1001 a total of 91.
    for (const Mp4TimeToSample& entry : track.timeToSample) samplesByDelta[entry.delta] += entry.count;
    // The table is not empty here, so there is an element to point at. On a tie the first one
    // wins, which in a map sorted by delta is the shortest duration.
    return std::max_element(samplesByDelta.begin(), samplesByDelta.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

std::vector<uint8_t> buildOnMetaData(MediaScriptDataWriter& writer, const Mp4Movie& movie) {
    writer.begin("onMetaData");
    const auto playable = [&](uint32_t index) { return movie.tracks[index].playable(); };
    // The longest playable track, each measured in its own timescale: 900000 ticks at 90000 are 10
    // seconds. With no playable track it stays 0.
    double duration = 0;
    for (uint32_t index = 0; index < movie.trackCount; ++index)
        if (playable(index))
            duration = std::max(duration, double(movie.tracks[index].duration) / movie.tracks[index].timescale);
    writer.putNumber("duration", duration);
    writer.putNumber("moovposition", double(movie.moovPosition));
    for (uint32_t index = 0; index < movie.trackCount; ++index)
        if (playable(index)) putTrackSizesAndCodecs(writer, movie.tracks[index]);
    // videoTrack is used as an index unchecked, so hasAvc may be set only while it names a track;
    // the same holds for audioTrack and the AAC codec below.
    if (movie.hasAvc) {
        writer.putNumber("avcprofile", movie.tracks[movie.videoTrack].avcProfile);
        writer.putNumber("avclevel", movie.tracks[movie.videoTrack].avcLevel);
    }
    if (movie.audioCodecId == Mp4AudioCodec::kAac)
        writer.putNumber("aacaot", movie.tracks[movie.audioTrack].aacObjectType);
    for (uint32_t index = 0; index < movie.trackCount; ++index)
        if (playable(index)) putTrackRates(writer, movie.tracks[index]);
    if (movie.tagCount > 0) putTags(writer, movie);
    if (!movie.chapters.empty()) {
        writer.putKey("chapters");
        writer.beginStrictArray(static_cast<uint32_t>(movie.chapters.size()));
        for (const Mp4Chapter& chapter : movie.chapters) {
            writer.beginObject();
            // A chapter time of 50000000 goes out as 5 seconds.
            writer.putNumber("time", double(chapter.time) / kChapterTimeUnitsPerSecond);
            writer.putStringProperty("title", MediaScriptDataWriter::textToUtf8(chapter.title));
            writer.endObject();
        }
    }
    if (!movie.downloadRates.empty()) {
        writer.putKey("progressivedownloadinfo");
        writer.beginStrictArray(static_cast<uint32_t>(movie.downloadRates.size()));
        for (const Mp4DownloadRate& rate : movie.downloadRates) {
            writer.beginObject();
            writer.putNumber("rate", rate.rate);
            writer.putNumber("initialdelay", rate.initialDelay);
            writer.endObject();
        }
    }
    putTrackInfo(writer, movie);
    if (writer.amf3Mode()) {
        // The array needs its count first, so the tracks are walked twice.
        uint32_t spherical = 0;
        for (uint32_t index = 0; index < movie.trackCount; ++index) {
            const Mp4Track& track = movie.tracks[index];
            if (track.isVideo && track.complete() && !track.sphericalInfo.empty()) ++spherical;
        }
        if (spherical != 0) {
            writer.putKey("sphericalVideoInfo");
            writer.beginStrictArray(spherical);
            for (uint32_t index = 0; index < movie.trackCount; ++index) {
                const Mp4Track& track = movie.tracks[index];
                // This test must stay the same as the one that counted, or the array would hold
                // more or fewer strings than announced.
                if (track.isVideo && track.complete() && !track.sphericalInfo.empty())
                    writer.putString(MediaScriptDataWriter::textToUtf8(track.sphericalInfo), true);
            }
        }
    }
    return writer.finish();
}

std::vector<uint8_t> buildOnImageData(MediaScriptDataWriter& writer, const Mp4Movie& movie, uint32_t track,
                                      const uint8_t* sample, uint32_t length) {
    // An unknown track gives an empty result before anything is begun on the writer.
    if (track >= movie.trackCount) return {};
    writer.begin("onImageData");
    writer.putNumber("trackid", track);
    // Outside AMF3 mode the message carries the track number without the image.
    if (writer.amf3Mode()) {
        writer.putKey("data");
        writer.putByteData(sample, length);
    }
    return writer.finish();
}

std::vector<uint8_t> buildOnXMPData(const XmpBoxScanner& scanner, bool amf3Mode) {
    // This message has a writer of its own, where the other two use the caller's.
    MediaScriptDataWriter writer(amf3Mode);
    writer.begin("onXMPData");
    writer.putStringProperty("data", MediaScriptDataWriter::textToUtf8(scanner.xmp()));
    return writer.finish();
}

}  // namespace lumio::media
