#pragma once

#include "render/stage3d/Stage3DErrorTarget.h"
#include "tools/voreasm/VoreAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumio::stage3dtest {

// A toplevel stand-in that keeps every raised error with its formatted message.
class RecordingErrorTarget final : public Stage3DErrorTarget {
public:
    struct Raised {
        ErrorClass errorClass;
        int32_t id;
        std::string message;
    };

    void raiseError(ErrorClass errorClass, int32_t id, std::span<const std::string> arguments) override {
        raised.push_back({errorClass, id, formatStage3DMessage(id, arguments)});
    }

    std::vector<Raised> raised;
};

// Assembles a test program; a failure to assemble fails the test.
inline std::vector<uint8_t> assembleOrFail(const char* mode, const std::string& source, uint32_t version = 1,
                                           bool ignoreLimits = false) {
    const voreasm::AssembleResult result = voreasm::assembleVore(mode, source, version, ignoreLimits);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
}

}  // namespace lumio::stage3dtest
