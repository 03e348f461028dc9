// The class of lumio.ui::ContextMenuItem: an item of a native menu (api/display/NativeMenuObject.h),
// made only in the main player.

#include "api_glue.h"
#include "api/display/NativeMenuObject.h"
#include "player/vm/MainPlayerClasses.h"

namespace vexcore {

ClassClosure* ContextMenuItem_createClass(DispatchTable* classTable) {
    return createMainPlayerClass<&ContextMenuItemObject::createInstance>(classTable);
}

}  // namespace vexcore
