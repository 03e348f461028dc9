#pragma once

#include <cstdint>

namespace vexcore {

// The settings of the XML class that the parser, the copy and the serializer read at the time of the
// call. (The XML class's static properties own one of these per core once the class exists.)
struct XMLSettings {
    bool ignoreComments = true;
    bool ignoreProcessingInstructions = true;
    bool ignoreWhitespace = true;
    bool prettyPrinting = true;
    int32_t prettyIndent = 2;

    // Indentation and line feeds are written only with pretty printing on and an indent of zero or more.
    [[nodiscard]] bool pretty() const { return prettyPrinting && prettyIndent >= 0; }
};

}  // namespace vexcore
