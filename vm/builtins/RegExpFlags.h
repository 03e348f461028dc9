#pragma once

#include <cstdint>

namespace vexcore {

class String;

// What a regular expression's flags choose: the library compile options, the global flag, and
// whether the source uses the "(?P<" named-group form (only then are group names read after a
// match).
//
// Flag letters: g global; i caseless; m multiline (with empty classes allowed); s dot matches
// newlines; x extended. Other characters are ignored and repeated letters are harmless.
struct RegExpFlags {
    static constexpr uint32_t kUtf = 0x80000;
    static constexpr uint32_t kCaseless = 0x8;
    static constexpr uint32_t kMultiline = 0x401;
    static constexpr uint32_t kDotAll = 0x20;
    static constexpr uint32_t kExtended = 0x80;

    uint32_t options = kUtf;
    bool global = false;
    bool hasNamedGroups = false;

    // The flags of a source with a flags text. A null flags text lets the source carry its own
    // letters after a second unescaped "/" (the source itself is kept whole).
    [[nodiscard]] static RegExpFlags read(const String* source, const String* flags);

    void applyLetter(char16_t letter);

    [[nodiscard]] bool ignoreCase() const { return (options & kCaseless) != 0; }
    [[nodiscard]] bool multiline() const { return (options & kMultiline) != 0; }
    [[nodiscard]] bool dotall() const { return (options & kDotAll) != 0; }
    [[nodiscard]] bool extended() const { return (options & kExtended) != 0; }
};

}  // namespace vexcore
