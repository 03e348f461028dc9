#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

namespace classic {
struct TextFormatRecord;
}

// The class id of the legacy TextFormat natives, whose getTextExtent function objects it names.
inline constexpr uint32_t kLegacyTextFormatClassId = 110;

// getTextExtent(text [, width]) of a legacy text format: measures the text as a text field with the
// format would show it and answers an object of its "width" and "height" (and from content version 7
// "textFieldWidth", "textFieldHeight", "ascent" and "descent"); no result without a text. Content
// below version 7 measures on a stand-alone engine, later content on a temporary field placed under
// the calling timeline; without one, or without a text engine for it, everything measures 0.
void measureTextExtent(NativeCallRecord& call, const classic::TextFormatRecord& format);

}  // namespace lumio
