#pragma once

#include <cstdint>
#include <string>

namespace vexcore {

class String;

// A UTF-8 copy of a string that maps between positions in the string (UTF-16 code-unit indexes)
// and byte offsets in the copy, for code that works on the UTF-8 text (the regular-expression
// engine) but reports positions to scripts. The last answer is cached, so walking forward through
// the text costs one pass; an all-ASCII text maps positions one to one. The copy is in ordinary
// memory, so an indexer may be kept anywhere, also in a collected object.
//
// A 4-byte sequence stands for a surrogate pair and so spans two indexes; every other sequence
// spans one.
class StringUtf8Indexer {
public:
    explicit StringUtf8Indexer(const String* string);

    [[nodiscard]] const char* data() const { return text_.data(); }
    // Bytes of the copy.
    [[nodiscard]] int32_t length() const { return static_cast<int32_t>(text_.size()); }

    // The byte offset of a string index (an index inside a surrogate pair gives the offset after it).
    [[nodiscard]] int32_t byteOffsetOf(int32_t index);
    // The string index of a byte offset (an offset inside a sequence gives the index after it).
    [[nodiscard]] int32_t charIndexOf(int32_t byteOffset);

    [[nodiscard]] bool isAscii() const { return ascii_; }

private:
    // Moves the cache forward over one sequence.
    void stepForward();

    std::string text_;
    int32_t cachedIndex_ = 0;
    int32_t cachedOffset_ = 0;
    bool ascii_;
};

}  // namespace vexcore
