// The load natives of lumio.net::FileReference: the whole file the user chose in the open dialog, read
// as File's load reads it (api/filesystem/FileAsyncJobs.h).

#include <filesystem>
#include <optional>

#include "api_glue.h"
#include "api/filesystem/FileAsyncJobs.h"
#include "api/net/ChosenFiles.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

// The load, for content of any sandbox. A handle the dialog never gave queues nothing (0).
double FileReference_static__loadChosen(MethodEnv* env, ClassClosure* /*cls*/, double handle, Atom done) {
    const std::optional<std::filesystem::path> path = lumio::chosenFile(handle);
    if (!path) return 0;
    return queueChosenFileLoad(env, done, path->string());
}

// A load that has not started never runs.
void FileReference_static__cancelLoad(MethodEnv* env, ClassClosure* cls, double ticket) {
    File_static__cancelAsync(env, cls, ticket);
}

}  // namespace vexcore
