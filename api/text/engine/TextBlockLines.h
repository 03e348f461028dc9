#pragma once

#include <cstdint>

namespace vexcore {

class TextBlockObject;
class Toplevel;

// What changes to a block's content and settings do to its lines.

// The content changed from index begin on: the lines from the one holding it (every line when none
// does) to the last become "invalid", and the next line creation builds the paragraph again.
void invalidateContentFrom(Toplevel& toplevel, TextBlockObject& block, int32_t begin);
// A setting every line depends on changed: all lines become "invalid", the paragraph is built again.
void invalidateAllLines(TextBlockObject& block);
// The layout of [begin, begin + length) changed: its lines become "invalid", those after them
// "possiblyInvalid".
void invalidateBlockCharRange(Toplevel& toplevel, TextBlockObject& block, int32_t begin, int32_t length);

}  // namespace vexcore
