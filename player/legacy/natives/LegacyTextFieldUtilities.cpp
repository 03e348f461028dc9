#include "player/legacy/natives/LegacyTextFieldUtilities.h"

#include <cmath>

#include "display/geom/MATRIX.h"
#include "display/geom/SPOINT.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"

namespace lumio {

namespace {

constexpr double kTwipsPerPixel = 20.0;
// From this version lengths are measured in floating point.
constexpr int32_t kFirstFloatMeasureVersion = 8;

}  // namespace

void refreshStyleSheetUsers(LegacyRuntime& runtime, SObject& node, ScriptObject& styleSheet) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        refreshStyleSheetUsers(runtime, *child, styleSheet);
    }
    if (runtime.textFieldStyleSheet(node) != &styleSheet) return;
    runtime.reformatTextField(node);
    node.invalidate(bits(SObjectFlag::Dirty));
}

double scaledTextLength(int32_t contentVersion, const MATRIX* matrix, int32_t twips) {
    if (contentVersion < kFirstFloatMeasureVersion) {
        SPOINT vector{twips, 0};
        if (matrix != nullptr) {
            MATRIX fixed = *matrix;
            if (fixed.isFloat()) fixed.toFixed();
            fixed.tx = 0;
            fixed.ty = 0;
            vector = fixed.deltaTransformPoint(vector);
        }
        return pointLength(vector) / kTwipsPerPixel;
    }
    if (matrix == nullptr) return std::fabs(static_cast<double>(twips)) / kTwipsPerPixel;
    const MATRIX::FloatLinear linear = matrix->linearAsFloat();
    const double x = twips * static_cast<double>(linear.a);
    const double y = twips * static_cast<double>(linear.b);
    return std::sqrt(x * x + y * y) / kTwipsPerPixel;
}

}  // namespace lumio
