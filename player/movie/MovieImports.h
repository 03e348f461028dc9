#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

class ScriptPlayer;

// A movie's side of importing characters: the import tag it waits on (its code, the body's position and
// the data length when it was met), the number of the library it waits for, and the movies it imported
// characters from, which its lookups by export name search after its own names.
struct MovieImports {
    static constexpr int32_t kNoLibrary = -1;

    int32_t pendingLibrary = kNoLibrary;
    uint16_t tagCode = 0;
    int32_t tagStart = 0;
    int32_t tagLimit = 0;
    std::vector<const ScriptPlayer*> importedFrom;
};

}  // namespace lumio
