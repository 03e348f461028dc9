#include "player/core/StageQuality.h"

#include <iterator>

#include "base/text/CText.h"

namespace lumio {

namespace {

struct QualityRow {
    const char* name;
    uint32_t bits;
};

// Every name a quality can be set by, with its bits.
constexpr QualityRow kQualities[] = {
    {"LOW", 0x00},  {"MEDIUM", 0x01}, {"HIGH", 0x02},  {"AUTOLOW", 0x08},   {"AUTOMEDIUM", 0x09},  {"AUTOHIGH", 0x0a},
    {"BEST", 0x12}, {"8X8", 0x13},    {"16X16", 0x14}, {"8X8LINEAR", 0x33}, {"16X16LINEAR", 0x34},
};

// The names of the levels 0 to 4.
constexpr const char* kLevelNames[] = {"LOW", "MEDIUM", "HIGH", "8X8", "16X16"};

}  // namespace

std::optional<uint32_t> qualityBitsOfName(const char* name) {
    for (const QualityRow& row : kQualities) {
        if (equalsNoCase(name, row.name)) return row.bits;
    }
    return std::nullopt;
}

const char* qualityNameOfBits(uint32_t bits) {
    const uint32_t level = bits & kQualityLevelMask;
    if (level == kQualityHighLevel && (bits & kQualityBest) != 0) return "BEST";
    return level < std::size(kLevelNames) ? kLevelNames[level] : "HIGH";
}

}  // namespace lumio
