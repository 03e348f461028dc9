#pragma once

#include <cstdint>

#include "text/fonts/cff/CffFont.h"
#include "text/fonts/cff/CffHintMap.h"
#include "text/fonts/cff/OutlineBuilder.h"

namespace lumio::fonts {

namespace charstring_codes {
constexpr auto kCharstrings = FontComponent::Charstrings;
constexpr FontStatus kStackAllocation = fontCode(577, kCharstrings, FailureKind::Allocation);
constexpr FontStatus kBudget = fontCode(618, kCharstrings, FailureKind::LimitExceeded);
constexpr FontStatus kCallDepth = fontCode(799, kCharstrings, FailureKind::LimitExceeded);
constexpr FontStatus kGlobalSubr = fontCode(818, kCharstrings, FailureKind::LimitExceeded);
constexpr FontStatus kLocalSubr = fontCode(824, kCharstrings, FailureKind::LimitExceeded);
constexpr FontStatus kReturnAtTop = fontCode(833, kCharstrings, FailureKind::LimitExceeded);
constexpr FontStatus kAccentEndchar = fontCode(1355, kCharstrings, FailureKind::LimitExceeded);
constexpr FontStatus kTooManyStems = fontCode(116, kCharstrings, FailureKind::LimitExceeded);
}  // namespace charstring_codes

constexpr uint32_t kCharstringBudget = 20000000;
constexpr int32_t kMaxSubroutineDepth = 10;

// Runs one glyph's charstring (the stream, which it closes) into the builder; collects stems and
// masks into `hints`. Returns the advance width (16.16 font units): defaultWidthX unless the
// charstring gives one. Failures go to the font's status cell.
int32_t interpretCharstring(CffFont& font, CharstringStream& glyph, OutlineBuilder& builder, HintState& hints);

}  // namespace lumio::fonts
