// VORE validation, usage collection and linkage on arbitrary bytes. The input is a byte of
// options (profile level, internal mode), a 16-bit length, then a vertex program of that length and
// a fragment program of the rest; each program is copied to a buffer of its exact size so that a
// read past its end is caught under the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/VoreValidator.h"

namespace {

// Validates one program; its usage is collected whether or not it passed.
bool voreFuzzProgram(const std::vector<uint8_t>& bytes, uint32_t level, bool internal, const char* name, lumio::VoreUsage& usage) {
    lumio::VoreErrorSink sink;
    const bool valid = lumio::validateVoreProgram(bytes.data(), bytes.size(), internal, level, sink, nullptr, name);
    lumio::collectVoreUsage(bytes.data(), bytes.size(), usage);
    return valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint32_t level = data[0] % 6;
    const bool internal = (data[0] & 0x80) != 0;
    const size_t vertexLength = static_cast<size_t>(data[1] | (data[2] << 8));
    const uint8_t* rest = data + 3;
    const size_t restSize = size - 3;
    const size_t split = vertexLength < restSize ? vertexLength : restSize;
    const std::vector<uint8_t> vertex(rest, rest + split);
    const std::vector<uint8_t> fragment(rest + split, rest + restSize);

    lumio::VoreUsage vertexUsage;
    lumio::VoreUsage fragmentUsage;
    const bool vertexValid = voreFuzzProgram(vertex, level, internal, "vertex", vertexUsage);
    const bool fragmentValid = voreFuzzProgram(fragment, level, internal, "fragment", fragmentUsage);
    if (vertexValid && fragmentValid) {
        lumio::VoreErrorSink sink;
        (void)lumio::checkVoreLinkage(fragmentUsage, vertexUsage, sink, nullptr);
    }
    (void)lumio::highestFreeAttribute(vertexUsage);
    return 0;
}
