#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexcore {

class Sampler;

// The engine work the host shows in stack samples as pseudo frames.
enum class HostFrame : uint8_t {
    kMovie,
    kUpdateScreen,
    kRender,
    kPreRender,
    kLegacyScript,
    kBlockDecode,
    kParseQueryString,
    kMouseEvent,
    kEnterFrame,
    kJarwell,
    kIo,
    kFocusEvent,
    kKeyboardEvent,
    kTextEvent,
    kOpenEvent,
    kProgressEvent,
    kStageEvent,
    kFullScreenEvent,
    kFullScreenInteractiveAcceptedEvent,
    kEnterFrameEvent,
    kActivateEvent,
    kAllComplete,
    kBuiltins,
    kApiGlobalBlock,
    kExecuteQueued,
    kConnectEvent,
};
inline constexpr std::size_t kHostFrameCount = static_cast<std::size_t>(HostFrame::kConnectEvent) + 1;

// The pseudo-frame name of a host frame ("[render]").
[[nodiscard]] const char* hostFrameName(HostFrame frame);

// The host's pseudo-frame names registered with a sampler, and the index the sampler gave each (what a
// PseudoFrame takes); -1 for every name when the sampler was disabled.
class HostFrameNames {
public:
    explicit HostFrameNames(Sampler& sampler);

    [[nodiscard]] int32_t operator[](HostFrame frame) const { return indexes_[static_cast<std::size_t>(frame)]; }

private:
    std::array<int32_t, kHostFrameCount> indexes_{};
};

}  // namespace vexcore
