// The upload native of lumio.filesystem::File: the File's own file goes to a URL as FileReference's
// chosen files do (api/net/FileUploads.h).

#include "api_glue.h"
#include "api/net/FileUploads.h"
#include "player/vm/NativeBinding.h"
#include "services/filesystem/FileOperations.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The upload of a File's own file (application content only).
double File_static__upload(MethodEnv* env, ClassClosure* /*cls*/, String* path, String* fileName, String* url,
                           String* method, String* headerText, String* variables, String* dataFieldName,
                           bool unencoded, String* contentType, Atom report) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return startUpload(env, uploadPlayer(env, report), lumio::filePathText(path), fileName, url, method, headerText,
                       variables, dataFieldName, unencoded, contentType, report);
}

}  // namespace vexcore
