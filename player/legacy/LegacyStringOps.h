#pragma once

#include <cstdint>

namespace lumio {

class LegacyRuntime;
class StringRep16;

// What the value and object model asks of the legacy string layer. String and name values point at
// the string layer's representations, which this layer only stores, compares by address and traces;
// the few questions it asks about their contents go through this table, which the string layer installs
// once at start-up. Until one is installed every name is its own lower-case twin, has length 1, and the
// texts are empty.
struct LegacyStringOps {
    // The interned lower-case form of a name (the name itself when lower-casing changes nothing); null
    // for a string that was never interned.
    const StringRep16* (*lowerTwin)(const StringRep16* name);
    // The length in UTF-16 units.
    uint32_t (*length)(const StringRep16* string);
    // Newly allocated 8-bit copies (systemAlloc; the caller frees them), or null for the empty string:
    // toCString keeps the code page of text made for old content, toUTF8 always gives UTF-8.
    char* (*toCString)(const StringRep16* string);
    char* (*toUTF8)(const StringRep16* string);
    // A new string of C text, decoded as UTF-8 from content version 6 on and in the system code page
    // before. Never called with null text.
    StringRep16* (*fromCText)(LegacyRuntime& runtime, const char* text, int32_t lmvVersion);
};

// Installs the string layer's table (null restores the built-in one); the table must outlive its use.
void installLegacyStringOps(const LegacyStringOps* ops);
[[nodiscard]] const LegacyStringOps& legacyStringOps();

// A newly allocated empty C text (systemAlloc).
[[nodiscard]] char* newEmptyCText();

}  // namespace lumio
