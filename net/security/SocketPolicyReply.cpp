/*
 * Gathers a policy reply chunk by chunk and settles on one outcome, which then stays fixed.
 */
#include "net/security/SocketPolicyReply.h"

#include "net/security/PolicyFile.h"
#include "vm/core/VmCore.h"

namespace lumio {

SocketPolicyReply::Outcome SocketPolicyReply::append(std::string_view chunk) {
    if (outcome_ != Outcome::kMore) return outcome_;
    // The rounded-up capacity is counted, not the text length: after a 1-byte chunk it is 1000, so
    // a next chunk of 19,480 bytes passes and one of 19,481 is too big.
    if (chunk.size() + capacity_ >= kTooBigBytes) return outcome_ = Outcome::kTooBig;
    const std::size_t end = chunk.find('\0');
    text_.append(chunk.substr(0, end));
    while (capacity_ < text_.size()) capacity_ += kGrowthStep;
    if (end != std::string_view::npos) return outcome_ = Outcome::kComplete;
    if (!firstChunkSeen_) {
        firstChunkSeen_ = true;
        vexcore::String* text = core_.newStringUTF8(text_.data(), static_cast<int32_t>(text_.size()));
        if (!PolicyFile::checkRootElement(core_, text)) return outcome_ = Outcome::kNotPolicy;
    }
    return outcome_;
}

SocketPolicyReply::Outcome SocketPolicyReply::closed() {
    if (outcome_ == Outcome::kMore) outcome_ = text_.empty() ? Outcome::kNothing : Outcome::kComplete;
    return outcome_;
}

}  // namespace lumio
