/*
 * Switches a runtime's current movie and code movie for the length of a run and puts the earlier
 * pair back when the guard is destroyed. Both the runtime and the guard keep counted holds on
 * movie handles, not movie pointers, so a movie that goes away during the run is read back as
 * null.
 */
#include "player/legacy/CurrentMovieGuard.h"

#include "display/list/ActionList.h"
#include "base/containers/RefCountedBlock.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/movie/DataBlock.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// A counted hold on the movie's handle (null for no movie).
RefCountedBlock* holdMovie(ScriptPlayer* movie) {
    if (movie == nullptr) return nullptr;
    RefCountedBlock* handle = movie->getHandle();
    handle->addRef();
    return handle;
}

// The movie a hold still names, and the hold released; null for none or a movie gone meanwhile.
ScriptPlayer* releaseHold(RefCountedBlock* handle) {
    if (handle == nullptr) return nullptr;
    // The movie is looked up first, since the release may drop the last count on the handle.
    ScriptPlayer* movie = ScriptPlayer::fromHandle(*handle);
    handle->release();
    return movie;
}

// Whether code lies strictly inside the movie's data.
bool holdsCode(const ScriptPlayer* movie, const uint8_t* code) {
    const DataBlock* block = movie != nullptr ? movie->dataBlock() : nullptr;
    if (block == nullptr || block->data() == nullptr) return false;
    // For a block of 100 bytes, offsets 1 to 99 count as inside; 0 and 100 do not.
    return code > block->data() && code < block->data() + block->length();
}

// The movie a hold names now; null for none or a movie gone meanwhile.
ScriptPlayer* heldMovie(const RefCountedBlock* handle) {
    return handle != nullptr ? ScriptPlayer::fromHandle(*handle) : nullptr;
}

// The hold moves to the movie's handle.
void replaceHold(RefCountedBlock*& hold, ScriptPlayer* movie) {
    RefCountedBlock* earlier = hold;
    // The new hold is taken before the earlier one is released, so setting the same movie again
    // cannot drop its handle's count to zero in between.
    hold = holdMovie(movie);
    if (earlier != nullptr) earlier->release();
}

}  // namespace

ScriptPlayer* LegacyRuntime::currentMovie() const { return heldMovie(currentMovie_); }

ScriptPlayer* LegacyRuntime::codeMovie() const { return heldMovie(codeMovie_); }

void LegacyRuntime::setCurrentMovie(ScriptPlayer* movie) { replaceHold(currentMovie_, movie); }

void LegacyRuntime::setCodeMovie(ScriptPlayer* movie) { replaceHold(codeMovie_, movie); }

CurrentMovieGuard::~CurrentMovieGuard() {
    if (!active_) return;
    ScriptPlayer* current = releaseHold(savedCurrent_);
    ScriptPlayer* code = releaseHold(savedCode_);
    // A current movie that was null or has gone gives way to the root movie, while the code movie
    // may stay null.
    runtime_->setCurrentMovie(current != nullptr ? current : runtime_->rootMovie());
    runtime_->setCodeMovie(code);
    runtime_->currentActionIndex = -1;
}

void CurrentMovieGuard::save(LegacyRuntime& runtime) {
    runtime_ = &runtime;
    savedCurrent_ = holdMovie(runtime.currentMovie());
    savedCode_ = holdMovie(runtime.codeMovie());
    active_ = true;
}

void CurrentMovieGuard::enter(LegacyRuntime& runtime, ScriptPlayer* movie) {
    // Only the first entry saves and switches; a second would overwrite the saved holds without
    // releasing them.
    if (active_) return;
    save(runtime);
    runtime.setCurrentMovie(movie);
    runtime.setCodeMovie(movie);
}

ScriptPlayer* CurrentMovieGuard::enterForActions(LegacyRuntime& runtime, ScriptPlayer* movie,
                                                 const ActionEntry* block) {
    // On a guard already entered the arguments are ignored and the code movie in force is the
    // answer.
    if (active_) return runtime.codeMovie();
    save(runtime);
    // Must come before setCurrentMovie, because the search begins with the movie that was current
    // before this entry.
    ScriptPlayer* code = movieOfBlock(runtime, block);
    runtime.setCurrentMovie(movie);
    runtime.setCodeMovie(code);
    return code;
}

// Finds the owner by address: the current movie first, then the movie of the block's timeline,
// then every loaded movie. Null means that none holds the code, or that the block is empty or
// neutralised or the global object is being built; enterForActions then runs with no code movie.
ScriptPlayer* CurrentMovieGuard::movieOfBlock(LegacyRuntime& runtime, const ActionEntry* block) {
    if (block == nullptr || block->code == nullptr || runtime.buildingGlobalObject()) return nullptr;
    if (block->kind == ActionEntry::kNeutralisedKind) return nullptr;
    if (holdsCode(runtime.currentMovie(), block->code)) return runtime.currentMovie();
    if (const auto* timeline = dynamic_cast<const ScriptThread*>(block->timeline.get())) {
        if (holdsCode(&timeline->movie(), block->code)) return &timeline->movie();
    }
    for (ScriptPlayer* movie : runtime.loadedMovies()) {
        if (holdsCode(movie, block->code)) return movie;
    }
    return nullptr;
}

}  // namespace lumio
