#pragma once

#include "text/fonts/FontFace.h"

namespace lumio::fonts {

// Fills the face's two baseline rows (horizontal, vertical) from its BASE table, or from its
// ascender and descender without one. Needs the line metrics and units per em already read.
void computeBaselines(FontFace& face, FontStatus* status);

}  // namespace lumio::fonts
