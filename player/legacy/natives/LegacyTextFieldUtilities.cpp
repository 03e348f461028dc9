#include "player/legacy/natives/LegacyTextFieldUtilities.h"

#include <cmath>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/Twips.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"

namespace lumio {

namespace {

// From this version lengths are measured in floating point.
constexpr int32_t kFirstFloatMeasureVersion = 8;

}  // namespace

void refreshStyleSheetUsers(LegacyRuntime& runtime, SObject& node, ScriptObject& styleSheet) {
    // Each open node with the child of it to visit next, on a stack of its own however deep the tree;
    // a child's next sibling is read before its subtree is formatted, which may take the child away.
    struct Open {
        SObject* node;
        SObject* next;
    };
    std::vector<Open> open{{&node, node.firstChild()}};
    while (!open.empty()) {
        if (SObject* child = open.back().next) {
            open.back().next = child->nextSibling();
            open.push_back({child, child->firstChild()});
            continue;
        }
        SObject& done = *open.back().node;
        open.pop_back();
        if (runtime.textFieldStyleSheet(done) != &styleSheet) continue;
        runtime.reformatTextField(done);
        done.invalidate(bits(SObjectFlag::Dirty));
    }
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
