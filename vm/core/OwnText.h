#pragma once

// A text that native code builds by repeated appends onto a string only it holds (a join, a list's
// text). String::concat must leave its left operand as it was, so an append that grows the buffer
// in place still makes a new string to show the longer text. Here the shorter text is dead after
// each append: the string itself grows (it carries the appendable mark, as a compiled register's
// string does for `text += piece`), and a new string is made only when its buffer is full.
//
// While 8-bit pieces fit in the buffer's spare room they are copied straight after the text, and
// the string learns its new length when it is next read (share) or grown another way. Unlike a
// caller of spareEndFor, which records its units before anything can allocate, this one records
// them later, across allocations and script calls (a join converts its elements in between): the
// room stays its own, since nothing else holds the string and no other string ends where it does
// (only a string ending where the buffer's used part ends grows into it), and the collector reads
// only the string's buffer block, never its length.

#include <cstdint>

#include "vm/core/ShortTextCopy.h"
#include "vm/core/String.h"

namespace vexcore {

class VmCore;

class OwnText {
public:
    // The text starts as start, a string like any other: it is never grown in place.
    OwnText(VmCore& core, String* start);
    OwnText(const OwnText&) = delete;
    OwnText& operator=(const OwnText&) = delete;

    // Appends a string's text; null reads "null", as for the + operator.
    void append(const String* piece) {
        if (piece != nullptr && piece->is8Bit() && piece->length() <= room_) [[likely]] {
            const int32_t count = piece->length();
            copyShortText(end_, piece->text8(), static_cast<std::size_t>(count));
            end_ += count;
            room_ -= count;
            unrecorded_ += count;
            return;
        }
        appendBeyondRoom(piece);
    }
    // Before the first append: room for units 8-bit units, the text the appends to come are known to
    // make (a join's strings and separators), so that they copy straight into one buffer of that size.
    // Nothing happens once the text has any.
    void reserve(int64_t units);
    // Appends count copies of a string's text in one step (a run of separators).
    void appendRepeated(const String* piece, uint32_t count);
    // The text so far, from now on a string like any other: it is never grown in place again, so it
    // may be kept, returned or appended to elsewhere (later appends here make a new string).
    [[nodiscard]] String* share();

private:
    // Records the units copied into the spare room on the string.
    void recordLength();
    // Where the next 8-bit pieces may go and how many units fit.
    void openRoom();
    // A piece that does not fit or is not 8-bit, through the general join.
    void appendBeyondRoom(const String* piece);

    VmCore& core_;
    String* text_;
    // The end of the text in the spare room, and the 8-bit units that still fit there (0 while the
    // text is 16-bit or not grown in place).
    uint8_t* end_ = nullptr;
    int32_t room_ = 0;
    // Units copied after the string's recorded length.
    int32_t unrecorded_ = 0;
};

}  // namespace vexcore
