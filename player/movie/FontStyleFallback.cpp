#include "player/movie/FontStyleFallback.h"

namespace lumio {

namespace {

// The other styles a lookup that may substitute tries, one an attempt.
constexpr int32_t kFontFallbackAttempts = 3;

}  // namespace

int32_t fontStyleFallback(int32_t style, int32_t attempt) {
    // The order for each requested style; any other value tries bold, italic, bold italic.
    static constexpr int32_t kOrder[5][3] = {
        {1, 2, 3},  // plain
        {0, 3, 2},  // bold
        {0, 3, 1},  // italic
        {0, 1, 2},  // bold italic
        {1, 2, 3},  // any other value
    };
    if (attempt < 0 || attempt > 2) return style;
    const int32_t row = style >= 0 && style <= 3 ? style : 4;
    return kOrder[row][attempt];
}

CharacterRecord* findWithStyleFallback(int32_t style, bool maySubstitute, const void* exactLookup,
                                       CharacterRecord* (*callLookup)(const void* exactLookup, int32_t style)) {
    if (CharacterRecord* font = callLookup(exactLookup, style)) return font;
    if (!maySubstitute) return nullptr;
    for (int32_t attempt = 0; attempt < kFontFallbackAttempts; ++attempt) {
        if (CharacterRecord* font = callLookup(exactLookup, fontStyleFallback(style, attempt))) return font;
    }
    return nullptr;
}

}  // namespace lumio
