#pragma once

#include <cstdint>

namespace vexcore {

// How a compression library call ended. Codecs report it after the library's frames are gone;
// the caller turns it into a script error.
enum class CodecStatus : uint8_t {
    kOk,
    kOutOfMemory,  // the output or the library's working memory could not be had
    kFailed,       // the data is invalid or truncated, or the library refused the work
};

}  // namespace vexcore
