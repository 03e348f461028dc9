#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumio {

// The header of a legacy function definition as movies store it: the DefineFunction or
// DefineFunction2 action record (action code, 16-bit record length, then the fields below, all
// little-endian), followed by the function's body.
//   DefineFunction:  name\0, parameter count (16), parameter names\0..., body size (16)
//   DefineFunction2: name\0, parameter count (16), register count (8), flags (16),
//                    (register (8), name\0) per parameter, body size (16)
struct LegacyFunctionHeader {
    static constexpr uint8_t kDefineFunction = 0x9b;
    static constexpr uint8_t kDefineFunction2 = 0x8e;

    // The DefineFunction2 flags.
    static constexpr uint16_t kPreloadThis = 0x0001;
    static constexpr uint16_t kSuppressThis = 0x0002;
    static constexpr uint16_t kPreloadArguments = 0x0004;
    static constexpr uint16_t kSuppressArguments = 0x0008;
    static constexpr uint16_t kPreloadSuper = 0x0010;
    static constexpr uint16_t kSuppressSuper = 0x0020;
    static constexpr uint16_t kPreloadRoot = 0x0040;
    static constexpr uint16_t kPreloadParent = 0x0080;
    static constexpr uint16_t kPreloadGlobal = 0x0100;

    struct Parameter {
        // The register the argument goes to; 0: a variable of the function's activation object.
        uint8_t registerNumber = 0;
        // Points into the movie data, terminated there.
        const char* name = nullptr;
    };

    bool isFunction2 = false;
    uint8_t registerCount = 0;
    uint16_t flags = 0;
    std::vector<Parameter> parameters;
    // The body: the bytes after the record, at most its stored size and at most what remains.
    const uint8_t* body = nullptr;
    uint32_t bodyLength = 0;
};

// Why a header could not be read, and where (the offset from the action code).
struct LegacyFunctionHeaderError {
    const char* reason;
    std::size_t offset;
};

// Reads the header from the action record at code, with available bytes from there to the end of the
// movie data. Every field must lie inside both the record and the available bytes.
[[nodiscard]] std::optional<LegacyFunctionHeader> readLegacyFunctionHeader(const uint8_t* code, std::size_t available,
                                                                          LegacyFunctionHeaderError* error = nullptr);

}  // namespace lumio
