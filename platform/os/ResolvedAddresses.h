#pragma once

#include <netdb.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// A resolver result list, owned: freed when replaced or destroyed.
class ResolvedAddresses {
public:
    // The first result, or null when empty.
    [[nodiscard]] const addrinfo* first() const { return list_.get(); }
    [[nodiscard]] bool empty() const { return list_ == nullptr; }
    // Frees the list held (nothing when empty) and takes the given one.
    void reset(addrinfo* list = nullptr) { list_.reset(list); }

private:
    struct Free {
        void operator()(addrinfo* list) const { freeaddrinfo(list); }
    };
    std::unique_ptr<addrinfo, Free> list_;
};

// Resolves a host and port for a TCP (stream) or UDP connection with the given resolver flags; the port goes
// to the resolver as decimal text. A host in brackets is an IPv6 literal resolved without them. Answers 0, or
// the resolver's error code (EAI_FAIL for an opening bracket without its closing one); the results replace
// whatever `result` held (it is empty on failure).
[[nodiscard]] int resolveHostPort(std::string_view host, int32_t port, int flags, ResolvedAddresses& result,
                                  bool stream);

}  // namespace platform
