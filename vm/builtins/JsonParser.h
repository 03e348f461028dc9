#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gc/ScratchStack.h"

#include "vm/core/Atom.h"
#include "vm/core/StringUtf8Buffer.h"

namespace vexcore {

class ScriptObject;
class String;
class Toplevel;

// One JSON.parse: a single pass over the text's UTF-8 bytes that builds Objects, Arrays, strings,
// numbers, booleans and null; strings are substrings of the parsed text (member names interned
// straight from it), numbers are read from the bytes. Any syntax
// error, trailing data included, throws SyntaxError #1132;
// nesting deeper than the native stack allows throws the stack-overflow error.
class JsonParser {
public:
    // The value the text holds; a null text is a syntax error too.
    [[nodiscard]] static Atom parse(Toplevel& toplevel, String* text);

private:
    JsonParser(Toplevel& toplevel, String* text);

    [[nodiscard]] Atom parseText();
    // Reads the next token into token_ (0 at the end of the text).
    void nextToken();
    void readString();
    void readNumber();
    void readWord(const char* word, char token);
    [[nodiscard]] Atom parseValue();
    [[nodiscard]] Atom parseArray();
    [[nodiscard]] Atom parseObject();
    // The text of bytes [start, end) as a substring of the parsed text: startShift and endShift are
    // the counts of UTF-8 bytes beyond the UTF-16 units of the text before start and before end.
    [[nodiscard]] String* textOf(uint32_t start, uint32_t startShift, uint32_t end, uint32_t endShift);
    // The string token just read, as a value and as an interned member name.
    [[nodiscard]] String* stringToken();
    [[nodiscard]] String* nameToken();
    // Adds a member to the innermost object's pending run, and sets the run on object from index base
    // of pending_ (then ended there).
    void addPending(Atom name, Atom member);
    void setPending(ScriptObject* object, std::size_t base);
    [[noreturn]] void syntaxError() { syntaxError(toplevel_); }
    [[noreturn]] static void syntaxError(Toplevel& toplevel);

    Toplevel& toplevel_;
    String* text_;
    // ASCII text is its own UTF-8 and is read in place (a string's buffer never moves while the
    // string lives, and text_ keeps it); other text from a UTF-8 copy.
    std::optional<StringUtf8Buffer> utf8_;
    const char* bytes_ = nullptr;
    uint32_t pos_ = 0;
    uint32_t size_ = 0;
    // The count of UTF-8 bytes beyond the UTF-16 units they encode in the text read so far: byte
    // offset minus this is the unit index in the parsed text. Only string tokens hold bytes of 128 or
    // more, so only they move it.
    uint32_t unitShift_ = 0;
    char token_ = 0;
    // A string token: the text up to its last escape (null without one) and the units of the parsed
    // text after it, [runStart_, runEnd_).
    String* escapedPart_ = nullptr;
    int32_t runStart_ = 0;
    int32_t runEnd_ = 0;
    // A number token's value.
    double number_ = 0;
    // Member names of the parse by a hash of their text, two to a set, for texts of
    // kKnownNamesFromBytes bytes or more (see nameToken).
    static constexpr std::size_t kKnownNames = 64;
    static constexpr uint32_t kKnownNamesFromBytes = 1024;
    String* knownNames_[kKnownNames] = {};
    // The members of the objects being read that are not set yet, outermost object first, as name and
    // value pairs: each object sets its members in runs (the first makes its table at its final size).
    // Kept off the native stack, whose depth bounds the nesting, and rooted for the collector over the
    // pairs in use.
    std::vector<Atom> pending_;
    std::optional<pelgc::ScratchRoot> pendingRoot_;
};

}  // namespace vexcore
