#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;

// The constant pool of a movie's legacy actions: the body of a ConstantPool action (a 16-bit count, then
// that many zero-terminated texts) and one entry per text. An entry starts as the integer offset of its
// text within the body and becomes the interned name of that text the first time it is read. The pool
// keeps its own copy of the body, after the entries: the movie's data may be unloaded before the pool
// is collected.
class ActionConstantPool final : public pelgc::GCObject {
public:
    // The pool of an action body; texts the body cuts short are not entries (the count is lowered to
    // the texts that end inside it). Null for a body too short to hold its count.
    [[nodiscard]] static ActionConstantPool* create(LegacyRuntime& runtime, const uint8_t* body, uint32_t length);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] uint32_t count() const { return count_; }
    // The entry at index as a name: undefined and false past the count. An entry read for the first time
    // is interned from its text for the content version.
    bool getEntry(uint32_t index, ScriptAtom* out);
    // Reads every entry, so that all of them are names.
    void resolveAll();

private:
    ActionConstantPool(LegacyRuntime& runtime, uint32_t count) : runtime_(runtime), count_(count) {}
    [[nodiscard]] ScriptAtom* entries() { return reinterpret_cast<ScriptAtom*>(this + 1); }
    [[nodiscard]] uint8_t* body() { return reinterpret_cast<uint8_t*>(entries() + count_); }

    LegacyRuntime& runtime_;
    uint32_t count_;
};

}  // namespace lumio
