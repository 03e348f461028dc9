#pragma once

// The uploads of files to http and https URLs, which FileReference's natives (api/net) and File's
// (api/filesystem) start.

#include <string>

#include "vm/core/Atom.h"

namespace lumio {
class CorePlayer;
}

namespace vexcore {

class MethodEnv;
class String;

// Starts the upload of the file at path to url; answers the upload's id for a cancel. A URL that is not
// http or https ends with "ioError" 2038, one the URL rules refuse with "securityError" 2049, both
// without a connection.
[[nodiscard]] double startUpload(MethodEnv* env, lumio::CorePlayer& player, std::string localPath, String* fileName,
                                 String* url, String* method, String* headerText, String* variables,
                                 String* dataFieldName, bool unencoded, String* contentType, Atom report);

// The player of an upload's caller; IllegalOperationError 2037 without one or without a report function.
[[nodiscard]] lumio::CorePlayer& uploadPlayer(MethodEnv* env, Atom report);

}  // namespace vexcore
