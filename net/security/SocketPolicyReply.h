#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexcore {
class VmCore;
}  // namespace vexcore

namespace lumio {

// The answer of a policy socket as its chunks arrive: the text up to the NUL that ends it. The buffer
// grows in steps of 1000 bytes and a reply that would take it to 20,481 bytes is too big; the first
// chunk must start the policy document once its first element is complete.
class SocketPolicyReply {
public:
    static constexpr std::size_t kTooBigBytes = 20481;
    static constexpr std::size_t kGrowthStep = 1000;

    enum class Outcome {
        kMore,      // no NUL yet
        kComplete,  // text() is the reply
        kTooBig,
        kNotPolicy,  // the first element is not the policy root
        kNothing,    // the connection closed before anything arrived
    };

    explicit SocketPolicyReply(vexcore::VmCore& core) : core_(core) {}

    // One received chunk; once an outcome other than kMore was given, later chunks are ignored.
    Outcome append(std::string_view chunk);
    // The connection closed: what arrived so far completes the reply.
    Outcome closed();
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    vexcore::VmCore& core_;
    std::string text_;
    std::size_t capacity_ = 0;
    bool firstChunkSeen_ = false;
    Outcome outcome_ = Outcome::kMore;
};

}  // namespace lumio
