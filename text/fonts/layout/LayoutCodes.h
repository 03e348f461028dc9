/*
 * Names the status codes that the layout code reports, each packed by fontCode from a number, the
 * layout component and a kind of failure. The sources bring them in with a using directive and
 * pass them to setFontStatus. The static assertions pin the packed values, so a change to the
 * packing, a number or a kind stops the build until both places agree.
 */
#pragma once

#include "text/fonts/FontStatus.h"

namespace lumio::fonts::layout_codes {

// Status codes of OpenType layout, one table for selection, matching and the lookups.
constexpr auto kLayout = FontComponent::Layout;
constexpr FontStatus kFeatureSetArguments = fontCode(365, kLayout, FailureKind::InvalidArgument);
constexpr FontStatus kFeatureSetAllocation = fontCode(372, kLayout, FailureKind::Allocation);
constexpr FontStatus kFeatureArrayAllocation = fontCode(289, kLayout, FailureKind::Allocation);
constexpr FontStatus kFeatureLookupsAllocation = fontCode(154, kLayout, FailureKind::Allocation);
// Reported when a set already holds 65535 features, the most its 16-bit count can express, and
// "vert" would be one more.
constexpr FontStatus kVerticalFeatureCount = fontCode(337, kLayout, FailureKind::InvalidData);
constexpr FontStatus kVerticalFeatureGrowth = fontCode(344, kLayout, FailureKind::Allocation);
constexpr FontStatus kLookupListArguments = fontCode(432, kLayout, FailureKind::InvalidArgument);
constexpr FontStatus kLookupListAllocation = fontCode(439, kLayout, FailureKind::Allocation);
constexpr FontStatus kLookupPairGrowth = fontCode(477, kLayout, FailureKind::Allocation);
constexpr FontStatus kLookupListArrays = fontCode(509, kLayout, FailureKind::Allocation);
constexpr FontStatus kHasLookupsArguments = fontCode(547, kLayout, FailureKind::InvalidArgument);
constexpr FontStatus kApplyArguments = fontCode(2118, kLayout, FailureKind::InvalidArgument);
constexpr FontStatus kCoverageFormat = fontCode(661, kLayout, FailureKind::UnsupportedFormat);
constexpr FontStatus kClassFormat = fontCode(712, kLayout, FailureKind::UnsupportedFormat);
// Covers both a mark glyph sets table whose format is not 1 and a set index at or beyond its
// count.
constexpr FontStatus kMarkGlyphSets = fontCode(797, kLayout, FailureKind::InvalidData);
constexpr FontStatus kFirstClassRangeAllocation = fontCode(741, kLayout, FailureKind::Allocation);
constexpr FontStatus kRulePositionsAllocation = fontCode(1034, kLayout, FailureKind::Allocation);
// Set for caret formats other than 1 and 3.
constexpr FontStatus kCaretFormat = fontCode(2240, kLayout, FailureKind::UnsupportedFormat);
constexpr FontStatus kUnsupportedLookup = fontCode(2075, kLayout, FailureKind::UnsupportedFormat);
constexpr FontStatus kEmptySequence = fontCode(890, kLayout, FailureKind::InvalidData);
constexpr FontStatus kSequenceAllocation = fontCode(910, kLayout, FailureKind::Allocation);
constexpr FontStatus kContextRuleEmpty = fontCode(1600, kLayout, FailureKind::InvalidData);
constexpr FontStatus kChainedRuleEmpty = fontCode(1677, kLayout, FailureKind::InvalidData);
constexpr FontStatus kCoverageRuleEmpty = fontCode(1803, kLayout, FailureKind::InvalidData);
// Set when a rule's record points past the matched positions: with three positions, index 3 is
// already too large.
constexpr FontStatus kNestedRecordBeyond = fontCode(1494, kLayout, FailureKind::InvalidData);
constexpr FontStatus kAnchorFormat = fontCode(1324, kLayout, FailureKind::InvalidData);

// Each value is the number times 65536, plus a shared 5120, plus the kind: 1 for allocation, 3 for
// an invalid argument, 4 for an unsupported format, 7 for invalid data. So 365 gives 23920640 +
// 5120 + 3 = 23925763.
static_assert(kFeatureSetArguments == 23925763 && kFeatureSetAllocation == 24384513);
static_assert(kFeatureArrayAllocation == 18945025 && kFeatureLookupsAllocation == 10097665);
static_assert(kVerticalFeatureCount == 22090759 && kVerticalFeatureGrowth == 22549505);
static_assert(kLookupListArguments == 28316675 && kLookupListAllocation == 28775425);
static_assert(kLookupPairGrowth == 31265793 && kLookupListArrays == 33362945 && kHasLookupsArguments == 35853315);
static_assert(kApplyArguments == 138810371 && kCoverageFormat == 43324420 && kClassFormat == 46666756);
static_assert(kMarkGlyphSets == 52237319 && kFirstClassRangeAllocation == 48567297);
static_assert(kRulePositionsAllocation == 67769345 && kCaretFormat == 146805764);
static_assert(kUnsupportedLookup == 135992324 && kEmptySequence == 58332167 && kSequenceAllocation == 59642881);
static_assert(kContextRuleEmpty == 104862727 && kChainedRuleEmpty == 109908999 && kCoverageRuleEmpty == 118166535);
static_assert(kNestedRecordBeyond == 97915911 && kAnchorFormat == 86774791);

}  // namespace lumio::fonts::layout_codes
