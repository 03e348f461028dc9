// The natives of Screen: the platform's screens as flat lists of edges for the script half.
#include <cmath>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Nine numbers per screen: bounds and visible bounds as edges (left, right, top, bottom), then the
// colour depth. A query rectangle becomes edges rounded to the nearest pixel.
Atom Screen_static__screenRecords(MethodEnv* env, ClassClosure* /*cls*/, bool query, double x, double y, double width,
                                  double height) {
    Toplevel& toplevel = *env->toplevel();
    ScriptObject* list = toplevel.newArray(nullptr, 0);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    const lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    if (player == nullptr) return list->toAtom();
    std::vector<lumio::ScreenRecord> screens;
    if (query) {
        const auto left = static_cast<int32_t>(std::lrint(x));
        const auto top = static_cast<int32_t>(std::lrint(y));
        screens = player->screensForRect({left, left + static_cast<int32_t>(std::lrint(width)), top,
                                          top + static_cast<int32_t>(std::lrint(height))});
    } else {
        screens = player->screens();
    }
    uint32_t index = 0;
    for (const lumio::ScreenRecord& screen : screens) {
        for (const int32_t edge : screen.bounds) list->setUintProperty(index++, VmCore::intToAtom(edge));
        for (const int32_t edge : screen.visibleBounds) list->setUintProperty(index++, VmCore::intToAtom(edge));
        list->setUintProperty(index++, VmCore::intToAtom(screen.colorDepth));
    }
    return list->toAtom();
}

}  // namespace vexcore
