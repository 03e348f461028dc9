#pragma once

namespace lumio {

struct NativeCallRecord;

// The dispatcher of the flat XML reader (any method index): XML text, a result array and ignoreWhite
// make one plain node record per token of the text, stored as the array's elements from 0. A record
// has "type" (the token type), "value" (its text), "empty" (the tag ended with "/>") and "attrs" (a
// plain object of the tag's attributes as strings, in the tokenizer's order). The result is 0 when
// the whole text was read, else the tokenizer's negative status; a call without exactly three
// arguments, or whose second argument is no object, does nothing.
void legacyXmlNodeListNative(NativeCallRecord* call);

}  // namespace lumio
