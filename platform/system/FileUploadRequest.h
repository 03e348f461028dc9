#pragma once

#include <cstdint>
#include <string>

#include "platform/os/MultipartBodyBuilder.h"

namespace platform {

// The URL fields of a file-reference transfer that an upload reads.
struct FileUploadRequest {
    std::string url;
    std::string host;
    std::string path;
    // 0 when the URL names none.
    int32_t port = 0;
    std::string localPath;
    std::string fileName;
    // Empty: "POST".
    std::string method;
    // For a multipart body: parameters appended to the multipart type; for a raw upload: the body's type.
    std::string contentType;
    // Extra request header lines ("Name: value", one per line).
    std::string headerText;
    // The request's variables, decoded: a form part each between "Filename" and the file.
    FormFields variables;
    // The form field that carries the file.
    std::string dataFieldName = "Filedata";
    // The file is the whole body, without multipart framing.
    bool rawUpload = false;
};

}  // namespace platform
