#include "vm/builtins/RegExpSubject.h"

#include "vm/core/String.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {

RegExpSubject::RegExpSubject(String* subject) : string_(subject), indexer_(subject) {}

int32_t RegExpSubject::length() const { return string_ != nullptr ? string_->length() : 0; }

int32_t RegExpSubject::characterBytesAt(int32_t byteOffset) const {
    return utf8SequenceLength(static_cast<uint8_t>(indexer_.data()[byteOffset]));
}

}  // namespace vexcore
