/*
 * Decides which profile a context request may name and which one the context keeps, through
 * constant tables and bit tests on a mask, with no state between calls. One list of profiles is
 * expanded twice, with version ceilings for the lookups and without them for the enumeration
 * table, so both agree on names and codes.
 */
#include "api/display3D/Stage3DRequestRules.h"

namespace lumio::stage3d {

namespace {

struct Stage3DProfileRow {
    const char* name;
    int32_t code;
    uint32_t lowestCeiling;
};

constexpr Stage3DProfileRow kStage3DProfileRows[] = {
#define STAGE3D_PROFILE(name, code, lowestCeiling) {name, code, lowestCeiling},
#include "api/display3D/Stage3DProfiles.def"
};

constexpr int32_t kHighestProfile = 6;

}  // namespace

const native::EnumEntry kRenderModeNames[] = {
    {"auto", 0}, {"software", 1}, {"opengl", 2}, {"directx9", 3}, {"directx10", 6},
    {"opengles2", 4}, {"empty", 23}, {nullptr, 0},
};

const native::EnumEntry kProfileNames[] = {
#define STAGE3D_PROFILE(name, code, lowestCeiling) {name, code},
#include "api/display3D/Stage3DProfiles.def"
    {nullptr, 0},
};

bool profileAllowedUnder(int32_t profile, uint32_t lmvVersionCeiling) {
    for (const Stage3DProfileRow& row : kStage3DProfileRows) {
        if (row.code == profile) return lmvVersionCeiling >= row.lowestCeiling;
    }
    return false;
}

const char* profileName(int32_t profile) {
    for (const Stage3DProfileRow& row : kStage3DProfileRows) {
        if (row.code == profile) return row.name;
    }
    return nullptr;
}

int32_t narrowProfile(uint32_t profileMask, int32_t createdProfile) {
    if (profileMask == 0) return createdProfile;
    // Also keeps the shifts below in range: at most 2u << 6, which is 128.
    if (createdProfile < 0 || createdProfile > kHighestProfile) return -1;
    // The acceptable profiles up to the created one; the richest of them wins.
    const uint32_t acceptable = profileMask & ((2u << createdProfile) - 1u);
    // With mask 5 (profiles 0 and 2) and created profile 3, 5 & 15 leaves 5; bit 3 is clear, bit 2
    // is set, so 2 is kept.
    for (int32_t profile = createdProfile; profile >= 0; --profile) {
        if ((acceptable & (1u << profile)) != 0) return profile;
    }
    return -1;
}

}  // namespace lumio::stage3d
