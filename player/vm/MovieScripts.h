#pragma once

#include <memory>
#include <string_view>

#include <cstdint>

#include "player/movie/CodeBlocks.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/RootedWeakRef.h"

namespace vexcore {
class ClassClosure;
class DomainEnv;
class ScriptException;
}  // namespace vexcore

namespace lumio {

class PlayerCodeContext;
class PlayerToplevel;
class PlayerVmCore;
class SymbolClassRegistry;

// What a player's VM keeps for one movie: the toplevel, domain and code context its code runs with
// (the core's sandbox for the movie: PlayerVmCore::toplevelForPlayer) and its class bindings. It is
// also the sink through which the movie's timeline hands its code tags to the VM.
class MovieScripts final : public MovieScriptData, public CodeBlockSink {
public:
    // The movie's code runs with the switches of contentVersion.
    MovieScripts(PlayerVmCore& core, ScriptPlayer& movie, int32_t contentVersion);
    ~MovieScripts() override;

    // The movie's record in core, made on first use (its code then runs with the switches of the
    // core's API level).
    [[nodiscard]] static MovieScripts& of(PlayerVmCore& core, ScriptPlayer& movie);
    [[nodiscard]] static MovieScripts& of(PlayerVmCore& core, ScriptPlayer& movie, int32_t contentVersion);
    // The movie's record, or null when no code of the movie reached the VM.
    [[nodiscard]] static MovieScripts* find(const ScriptPlayer& movie);

    [[nodiscard]] ScriptPlayer& movie() const { return movie_; }
    [[nodiscard]] PlayerToplevel& toplevel() const { return toplevel_; }
    // The movie's domain, as its code context holds it (weakly: null once an unloaded movie's domain
    // was collected).
    [[nodiscard]] vexcore::DomainEnv* domainEnv() const;
    [[nodiscard]] PlayerCodeContext& codeContext() const { return codeContext_; }
    // The class bindings, made on first need; null while none was made.
    [[nodiscard]] SymbolClassRegistry& registry();
    [[nodiscard]] SymbolClassRegistry* registryIfAny() const { return registry_.get(); }
    // The movie was unloaded: its bindings stop keeping its classes (nothing places its characters any
    // more), so that its domain goes once script lets go of them.
    void releaseClassBindings();
    // The class a dotted name ("game.Main", or "Main" at the top level) names in the movie's domain;
    // ReferenceError 1014 when it names no class.
    [[nodiscard]] vexcore::ClassClosure& classByName(std::string_view name);
    // Reports an exception that ended the movie's code (a block, an initialiser, a constructor, a
    // frame script) as uncaught, for the movie in its sandbox; nothing for null.
    void reportUncaught(vexcore::ScriptException* exception);

    // CodeBlockSink: the blocks go to the VM (whole blocks only when the core interprets them, stubs
    // only of the blocks the program links; a refused block is reported).
    void loadBlock(std::string_view name, const uint8_t* bytes, int32_t length, bool isStub,
                   bool initialiseNow) override;
    bool bindSymbolClass(uint16_t id, CharacterRecord* character, std::string_view className) override;
    void runInitialisers() override;

private:
    PlayerVmCore& core_;
    ScriptPlayer& movie_;
    // The core holds these for as long as it lives (the code context until it forgets the movie).
    PlayerToplevel& toplevel_;
    PlayerCodeContext& codeContext_;
    // Reads null once the core is gone: the record then leaves the core alone. Rooted, so that the
    // reference itself outlives the token.
    RootedWeakRef coreAlive_;
    std::unique_ptr<SymbolClassRegistry> registry_;
    // A code block of the movie was not loaded (a whole block on a compiled player, a stub of a block the
    // program does not link); wholeBlocksRefused_: the first of those whole blocks was reported.
    bool codeRefused_ = false;
    bool wholeBlocksRefused_ = false;
};

}  // namespace lumio
