#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {
class ClassClosure;
class Traits;
}  // namespace vexcore

namespace lumio {

class RefCountedBlock;
class ScriptPlayer;
struct CharacterRecord;

// The movies whose class bindings a toplevel may see, in the order they joined, held weakly through
// the movies' counted handles: a movie that goes drops out of the list the next time it is walked.
class ToplevelMovieList {
public:
    // What findCharacterForClass answers.
    struct CharacterLookup {
        CharacterRecord* character = nullptr;
        // The movie whose binding was found with a kind other than the one asked for (it is invalid).
        ScriptPlayer* invalidMovie = nullptr;
    };
    static constexpr int32_t kAnyKind = -1;

    ToplevelMovieList() = default;
    ~ToplevelMovieList();
    ToplevelMovieList(const ToplevelMovieList&) = delete;
    ToplevelMovieList& operator=(const ToplevelMovieList&) = delete;

    // Adds the movie unless it is listed; true when it was added.
    bool addMovie(ScriptPlayer& movie);
    [[nodiscard]] bool hasLiveMovie();
    // The character bound to the class of instanceTraits (or to its nearest base class with a
    // binding) in the first movie that has one; kind kAnyKind takes any kind, and kind 97 counts as 6.
    [[nodiscard]] CharacterLookup findCharacterForClass(const vexcore::Traits* instanceTraits, int32_t kind);
    // The class bound to character in the first movie that binds it; null when none does.
    [[nodiscard]] vexcore::ClassClosure* findClassForCharacter(const CharacterRecord& character);

private:
    // Releases the handles of movies that went.
    void dropDeadMovies();

    std::vector<RefCountedBlock*> movies_;
};

}  // namespace lumio
