#pragma once

#include <cstdint>

namespace vexcore {

struct CompatibilityFlags;

// The host's security and compatibility context of a body of script code. The core reaches it from
// the running frames to answer which compatibility record and API version are in force; the host
// derives from it with everything else it keeps per context.
class CodeContext {
public:
    explicit CodeContext(const CompatibilityFlags* compatibilityFlags) : compatibilityFlags_(compatibilityFlags) {}
    virtual ~CodeContext() = default;
    CodeContext(const CodeContext&) = delete;
    CodeContext& operator=(const CodeContext&) = delete;

    [[nodiscard]] const CompatibilityFlags* compatibilityFlags() const { return compatibilityFlags_; }
    // The API version index the context's code is compiled against.
    [[nodiscard]] virtual int32_t apiVersion() const = 0;

private:
    const CompatibilityFlags* compatibilityFlags_;
};

}  // namespace vexcore
