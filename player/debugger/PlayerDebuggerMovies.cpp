// The debugger agent's list of debuggable movies: the movie indexes of the protocol, each movie's
// scripts, the movie information entries, and what the tool is told when a movie goes.

#include <algorithm>

#include "player/debugger/PlayerDebugger.h"

namespace lumio {

namespace {

// Every movie at once, in a movie information request.
constexpr uint32_t kAllDebuggableMovies = 0xFFFF;

}  // namespace

void PlayerDebugger::noteMovieBlock(const void* movie, std::string_view url) {
    const auto found = std::find_if(movies_.begin(), movies_.end(),
                                    [movie](const DebuggableMovie& entry) { return entry.identity == movie; });
    announcingMovie_ = static_cast<std::size_t>(found - movies_.begin());
    announcingNewMovie_ = found == movies_.end();
    if (!announcingNewMovie_) return;
    // Ids count from 1: 0 names no movie.
    movies_.push_back({movie, movies_.size() + 1, std::string(url), {}});
    if (lmvLoadMessages_) sendMovieInformation(static_cast<uint32_t>(announcingMovie_));
}

void PlayerDebugger::onMovieUnloaded(const void* movie) {
    const auto found = std::find_if(movies_.begin(), movies_.end(),
                                    [movie](const DebuggableMovie& entry) { return entry.identity == movie; });
    if (found == movies_.end()) return;
    // The entry keeps its place, so that later movies keep their indexes.
    found->identity = nullptr;
    if (isConnected()) tellMovieGone(*found);
    std::erase_if(breakpoints_, [&](const DebuggerLocation& location) { return movieHasScript(*found, location.module); });
}

void PlayerDebugger::tellMovieGone(const DebuggableMovie& movie) {
    ByteOutputBuffer keys;
    uint32_t count = 0;
    for (const auto& [id, name] : movie.scripts) {
        writeDebuggerNotice(outgoing_, DebuggerNotice::kRemoveScript, {uint64_t{id}});
        for (const DebuggerLocation& location : breakpoints_) {
            if (location.module != id) continue;
            // Always the narrow key, whatever the line form of the session.
            keys.putU32((location.line << 16) | (location.module & 0xFFFF));
            ++count;
        }
    }
    writeDebuggerNotice(outgoing_, DebuggerNotice::kRemoveBreakpoints, {uint64_t{count}, debuggerBytes(keys)});
    flush();
}

void PlayerDebugger::sendMovieInformation(uint32_t index) {
    ByteOutputBuffer entries;
    uint32_t count = 1;
    if (index == kAllDebuggableMovies) {
        count = static_cast<uint32_t>(movies_.size());
        for (uint32_t i = 0; i < count; ++i) putMovieEntry(entries, i);
    } else {
        putMovieEntry(entries, index);
    }
    writeDebuggerNotice(outgoing_, DebuggerNotice::kMovieInformation, {uint64_t{count}, debuggerBytes(entries)});
    flush();
}

void PlayerDebugger::putMovieEntry(ByteOutputBuffer& out, uint32_t index) const {
    out.putU32(index);
    if (index >= movies_.size() || movies_[index].identity == nullptr) {
        out.putU64(0);
        return;
    }
    const DebuggableMovie& movie = movies_[index];
    out.putU64(movie.id);
    // No debug-information bytes; the movie's code runs in the script VM.
    out.putU8(1);
    out.putU8(1);
    out.putU16(0);
    // Neither the movie's bytes nor debug-information bytes are kept; no offsets, no offset breakpoints.
    out.putU32(0);
    out.putU32(0);
    out.putU32(static_cast<uint32_t>(movie.scripts.size()));
    out.putU32(0);
    out.putU32(0);
    // The URL's kind, then its three texts: every one is the movie's own address here.
    out.putU32(0);
    out.putCString(movie.url.c_str());
    out.putCString(movie.url.c_str());
    out.putCString(movie.url.c_str());
    // The module map: each script's module number (its id) and id; the list ends with a zero id.
    out.putU32(static_cast<uint32_t>(movie.scripts.size()));
    for (const auto& [id, name] : movie.scripts) {
        out.putU64(id);
        out.putU32(id);
    }
}

}  // namespace lumio
