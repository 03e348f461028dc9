#include "player/vm/MovieScripts.h"

#include <string>

#include "player/core/ApiClassTable.h"
#include "player/core/PlayerErrorTable.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/FrameConstruction.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/SymbolClassRegistry.h"
#include "player/vm/UncaughtErrorReport.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/DomainManager.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

MovieScripts::MovieScripts(PlayerVmCore& core, ScriptPlayer& movie)
    : core_(core), movie_(movie), root_(core.gc(), &held_, sizeof(held_)) {
    // The movie's definitions live in a domain of its own under the engine's; its code runs in the
    // engine's toplevel until toplevels per security domain exist.
    PlayerToplevel* toplevel = core.engineToplevel();
    vexcore::DomainEnv* engineEnv = toplevel->domainEnv();
    vexcore::Domain* domain = vexcore::Domain::create(core, engineEnv->domain());
    held_.toplevel = toplevel;
    held_.domainEnv = vexcore::DomainEnv::create(core, domain, engineEnv);
    codeContext_ = std::make_unique<PlayerCodeContext>(
        held_.domainEnv, &PlayerCompatibilityFlags::forVersion(core.owner().apiVersion()), core.owner().apiVersion(),
        &movie, &core.securityContext());
}

MovieScripts::~MovieScripts() = default;

MovieScripts& MovieScripts::of(PlayerVmCore& core, ScriptPlayer& movie) {
    if (MovieScripts* scripts = find(movie)) return *scripts;
    auto made = std::make_unique<MovieScripts>(core, movie);
    MovieScripts& scripts = *made;
    movie.setScriptData(std::move(made));
    return scripts;
}

MovieScripts* MovieScripts::find(const ScriptPlayer& movie) { return static_cast<MovieScripts*>(movie.scriptData()); }

SymbolClassRegistry& MovieScripts::registry() {
    if (registry_ == nullptr) registry_ = std::make_unique<SymbolClassRegistry>(core_.gc());
    return *registry_;
}

vexcore::ClassClosure& MovieScripts::classByName(std::string_view name) {
    // "a.b.C": the package is everything before the last dot.
    const std::size_t dot = name.rfind('.');
    const std::string package(dot == std::string_view::npos ? std::string_view{} : name.substr(0, dot));
    const std::string local(dot == std::string_view::npos ? name : name.substr(dot + 1));
    vexcore::Namespace* ns = core_.internNamespace(
        core_.newNamespaceFromString(core_.internStringUTF8(package.c_str()), vexcore::Namespace::kPublic));
    const vexcore::Multiname multiname(ns, core_.internStringUTF8(local.c_str()));
    vexcore::ScriptEnv* script = vexcore::DomainManager::lookupScriptDefinition(held_.domainEnv, multiname);
    if (script != nullptr && script != vexcore::DomainManager::kAmbiguousScriptEnv) {
        vexcore::ScriptObject* global = script->initGlobal();
        const vexcore::Atom value = held_.toplevel->getproperty(global->toAtom(), &multiname, global->vtable());
        if (vexcore::isObjectAtom(value)) {
            if (vexcore::ClassClosure* found = vexcore::atomObject(value)->asClassClosure()) return *found;
        }
    }
    const std::string dotted(name);
    held_.toplevel->throwReferenceError(vexcore::ErrorId::ClassNotFound, core_.newStringUTF8(dotted.c_str()));
}

void MovieScripts::loadBlock(std::string_view /*name*/, const uint8_t* bytes, int32_t length, bool isStub,
                             bool initialiseNow) {
    // Real bytecode runs only on an interpreting player; a compiled player loads the stubs alone.
    if (!isStub && !core_.interpretsMovieBlocks()) return;
    core_.initScriptsForMovie(bytes, length, movie_, initialiseNow);
}

bool MovieScripts::bindSymbolClass(uint16_t id, CharacterRecord* character, std::string_view className) {
    // An id the dictionary does not hold binds nothing; its class must still exist.
    if (id != 0 && character == nullptr) {
        vexcore::ScriptException* failed = core_.runScriptEntry([&] { (void)classByName(className); });
        reportEngineScriptError(core_, failed);
        return failed == nullptr;
    }
    return core_.attachSymbolClass(movie_, character, className);
}

void MovieScripts::runInitialisers() { core_.runDeferredInits(); }

// ---- The core's entry points ------------------------------------------------------------------------

void PlayerVmCore::initScriptsForMovie(const uint8_t* data, int32_t length, ScriptPlayer& movie, bool deferInit) {
    MovieScripts& scripts = MovieScripts::of(*this, movie);
    // The movie's bytes stay put while the block parses: its data block is held for the parse.
    DataBlock* bytes = movie.dataBlock();
    if (bytes != nullptr) bytes->retain();
    vexcore::ScriptException* failed = runScriptEntry([&] {
        vexcore::ScriptEnv* script = prepareBlock(data, static_cast<std::size_t>(length), &scripts.toplevel(),
                                                  scripts.domainEnv(), &scripts.codeContext());
        if (deferInit) frameConstruction_->deferredInits.push_back({&scripts.codeContext(), script});
    });
    if (bytes != nullptr) bytes->release();
    reportEngineScriptError(*this, failed);
}

void PlayerVmCore::runDeferredInits() {
    // Initialisers queued while these run form the next list.
    FrameConstruction& frame = *frameConstruction_;
    frame.runningInits.swap(frame.deferredInits);
    frame.deferredInits.clear();
    for (std::size_t i = 0; i < frame.runningInits.size(); ++i) {
        vexcore::ScriptEnv* script = frame.runningInits[i].script;
        reportEngineScriptError(*this, runScriptEntry([&] { (void)script->initGlobal(); }));
    }
    frame.runningInits.clear();
}

bool PlayerVmCore::attachSymbolClass(ScriptPlayer& movie, CharacterRecord* character, std::string_view className) {
    MovieScripts& scripts = MovieScripts::of(*this, movie);
    SymbolClassRegistry& registry = scripts.registry();
    (void)scripts.toplevel().addMovie(movie);
    vexcore::ScriptException* failed = runScriptEntry([&] {
        vexcore::ClassClosure& classObject = scripts.classByName(className);
        if (character != nullptr) {
            registry.bind(*character, classObject);
            return;
        }
        // The document class is a Sprite; anything else stops the movie.
        vexcore::Traits* sprite = apiClasses().get(ApiClass::Sprite)->instanceTraits();
        if (!vexcore::Traits::isSubtypeOf(classObject.instanceTraits(), sprite)) {
            const std::string name(className);
            movie.requestShutdown(-1, "the document class " + name + " is not a Sprite");
            scripts.toplevel().throwTypeError(playerError(PlayerError::ClassInheritSpriteLink),
                                              newStringUTF8(name.c_str()));
        }
        if (CharacterRecord* root = movie.dictionary().find(ScriptThread::kTimelineRootId)) {
            registry.bindReverse(*root, classObject);
        }
    });
    reportEngineScriptError(*this, failed);
    return failed == nullptr;
}

}  // namespace lumio
