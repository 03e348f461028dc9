#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumio {

// The settings the player's own network requests go out with: header fields added to each request,
// the user agent they name, and the certificate authorities their TLS connections trust. A setting is
// named by its id, a header field by its name.
class NetSettings {
public:
    static constexpr int32_t kTrustAnchorsFile = 27;  // a PEM file; empty: the system's roots
    static constexpr int32_t kUserAgent = 42;         // empty: the player's own agent
    static constexpr int32_t kHeaderFields = 46;      // header lines, each set by its name; empty: none

    // Puts value in place of the setting the id names and leaves the setting's former text in value;
    // an unknown id changes nothing.
    void setById(int32_t id, std::string& value);
    // Sets the header field of the name (compared ASCII case-insensitively) to value; an empty value
    // removes it.
    void setByName(std::string_view name, std::string_view value);

    // The header fields, one "Name: value" line each, in the order they were first set.
    [[nodiscard]] std::string headerFields() const;
    [[nodiscard]] const std::string& userAgent() const { return userAgent_; }
    [[nodiscard]] const std::string& trustAnchorsFile() const { return trustAnchorsFile_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
    std::string userAgent_;
    std::string trustAnchorsFile_;
};

// The player's network interface: its settings, shared with whoever reads them, and its current trust
// anchors, which a settings sync puts in them.
class INet {
public:
    virtual ~INet() = default;
    [[nodiscard]] virtual std::shared_ptr<NetSettings> settings() = 0;
    [[nodiscard]] virtual std::string currentValue() const = 0;
};

// The player's network interface: its current trust anchors are those LUMIO_TLS_TRUST_ANCHORS names at
// the time of asking, as for every other network load of the player.
class PlayerNet final : public INet {
public:
    [[nodiscard]] std::shared_ptr<NetSettings> settings() override { return settings_; }
    [[nodiscard]] std::string currentValue() const override;

private:
    std::shared_ptr<NetSettings> settings_ = std::make_shared<NetSettings>();
};

}  // namespace lumio
