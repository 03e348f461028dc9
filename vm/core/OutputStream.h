#pragma once

#include <cstddef>

namespace vexcore {

// Where VM text goes: the console, a log, a text builder's buffer. A stream that lives on the
// collected heap derives from GCObject as well.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Writes zero-terminated UTF-8 text.
    virtual void write(const char* text) = 0;
    // Writes count bytes.
    virtual void writeBytes(const char* bytes, std::size_t count) = 0;
};

}  // namespace vexcore
