#pragma once

#include <memory>
#include <string_view>

#include "platform/gc/GCRoot.h"
#include "player/movie/CodeBlocks.h"
#include "player/movie/ScriptPlayer.h"

namespace vexcore {
class ClassClosure;
class DomainEnv;
}  // namespace vexcore

namespace lumio {

class PlayerCodeContext;
class PlayerToplevel;
class PlayerVmCore;
class SymbolClassRegistry;

// What a player's VM keeps for one movie: the domain its code is defined in (under the engine's), the
// toplevel and code context its code runs with, and its class bindings. It is also the sink through
// which the movie's timeline hands its code tags to the VM.
class MovieScripts final : public MovieScriptData, public CodeBlockSink {
public:
    MovieScripts(PlayerVmCore& core, ScriptPlayer& movie);
    ~MovieScripts() override;

    // The movie's record in core, made on first use.
    [[nodiscard]] static MovieScripts& of(PlayerVmCore& core, ScriptPlayer& movie);
    // The movie's record, or null when no code of the movie reached the VM.
    [[nodiscard]] static MovieScripts* find(const ScriptPlayer& movie);

    [[nodiscard]] ScriptPlayer& movie() const { return movie_; }
    [[nodiscard]] PlayerToplevel& toplevel() const { return *held_.toplevel; }
    [[nodiscard]] vexcore::DomainEnv* domainEnv() const { return held_.domainEnv; }
    [[nodiscard]] PlayerCodeContext& codeContext() const { return *codeContext_; }
    // The class bindings, made on first need; null while none was made.
    [[nodiscard]] SymbolClassRegistry& registry();
    [[nodiscard]] SymbolClassRegistry* registryIfAny() const { return registry_.get(); }
    // The class a dotted name ("game.Main", or "Main" at the top level) names in the movie's domain;
    // ReferenceError 1014 when it names no class.
    [[nodiscard]] vexcore::ClassClosure& classByName(std::string_view name);

    // CodeBlockSink: the blocks go to the VM (whole blocks only when the core interprets them).
    void loadBlock(std::string_view name, const uint8_t* bytes, int32_t length, bool isStub,
                   bool initialiseNow) override;
    bool bindSymbolClass(uint16_t id, CharacterRecord* character, std::string_view className) override;
    void runInitialisers() override;

private:
    // The collected objects the record names, kept alive by its root.
    struct Held {
        PlayerToplevel* toplevel = nullptr;
        vexcore::DomainEnv* domainEnv = nullptr;
    };

    PlayerVmCore& core_;
    ScriptPlayer& movie_;
    Held held_;
    pelgc::GCRoot root_;
    std::unique_ptr<PlayerCodeContext> codeContext_;
    std::unique_ptr<SymbolClassRegistry> registry_;
};

}  // namespace lumio
