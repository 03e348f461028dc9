#include "player/movie/FontStyleFallback.h"

namespace lumio {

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

}  // namespace lumio
