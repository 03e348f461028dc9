#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class SocketAddress;
}

namespace lumio {

// An IPv4 or IPv6 address literal in the one canonical text form the sandbox rules compare, with the
// few range tests they ask. The bytes are in network order; an IPv4 address fills the first four.
class IPAddress {
public:
    enum class Family : int32_t { kIPv4 = 1, kIPv6 = 2, kNone = 3 };

    IPAddress() = default;

    // An IPv6 literal (with brackets when bracketMode is on, without them when it is off), else a
    // dotted IPv4 literal. Anything else resets the address and answers false.
    [[nodiscard]] bool parse(std::string_view text, bool bracketMode);
    // The address of a valid IPv4 or IPv6 socket address; false for anything else.
    [[nodiscard]] bool fromSocketAddress(const platform::SocketAddress& address);
    void reset() { *this = IPAddress(); }

    // Dotted decimal for IPv4; for IPv6 "[...]" with "::", "::1", "::ffff:a.b.c.d", "::a.b.c.d" for the
    // special forms and otherwise all eight groups in lower-case hex without gap compression; "" for none.
    [[nodiscard]] std::string toString() const;

    [[nodiscard]] Family family() const { return family_; }
    [[nodiscard]] const std::array<uint8_t, 16>& bytes() const { return bytes_; }
    [[nodiscard]] bool isLoopback() const;
    [[nodiscard]] bool isUnspecified() const;
    [[nodiscard]] bool isLinkLocal() const;
    [[nodiscard]] bool isPrivateOrLinkLocal() const;
    [[nodiscard]] bool isIPv4Compatible() const;
    [[nodiscard]] bool isIPv4Mapped() const;

private:
    [[nodiscard]] bool parseIPv4(std::string_view text);
    [[nodiscard]] bool parseIPv6(std::string_view text, bool bracketMode);

    std::array<uint8_t, 16> bytes_{};
    Family family_ = Family::kNone;
};

}  // namespace lumio
