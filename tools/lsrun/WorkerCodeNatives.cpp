// lsrun's access to the code of the running worker.

#include "lsrun_glue.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/WorkerContext.h"

namespace vexcore {

Atom Global_currentWorkerCode(MethodEnv* env, ScriptObject* /*global*/) {
    ByteArrayObject* bytes = ByteArrayClass::newByteArray(*env->toplevel());
    // A core without a worker context, or a worker without code, gives the script an empty array,
    // not null.
    if (WorkerContext* worker = env->core()->workerContext(); worker != nullptr && !worker->code().empty()) {
        bytes->array().write(worker->code().data(), static_cast<uint32_t>(worker->code().size()));
        // Writing leaves the position behind the last byte; from 0 the script reads the code from
        // its start.
        bytes->array().setPosition(0);
    }
    return bytes->toAtom();
}

}  // namespace vexcore
