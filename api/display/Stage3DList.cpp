// The stage's list of Stage3Ds: one Stage3D per Stage3D slot of the main stage's view, made on the
// first read, kept in the view's slot (whose frame step serves it) and answered as the same Vector. A
// stage without a window of its own (a worker's) lists none.
#include <algorithm>

#include "api_glue.h"

#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "api/display/Stage3DObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/display/StageObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

Atom Stage_get_stage3Ds(MethodEnv* env, StageObject* self) {
    if (self->stage3Ds.get() == nullptr) {
        Toplevel& toplevel = *env->toplevel();
        auto& vm = static_cast<lumio::PlayerVmCore&>(*env->core());
        lumio::CorePlayer* player = vm.owner().player();
        lumio::FrameStages* stages = player != nullptr ? player->stages() : nullptr;
        lumio::Stage3DPlayerVersions versions;
        if (player != nullptr) {
            versions.contentVersion = player->contentVersion();
            // The application descriptor's namespace lowers the highest LMV version the application may use.
            if (player->namespaceApiVersion > 0) {
                versions.lmvVersionCeiling =
                    std::min(versions.lmvVersionCeiling, static_cast<uint32_t>(player->namespaceApiVersion));
            }
        }
        // A stage shown without a view still lists the one Stage3D the platform offers.
        int32_t count = stages != nullptr ? stages->stage3DSlotCount() : 1;
        if (player != nullptr && !player->stageDisplayState().platformStage()) count = 0;
        auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
        ScriptObject* list = vectors->newVectorOf(vm.apiClasses().get(lumio::ApiClass::Stage3D),
                                                  static_cast<uint32_t>(count));
        for (int32_t index = 0; index < count; ++index) {
            ScriptObject* stage3D = stages != nullptr ? stages->stage3DInSlot(index) : nullptr;
            if (stage3D == nullptr) {
                stage3D = Stage3DObject::create(toplevel, index, versions);
                if (stages != nullptr) stages->setStage3DInSlot(index, stage3D);
            }
            list->setUintProperty(static_cast<uint32_t>(index), stage3D->toAtom());
        }
        self->stage3Ds = list;
    }
    return self->stage3Ds.get()->toAtom();
}

}  // namespace vexcore
