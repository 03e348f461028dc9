/*
 * Records a failure code in the caller's cell unless one is already there.
 */
#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

FontStatus* setFontStatus(FontStatus* status, FontStatus code) {
    if (status && *status == 0) *status = code;
    return status;
}

}  // namespace lumio::fonts
