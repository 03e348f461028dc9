#include "player/vm/MovieScripts.h"

#include <string>

#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/FrameConstruction.h"
#include "player/vm/LinkedMovieCode.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/SymbolClassRegistry.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

MovieScripts::MovieScripts(PlayerVmCore& core, ScriptPlayer& movie, int32_t contentVersion)
    : core_(core),
      movie_(movie),
      toplevel_(*core.toplevelForPlayer(&movie)),
      codeContext_(*core.codeContextForMovie(&movie, contentVersion)),
      coreAlive_(*core.gc(), core.liveToken()) {}

MovieScripts::~MovieScripts() {
    // The core forgets the movie (its code context, the sandbox's link to it), unless it went first.
    if (coreAlive_.get<void>() != nullptr) core_.forgetMovie(&movie_);
}

MovieScripts& MovieScripts::of(PlayerVmCore& core, ScriptPlayer& movie) {
    return of(core, movie, core.owner().apiVersion());
}

MovieScripts& MovieScripts::of(PlayerVmCore& core, ScriptPlayer& movie, int32_t contentVersion) {
    if (MovieScripts* scripts = find(movie)) return *scripts;
    auto made = std::make_unique<MovieScripts>(core, movie, contentVersion);
    MovieScripts& scripts = *made;
    movie.setScriptData(std::move(made));
    return scripts;
}

MovieScripts* MovieScripts::find(const ScriptPlayer& movie) { return static_cast<MovieScripts*>(movie.scriptData()); }

vexcore::DomainEnv* MovieScripts::domainEnv() const { return codeContext_.domainEnv(); }

void MovieScripts::releaseClassBindings() {
    if (registry_ != nullptr) registry_->release();
}

SymbolClassRegistry& MovieScripts::registry() {
    if (registry_ == nullptr) registry_ = std::make_unique<SymbolClassRegistry>(core_.gc());
    return *registry_;
}

vexcore::ClassClosure& MovieScripts::classByName(std::string_view name) {
    const std::string text(name);
    vexcore::String* qualified = core_.newStringUTF8(text.c_str());
    // A name the domain does not define names no class either.
    vexcore::DomainEnv* domain = domainEnv();
    if (!toplevel_.hasDefinitionIn(domain, qualified)) {
        toplevel_.throwReferenceError(vexcore::ErrorId::ClassNotFound, qualified);
    }
    return *toplevel_.getClassByNameIn(domain, qualified);
}

void MovieScripts::reportUncaught(vexcore::ScriptException* exception) {
    core_.uncaughtExceptionInContext(exception, codeContext_.securityContext(), &toplevel_, &movie_);
}

namespace {

constexpr std::string_view kWholeBlocksRefused =
    "this movie carries whole script blocks: run it with --interpret, or build it with lsbuild --player";

// A stub that names no block of the program: which block it stands for, and how to get one that runs.
std::string unmatchedStubText(std::string_view name, const uint8_t* bytes, int32_t length) {
    std::string text = name.empty() ? "a code block" : "code block \"" + std::string(name) + "\"";
    if (const auto digest = stubDigestText(bytes, static_cast<std::size_t>(length))) {
        text += " is the stub of block " + *digest + ", which is not compiled into this program";
    } else {
        text += " is a damaged stub of " + std::to_string(length) + " bytes";
    }
    return text + ": rebuild the program with lsbuild --player, or run a movie with whole blocks with --interpret";
}

}  // namespace

void MovieScripts::loadBlock(std::string_view name, const uint8_t* bytes, int32_t length, bool isStub,
                             bool initialiseNow) {
    // Real bytecode runs only on an interpreting player, a stub only where the program links the block
    // it names. A block refused says how to make the movie run (a movie of whole blocks once), and the
    // movie's classes stay unbound: their blocks are missing.
    if (!isStub && !core_.interpretsMovieBlocks()) {
        if (!wholeBlocksRefused_) core_.reportRefusedCode(kWholeBlocksRefused);
        wholeBlocksRefused_ = true;
        codeRefused_ = true;
        return;
    }
    if (isStub && linkedBlockOfStub(bytes, static_cast<std::size_t>(length)) == nullptr) {
        core_.reportRefusedCode(unmatchedStubText(name, bytes, length));
        codeRefused_ = true;
        return;
    }
    core_.initScriptsForMovie(bytes, length, movie_, initialiseNow);
}

bool MovieScripts::bindSymbolClass(uint16_t id, CharacterRecord* character, std::string_view className) {
    // The classes of a movie whose code was refused are not looked for: that report says it all.
    if (codeRefused_) return false;
    // An id the dictionary does not hold binds nothing; its class must still exist.
    if (id != 0 && character == nullptr) {
        vexcore::ScriptException* failed = core_.runScriptEntry([&] { (void)classByName(className); });
        reportUncaught(failed);
        return failed == nullptr;
    }
    return core_.attachSymbolClass(movie_, character, className);
}

void MovieScripts::runInitialisers() { core_.runDeferredInits(); }

// ---- The core's entry points ------------------------------------------------------------------------

void PlayerVmCore::initScriptsForMovie(const uint8_t* data, int32_t length, ScriptPlayer& movie, bool deferInit) {
    MovieScripts& scripts = MovieScripts::of(*this, movie);
    // An unloaded movie whose domain went has nowhere to define names.
    if (scripts.domainEnv() == nullptr) return;
    // The movie's bytes stay put while the block parses: its data block is held for the parse.
    DataBlock* bytes = movie.dataBlock();
    if (bytes != nullptr) bytes->retain();
    vexcore::ScriptException* failed = runScriptEntry([&] {
        vexcore::ScriptEnv* script = prepareMovieBlock(*this, data, static_cast<std::size_t>(length), &scripts.toplevel(),
                                                       scripts.domainEnv(), &scripts.codeContext());
        // A debugging tool hears of the block's source files before any of its code runs.
        noteMovieBlockForDebugger(movie, script->blockEnv()->pool());
        if (deferInit) frameConstruction_->deferredInits.push_back({&scripts.codeContext(), script});
    });
    if (bytes != nullptr) bytes->release();
    scripts.reportUncaught(failed);
}

void PlayerVmCore::runDeferredInits() {
    // A run nested in another (an initialisation that seeks a timeline runs those of the frame it
    // reaches) runs its own batch at once, after the outer run's entries, and leaves those in place for
    // the outer run to go on with; initialisations queued while a batch runs form the next batch.
    FrameConstruction& frame = *frameConstruction_;
    const std::size_t first = frame.runningInits.size();
    frame.runningInits.insert(frame.runningInits.end(), frame.deferredInits.begin(), frame.deferredInits.end());
    frame.deferredInits.clear();
    const std::size_t end = frame.runningInits.size();
    // A content reset while one runs (or while its error is reported) drops the rest, and with them the
    // content whose error there would have been to report.
    const uint32_t resets = frame.resetCount;
    const auto wasReset = [&] { return frame.resetCount != resets; };
    for (std::size_t i = first; i < end && !wasReset(); ++i) {
        const FrameConstruction::DeferredInit init = frame.runningInits[i];
        vexcore::ScriptException* failed = runScriptEntry([&] { (void)init.script->initGlobal(); });
        if (wasReset()) return;
        MovieScripts::of(*this, *init.codeContext->movie()).reportUncaught(failed);
    }
    if (!wasReset()) frame.runningInits.resize(first);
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
    scripts.reportUncaught(failed);
    return failed == nullptr;
}

}  // namespace lumio
