#pragma once

#include <cstdint>

namespace lumio {

// What a read of the legacy XML tokenizer gives; scripts see the same numbers as a document's status.
// One token was produced (kNoError), the input ended (kEndOfDocument, not an error), or the text is
// malformed in the way the code names. The last two are the document's own: an element left open (or
// taken out of the document while it was open) and an end tag without its element.
enum class LegacyXmlStatus : int32_t {
    kNoError = 0,
    kEndOfDocument = -1,
    kUnterminatedCdata = -2,
    kUnterminatedXmlDeclaration = -3,
    kUnterminatedDoctypeDeclaration = -4,
    kUnterminatedComment = -5,
    kMalformedElement = -6,
    kOutOfMemory = -7,
    kUnterminatedAttributeValue = -8,
    kUnterminatedElement = -9,
    kElementNeverBegun = -10,
};

// The kinds of token.
enum class LegacyXmlTokenType : int32_t {
    kNone = 0,
    kElement = 1,
    kText = 3,
    kXmlDeclaration = 4,
    kDoctype = 5,
    kCdata = 6,
};

}  // namespace lumio
