#pragma once

#include <cstdint>

namespace lumio {

class ScriptPlayer;

// A counted handle through which other parts keep a movie without keeping it alive: the movie holds one
// reference and clears movie() when it is torn down, so a holder finds null instead of a freed movie.
class ScriptPlayerHandle {
public:
    explicit ScriptPlayerHandle(ScriptPlayer* movie) : movie_(movie) {}
    ScriptPlayerHandle(const ScriptPlayerHandle&) = delete;
    ScriptPlayerHandle& operator=(const ScriptPlayerHandle&) = delete;

    [[nodiscard]] ScriptPlayer* movie() const { return movie_; }
    [[nodiscard]] int32_t count() const { return count_; }
    void retain() { ++count_; }
    // Frees the handle with its last reference.
    void release() {
        if (--count_ == 0) delete this;
    }

private:
    friend class ScriptPlayer;
    ~ScriptPlayerHandle() = default;

    ScriptPlayer* movie_;
    int32_t count_ = 1;
};

}  // namespace lumio
