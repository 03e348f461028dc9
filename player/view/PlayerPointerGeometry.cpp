#include "player/view/PlayerPointerGeometry.h"

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/view/NodePointerFlags.h"
#include "player/view/PointerAffine.h"
#include "player/view/ScriptNodeHitHost.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "render/window/DisplayList.h"

namespace lumio {

SObject* PlayerPointerGeometry::hitTest(int32_t x, int32_t y) {
    PointerTargetSearch::Stage stage;
    stage.root = &root_;
    stage.base.matrix = window_.stageMatrix();
    stage.renderScale = window_.antialiasScale();
    // View pixels: the stage matrix reaches supersampled pixels.
    stage.pointTwips = 20;
    stage.targetBounds = window_.mainTarget().bounds();
    stage.contentVersion = player_.contentVersion();
    // Scripts change the tree and its pointer flags between any two questions (a listener of the last
    // event may have run): every question walks the tree again.
    search_.invalidate();
    return ScriptNodeHitHost::pointerTarget(search_.find(stage, SPOINT{x, y}, 0));
}

MATRIX PlayerPointerGeometry::deviceMatrix() {
    // The stage matrix reaches supersampled pixels; the pointer lives in the view's own pixels.
    const PointerAffine supersampled = PointerAffine::of(window_.stageMatrix());
    const double factor = window_.antialiasScale() > 0 ? window_.antialiasScale() : 1;
    MATRIX device;
    device.form = MATRIX::kFloatForm;
    device.setValues(0, 0, supersampled.a / factor, supersampled.b / factor, supersampled.c / factor,
                     supersampled.d / factor);
    device.tx = saturatingRound(supersampled.tx / factor);
    device.ty = saturatingRound(supersampled.ty / factor);
    return device;
}

bool PlayerPointerGeometry::trackAsMenu(SObject& node) {
    return nodePointerFlag(&player_, node, LegacyBoolean::TrackAsMenu);
}

classic::FieldTextInput* PlayerPointerGeometry::fieldTextInput() { return view_.client().fieldTextInput(); }

bool PlayerPointerGeometry::isOnDisplayList(SObject& node) {
    for (const SObject* at = &node; at != nullptr; at = at->parent()) {
        if (at == &root_) return true;
    }
    return false;
}

}  // namespace lumio
