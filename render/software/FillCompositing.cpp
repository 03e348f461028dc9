/*
 * Runs a fill's colours through its blend group's colour tables when the mode is 2 or above, then
 * hands them to the blend code with the fill's mode and shader.
 */
#include "render/software/FillCompositing.h"

#include "render/software/BlendModes.h"
#include "render/software/RBlendGroup.h"
#include "render/software/RColor.h"

namespace lumio {

namespace {

void applyLevelTables(const RColor& fill, RPixel* src, int32_t n) {
    if (!fill.blendGroup) return;
    int32_t cursor = 0;
    while (const RColorTable* table = fill.blendGroup->nextTable(cursor)) table->apply(src, n);
}

}  // namespace

void compositeFillColors(RColor& fill, RPixel* src, bool solidSource, RPixel* dst, int32_t n) {
    // A solid source has one valid pixel, so the tables must not touch src[1] onward.
    if (fill.mode >= 2) applyLevelTables(fill, src, solidSource ? 1 : n);
    blendRun(src, dst, n, fill.mode, solidSource, fill.blendShader);
}

void compositeFillPixel(RColor& fill, RPixel src, RPixel& dst) {
    if (fill.mode >= 2) applyLevelTables(fill, &src, 1);
    blendPixel(src, dst, fill.mode, fill.blendShader);
}

}  // namespace lumio
