/*
 * Chooses once, at construction, the bytes a regular expression reads, ASCII text in place and
 * other text from a UTF-8 copy, and answers later queries by testing copy_ for null.
 */
#include "vm/builtins/RegExpSubject.h"

#include "vm/core/String.h"
#include "vm/core/StringTexts.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {

RegExpSubject::RegExpSubject(String* subject) : RegExpSubject(subject, nullptr) {}

RegExpSubject::RegExpSubject(String* subject, StringUtf8Indexer* kept) : string_(subject) {
    if (kept != nullptr) {
        copy_ = kept;
    } else if (subject == nullptr || !isAsciiText(subject)) {
        // copy_ now points into this object itself, so a memberwise copy of the subject would
        // still refer to the old one's storage.
        copy_ = &ownCopy_.emplace(subject);
    }
}

std::string_view RegExpSubject::utf8() const {
    if (copy_ != nullptr) return {copy_->data(), static_cast<std::size_t>(copy_->length())};
    // The empty text as a literal, so that the library never sees a null address.
    return string_->isEmpty() ? std::string_view("", 0) : string_->latin1View();
}

int32_t RegExpSubject::length() const { return string_ != nullptr ? string_->length() : 0; }

int32_t RegExpSubject::characterBytesAt(int32_t byteOffset) const {
    if (copy_ == nullptr) return 1;
    return utf8SequenceLength(static_cast<uint8_t>(copy_->data()[byteOffset]));
}

}  // namespace vexcore
