/*
 * Walks a movie's tags in one resumable loop. The caller keeps position between calls, and every
 * call attaches a fresh reader there, so a scan stopped for data or by visit goes on at the next
 * unread tag. Each tag's body goes to the dictionary or to visit, and a failed read in either asks
 * the movie to shut down.
 */
#include "player/movie/DefinitionScan.h"

#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

ScanStop scanDefinitions(ScriptPlayer& movie, int32_t& position, const std::function<bool(uint16_t, LmvReader&)>& visit) {
    if (movie.dataBlock() == nullptr) return ScanStop::NeedsData;
    if (position == 0) position = movie.firstTagPosition();
    LmvReader reader;
    reader.attachShared(movie.dataBlock(), position, movie.dataLength());
    for (;;) {
        // Reading a header narrows the reader's end to that tag, so it is widened again before the
        // next header.
        reader.setEnd(movie.dataLength());
        const int code = reader.readTagHeader(movie.dataLength());
        if (code == LmvReader::kTagIncomplete) return ScanStop::NeedsData;
        if (code == LmvReader::kTagDamaged) {
            movie.requestShutdown(reader.tagStart(), "damaged tag header");
            return ScanStop::Damaged;
        }
        const auto tag = static_cast<uint16_t>(code);
        const int32_t tagEnd = reader.end();
        // Moved before the body is handled, so a scan paused at this tag does not hand it over
        // twice.
        position = tagEnd;
        if (tag == static_cast<uint16_t>(TagCode::End)) return ScanStop::End;
        bool goOn = true;
        if (tag == static_cast<uint16_t>(TagCode::ExportAssets)) {
            if (!movie.isScriptVersion3()) movie.dictionary().exportFromTag(reader);
        } else if (tag == static_cast<uint16_t>(TagCode::VideoFrame)) {
            // A frame's tag, but it gives a video character its picture: no timeline plays a library.
            static_cast<void>(movie.dictionary().changeFromTag(tag, reader));
        } else if (tagStep(tag) != TagStep::Definition || tag == static_cast<uint16_t>(TagCode::ImportAssets) ||
                   tag == static_cast<uint16_t>(TagCode::ImportAssets2)) {
            goOn = visit(tag, reader);
        } else if (!movie.dictionary().changeFromTag(tag, reader)) {
            static_cast<void>(movie.dictionary().defineFromTag(tag, reader));
        }
        if (reader.failed()) {
            movie.requestShutdown(reader.tagStart(), "a tag read past its end");
            return ScanStop::Damaged;
        }
        if (!goOn) return ScanStop::Paused;
        // A handler may leave part of the body unread; the next header starts at the tag's end
        // regardless.
        reader.setPosition(tagEnd);
    }
}

}  // namespace lumio
