#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/runtime/StringUtf8Buffer.h"

namespace vexcore {

class String;
class Toplevel;

// One JSON.parse: a single pass over a UTF-8 copy of the text that builds Objects, Arrays, strings,
// numbers, booleans and null. Any syntax error, trailing data included, throws SyntaxError #1132;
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
    // The text of bytes [start, end): a substring of the parsed text while it is pure ASCII.
    [[nodiscard]] String* textOf(uint32_t start, uint32_t end);
    [[noreturn]] void syntaxError() { syntaxError(toplevel_); }
    [[noreturn]] static void syntaxError(Toplevel& toplevel);

    Toplevel& toplevel_;
    String* text_;
    StringUtf8Buffer utf8_;
    const char* bytes_;
    uint32_t pos_ = 0;
    uint32_t size_;
    bool allAscii_ = true;
    char token_ = 0;
    String* tokenValue_ = nullptr;
};

}  // namespace vexcore
