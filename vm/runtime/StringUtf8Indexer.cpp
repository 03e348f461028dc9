/*
 * Converts positions by walking the UTF-8 copy one sequence at a time. stepForward moves
 * cachedIndex_ and cachedOffset_ together, so both always describe the same sequence start; a
 * request behind the cache walks again from 0.
 */
#include "vm/runtime/StringUtf8Indexer.h"

#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {

StringUtf8Indexer::StringUtf8Indexer(const String* string) {
    const StringUtf8Buffer utf8(string);
    text_.assign(utf8.data(), static_cast<std::size_t>(utf8.length()));
    // Equal lengths mean one byte for each unit: a two-byte character counts as one unit, and a
    // four-byte one as two units.
    ascii_ = length() == (string != nullptr ? string->length() : 0);
}

void StringUtf8Indexer::stepForward() {
    const int32_t sequence = utf8SequenceLength(static_cast<uint8_t>(data()[cachedOffset_]));
    cachedOffset_ += sequence;
    // From index 1, offset 1, a four-byte sequence leads to index 3, offset 5.
    cachedIndex_ += sequence == 4 ? 2 : 1;
}

int32_t StringUtf8Indexer::byteOffsetOf(int32_t index) {
    if (index <= 0 || index >= length() || ascii_) return index;
    if (index < cachedIndex_) cachedIndex_ = cachedOffset_ = 0;
    while (cachedIndex_ < index && cachedOffset_ < length()) stepForward();
    return cachedOffset_;
}

int32_t StringUtf8Indexer::charIndexOf(int32_t byteOffset) {
    if (byteOffset <= 0 || ascii_) return byteOffset;
    if (byteOffset < cachedOffset_) cachedIndex_ = cachedOffset_ = 0;
    while (cachedOffset_ < byteOffset && cachedOffset_ < length()) stepForward();
    return cachedIndex_;
}

}  // namespace vexcore
