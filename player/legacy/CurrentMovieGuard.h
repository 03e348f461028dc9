#pragma once

namespace lumio {

class ActionEntry;
class LegacyRuntime;
class RefCountedBlock;
class ScriptPlayer;

// Makes a movie the runtime's current one (whose version and case rule govern) while its code or a
// native for it runs, and puts back what was current when it ends. Guards nest, each restoring what it
// saved; the saved movies are held through their counted handles, so a movie unloaded meanwhile is
// noticed: the root movie becomes current in its place.
class CurrentMovieGuard {
public:
    CurrentMovieGuard() = default;
    ~CurrentMovieGuard();
    CurrentMovieGuard(const CurrentMovieGuard&) = delete;
    CurrentMovieGuard& operator=(const CurrentMovieGuard&) = delete;

    // Both the current and the code movie become movie (nothing when the guard is active already).
    void enter(LegacyRuntime& runtime, ScriptPlayer* movie);
    // The current movie becomes movie and the code movie the one whose data holds the block's code;
    // answers that movie (null when none is found).
    ScriptPlayer* enterForActions(LegacyRuntime& runtime, ScriptPlayer* movie, const ActionEntry* block);

    // The movie whose data holds the block's code: the current movie, the block's timeline's, then each
    // loaded movie; none for a block without code or a neutralised one, or while the global object is
    // being built.
    [[nodiscard]] static ScriptPlayer* movieOfBlock(LegacyRuntime& runtime, const ActionEntry* block);

private:
    void save(LegacyRuntime& runtime);

    LegacyRuntime* runtime_ = nullptr;
    RefCountedBlock* savedCurrent_ = nullptr;
    RefCountedBlock* savedCode_ = nullptr;
    bool active_ = false;
};

}  // namespace lumio
