#pragma once

#include <cstdint>

#include "text/classic/CsmTables.h"
#include "text/classic/TextRenderSettings.h"

namespace lumio::classic {

// What one loaded movie keeps for its anti-aliased text: the switch scripts set (1 every field
// advanced, 0 none, 999 each field decides), the quality level (stored and reported only) and the
// CSM tables its scripts set.
struct MovieTextRendering {
    static constexpr int32_t kInitialLevel = 4;

    int32_t antiAliasSwitch = kTextSettingDefault;
    int32_t level = kInitialLevel;
    CSMTableList tables;

    // Levels 3, 4 and 7 are taken when they change the level; true when it changed.
    bool setLevel(int32_t value) {
        if (value == level || (value != 3 && value != 4 && value != 7)) return false;
        level = value;
        return true;
    }
};

}  // namespace lumio::classic
