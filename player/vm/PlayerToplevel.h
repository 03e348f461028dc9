#pragma once

#include <cstdint>

#include "player/vm/ToplevelMovieList.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

class PlayerCodeContext;
class ScriptPlayer;
struct CharacterRecord;

// The global scope of one security domain of a player's core: the base toplevel plus what the
// player's natives read of it (its creation time, which getTimer counts from, and its own code
// context).
class PlayerToplevel final : public vexcore::Toplevel {
public:
    [[nodiscard]] static PlayerToplevel* create(vexcore::BlockEnv* blockEnv);

    // Wall-clock milliseconds since 1970 at construction.
    [[nodiscard]] int64_t createdAt() const { return createdAt_; }
    // Milliseconds since construction, as the 32-bit value scripts see (it wraps).
    [[nodiscard]] int32_t millisSinceCreation() const;

    // The toplevel's own code context (engine code run for it), or null.
    [[nodiscard]] PlayerCodeContext* codeContext() const { return codeContext_; }
    void setCodeContext(PlayerCodeContext* context) { codeContext_ = context; }

    // ---- The movies whose class bindings this toplevel sees (PlayerToplevelMovies.cpp) --------------
    bool addMovie(ScriptPlayer& movie) { return movies_.addMovie(movie); }
    [[nodiscard]] bool hasLiveMovie() { return movies_.hasLiveMovie(); }
    // The character bound to the class (or a base class) in the first listed movie that binds it;
    // kind -1 takes any kind. A binding of another kind makes that movie invalid: the player is asked
    // to shut down and InvalidLMVError 2136 is thrown.
    [[nodiscard]] CharacterRecord* findCharacterForClass(const vexcore::Traits* instanceTraits, int32_t kind);
    [[nodiscard]] vexcore::ClassClosure* findClassForCharacter(const CharacterRecord& character) {
        return movies_.findClassForCharacter(character);
    }

private:
    explicit PlayerToplevel(vexcore::BlockEnv* blockEnv);

    int64_t createdAt_;
    PlayerCodeContext* codeContext_ = nullptr;
    ToplevelMovieList movies_;
};

}  // namespace lumio
