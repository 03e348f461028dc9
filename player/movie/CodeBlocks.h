#pragma once

#include <cstdint>
#include <set>
#include <string_view>

namespace lumio {

class ScriptPlayer;
struct CharacterRecord;

// What the code tags of a movie hand to the VM, behind a narrow interface so the movie layer does not
// reach into the VM.
class CodeBlockSink {
public:
    virtual ~CodeBlockSink() = default;
    // A DoABC block. isStub: the block is empty or starts with a zero word, the stub of a compiled block
    // the VM finds in its table; otherwise it is real bytecode, which only an interpreting player runs.
    // initialiseNow: the block is not lazy, so its script initialiser is queued.
    virtual void loadBlock(std::string_view name, const uint8_t* bytes, int32_t length, bool isStub,
                           bool initialiseNow) = 0;
    // Binds a class to a character (null for id 0, the document class, or an id with no character);
    // false when the binding failed (the VM has reported its error).
    virtual bool bindSymbolClass(uint16_t id, CharacterRecord* character, std::string_view className) = 0;
    // Runs the initialisers the non-lazy blocks queued, in queue order.
    virtual void runInitialisers() = 0;
};

// The code tags of one timeline: where the first pending one starts, and the tags already handed over,
// so that a goto that replays frames never hands a block or binding twice.
class CodeTagQueue {
public:
    static constexpr int32_t kNonePending = -1;

    // The dispatcher met a DoABC or SymbolClass tag at tagStart.
    void record(int32_t tagStart, bool codeSuspended);
    [[nodiscard]] int32_t firstPending() const { return firstPending_; }
    [[nodiscard]] bool isProcessed(int32_t tagStart) const { return processed_.count(tagStart) != 0; }

    enum class Outcome : uint8_t { Nothing, Handed, BindingFailed, Damaged };
    // At ShowFrame: hands the pending range's blocks to the sink (pass 1), then binds its symbol classes
    // (pass 2), then runs the initialisers unless a binding or a read failed. Damaged: a SymbolClass read
    // past the data or named a character that cannot carry a class; the caller asks the player to shut
    // down (and reports the movie's invalid data).
    Outcome decode(ScriptPlayer& movie, CodeBlockSink& sink);

private:
    int32_t firstPending_ = kNonePending;
    std::set<int32_t> processed_;
};

}  // namespace lumio
