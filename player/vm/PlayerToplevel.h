#pragma once

#include <cstdint>
#include <string_view>

#include "player/core/ToplevelApiClasses.h"
#include "player/vm/ToplevelMovieList.h"
#include "vm/runtime/MultiByteCharsets.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {
class ClassClosure;
class DomainEnv;
class Multiname;
}  // namespace vexcore

namespace lumio {

class PlayerCodeContext;
class ScriptPlayer;
struct CharacterRecord;

// The global scope of one security domain of a player's core: the base toplevel plus what the
// player's natives read of it (its creation time, which getTimer counts from, and its own code
// context).
class PlayerToplevel final : public vexcore::Toplevel, public vexcore::MultiByteCharsets {
public:
    [[nodiscard]] static PlayerToplevel* create(vexcore::BlockEnv* blockEnv);

    // Wall-clock milliseconds since 1970 at construction.
    [[nodiscard]] int64_t createdAt() const { return createdAt_; }
    // Milliseconds since construction, as the 32-bit value scripts see (it wraps).
    [[nodiscard]] int32_t millisSinceCreation() const;

    // The toplevel's own code context (engine code run for it), or null.
    [[nodiscard]] PlayerCodeContext* codeContext() const { return codeContext_; }
    void setCodeContext(PlayerCodeContext* context) { codeContext_ = context; }

    // The API classes of this toplevel's own API block, resolved when the block has run in it.
    [[nodiscard]] ToplevelApiClasses& apiClasses() { return apiClasses_; }
    [[nodiscard]] vexcore::HostExtension* hostExtension() const override { return &apiClasses_; }

    // The movie the toplevel was made for (null for the engine's own).
    [[nodiscard]] ScriptPlayer* movie() const { return movie_; }
    void setMovie(ScriptPlayer* movie) { movie_ = movie; }

    // ---- Definitions by qualified name (DefinitionLookup.cpp) ---------------------------------------------

    // "a.b::c" and "a.b.c" name c in the public namespace of URI "a.b": the last "::" splits the name,
    // else the last '.'; a name without either is in the core's public namespace.
    static void multinameFromQualifiedName(vexcore::VmCore& core, vexcore::String* name, vexcore::Multiname& out);
    // The domain environment of the running code; SecurityError 2000 when no code runs.
    [[nodiscard]] vexcore::DomainEnv* currentDomainEnv();
    // The definition in the running code's domain (null when no code runs), or in env. "Vector.<T>"
    // applies the Vector base to T. ArgumentError 1507 for a null name; ReferenceError 2131 without a
    // domain, 1065 for no definition, 1008 for two.
    [[nodiscard]] vexcore::Atom getDefinitionByName(vexcore::String* name);
    [[nodiscard]] vexcore::Atom getDefinitionByNameIn(vexcore::DomainEnv* env, vexcore::String* name) {
        return definitionByNameIn(*this, env, name);
    }
    // The same on any toplevel (lsrun's host has no player's).
    [[nodiscard]] static vexcore::Atom definitionByNameIn(vexcore::Toplevel& toplevel, vexcore::DomainEnv* env,
                                                          vexcore::String* name);
    // The same, for classes: ReferenceError 1014 when the definition is no class.
    [[nodiscard]] vexcore::ClassClosure* getClassByName(vexcore::String* name);
    [[nodiscard]] vexcore::ClassClosure* getClassByNameIn(vexcore::DomainEnv* env, vexcore::String* name);
    // Whether env defines the name; never throws.
    [[nodiscard]] bool hasDefinitionIn(vexcore::DomainEnv* env, vexcore::String* name);
    // The global object of the script defining name in env (that script runs first when it has not).
    [[nodiscard]] static vexcore::ScriptObject* findDefinitionScript(vexcore::Toplevel& toplevel,
                                                                     const vexcore::Multiname& name,
                                                                     vexcore::DomainEnv* env);
    // A Vector.<String> of the names env's own domain defines ("uri::local", or "local" without URI).
    [[nodiscard]] vexcore::ScriptObject* qualifiedDefinitionNames(vexcore::DomainEnv* env);
    // ---- The movies whose class bindings this toplevel sees (PlayerToplevelMovies.cpp) --------------
    bool addMovie(ScriptPlayer& movie) { return movies_.addMovie(movie); }
    [[nodiscard]] bool hasLiveMovie() { return movies_.hasLiveMovie(); }
    // The character bound to the class (or a base class) in the first listed movie that binds it;
    // kind -1 takes any kind. A binding of another kind makes that movie invalid: the player is asked
    // to shut down and InvalidLMVError 2136 is thrown.
    // Fills the bytes with the binary data the object's class is bound to, if any.
    void initEmbeddedByteArray(vexcore::ByteArrayObject& bytes) override;
    // Raises the SecurityError of a URL-permission result that refuses (PlayerSandboxErrors.cpp);
    // the allowing and silent results (0, 1 and unknown codes) return.
    void throwSandboxError(int32_t result, const char* operation, std::string_view callerUrl, std::string_view targetUrl);
    // Raises SecurityError 2146 naming the requesting movie's URL, the operation and the mode when the
    // host's allowNetworking mode is "none", privileged content or not (PlayerSandboxErrors.cpp);
    // returns otherwise. The check of the browse forms and the SharedObject getters.
    void refuseWhenNetworkingOff(vexcore::String* operation);
    // Text in named charsets on the player's streams (PlayerMultiByteText.cpp).
    [[nodiscard]] vexcore::MultiByteCharsets* multiByteCharsets() override { return this; }
    [[nodiscard]] int32_t codePageForCharset(const vexcore::String* charSet) override;
    [[nodiscard]] vexcore::String* decodeMultiByte(int32_t codePage, uint32_t length, vexcore::DataInput& input) override;
    void encodeMultiByte(int32_t codePage, const vexcore::String* value, vexcore::DataOutput& output) override;
    // Values in AMF0 on streams whose objectEncoding is below 3 (PlayerObjectEncoding.cpp).
    [[nodiscard]] vexcore::Atom readAmf0Object(vexcore::DataInput& input) override;
    void writeAmf0Object(vexcore::DataOutput& output, vexcore::Atom value) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] CharacterRecord* findCharacterForClass(const vexcore::Traits* instanceTraits, int32_t kind);
    [[nodiscard]] vexcore::ClassClosure* findClassForCharacter(const CharacterRecord& character) {
        return movies_.findClassForCharacter(character);
    }

private:
    explicit PlayerToplevel(vexcore::BlockEnv* blockEnv);

    [[nodiscard]] vexcore::ClassClosure* classOrNotFound(vexcore::Atom value, vexcore::String* name);
    // The code context whose domain the running code means (DefinitionLookup.cpp).
    [[nodiscard]] PlayerCodeContext* definingCodeContext();

    int64_t createdAt_;
    // Read through the const hook the engine host looks records up by.
    mutable ToplevelApiClasses apiClasses_;
    PlayerCodeContext* codeContext_ = nullptr;
    ScriptPlayer* movie_ = nullptr;
    ToplevelMovieList movies_;
};

}  // namespace lumio
