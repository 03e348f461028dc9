/*
 * Answers which character a class stands for, and which class a character has, by asking the
 * registries of the listed movies in the order they were added; the first binding found decides.
 * Each entry in movies_ owns one reference to a movie's handle, taken in addMovie and given back
 * by dropDeadMovies or the destructor. The public methods sweep dead entries before they use the
 * list.
 */
#include "player/vm/ToplevelMovieList.h"

#include <algorithm>

#include "base/containers/RefCountedBlock.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/SymbolClassRegistry.h"

namespace lumio {

namespace {

// The registry of a listed movie, or null.
SymbolClassRegistry* registryOfListedMovie(const RefCountedBlock* handle) {
    // Null at any step (movie gone, no scripts, no registry yet) comes out as null, which the
    // lookups treat as a movie without bindings.
    const ScriptPlayer* movie = ScriptPlayer::fromHandle(*handle);
    const MovieScripts* scripts = movie != nullptr ? MovieScripts::find(*movie) : nullptr;
    return scripts != nullptr ? scripts->registryIfAny() : nullptr;
}

// The kind a binding is compared by: a loaded movie's root counts as a sprite.
int32_t bindingKindOfCharacter(CharacterKind kind) {
    return kind == CharacterKind::LoadedMovieRoot ? static_cast<int32_t>(CharacterKind::Sprite)
                                                  : static_cast<int32_t>(kind);
}

}  // namespace

ToplevelMovieList::~ToplevelMovieList() {
    for (RefCountedBlock* handle : movies_) handle->release();
}

void ToplevelMovieList::dropDeadMovies() {
    // The predicate has a side effect: remove_if applies it exactly once to each entry, so a dead
    // handle is released once. The slots left behind the new end are then only erased, never
    // released again.
    const auto dead = std::remove_if(movies_.begin(), movies_.end(), [](RefCountedBlock* handle) {
        if (handle->target() != nullptr) return false;
        handle->release();
        return true;
    });
    movies_.erase(dead, movies_.end());
}

bool ToplevelMovieList::addMovie(ScriptPlayer& movie) {
    dropDeadMovies();
    RefCountedBlock* handle = movie.getHandle();
    if (std::find(movies_.begin(), movies_.end(), handle) != movies_.end()) return false;
    // The reference is taken only after the duplicate check, which keeps it at one per entry.
    handle->addRef();
    movies_.push_back(handle);
    return true;
}

bool ToplevelMovieList::hasLiveMovie() {
    dropDeadMovies();
    return !movies_.empty();
}

ToplevelMovieList::CharacterLookup ToplevelMovieList::findCharacterForClass(const vexcore::Traits* instanceTraits,
                                                                            int32_t kind) {
    dropDeadMovies();
    for (RefCountedBlock* handle : movies_) {
        SymbolClassRegistry* registry = registryOfListedMovie(handle);
        CharacterRecord* character = registry != nullptr ? registry->characterForClass(instanceTraits) : nullptr;
        if (character == nullptr) continue;
        // The first movie with a binding ends the search even when the kind differs: if it binds
        // the class to a sprite and another kind is asked for, that movie is returned as
        // invalidMovie and later movies are not consulted.
        if (kind == kAnyKind || bindingKindOfCharacter(character->kind) == kind) return {character, nullptr};
        return {nullptr, ScriptPlayer::fromHandle(*handle)};
    }
    return {};
}

vexcore::ClassClosure* ToplevelMovieList::findClassForCharacter(const CharacterRecord& character) {
    dropDeadMovies();
    for (RefCountedBlock* handle : movies_) {
        SymbolClassRegistry* registry = registryOfListedMovie(handle);
        if (vexcore::ClassClosure* found = registry != nullptr ? registry->classForCharacter(character) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace lumio
