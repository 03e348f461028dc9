// Fuzz entry for HTTP responses as they come off a socket: the first byte sets how many bytes each read
// hands over (1 to 256, so every line and chunk boundary falls inside a read somewhere), the rest is the
// stream. A response read must have a status in 200..999 and a body within the reader's bound; read
// again as a head and a streamed body, it must give the same status and body, piece by piece. Its
// Set-Cookie fields go to a cookie jar, which must then send only what fits its bounds and no control
// byte (tab aside). A Basic challenge's realm is no longer than the fields it came from, and a login
// made of it is one request line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/AsciiCase.h"
#include "platform/os/CookieJar.h"
#include "platform/os/HttpBasicChallenge.h"
#include "platform/os/HttpResponseReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = static_cast<std::size_t>(data[0]) + 1;
    const uint8_t* stream = data + 1;
    const std::size_t length = size - 1;
    std::size_t at = 0;
    auto source = [&](uint8_t* buffer, int32_t room) -> int32_t {
        const std::size_t count = std::min({step, length - at, static_cast<std::size_t>(room)});
        std::memcpy(buffer, stream + at, count);
        at += count;
        return static_cast<int32_t>(count);
    };
    platform::HttpResponseReader reader(source);
    const auto response = reader.read();
    at = 0;
    platform::HttpResponseReader streamed(source);
    const auto head = streamed.readHead();
    std::string body;
    const bool bodyRead = head && streamed.readBody(*head, [&body](std::string_view bytes) {
        if (bytes.empty()) std::abort();
        body.append(bytes);
        return true;
    }, platform::HttpResponseReader::kMaxBodyBytes);
    if (response.has_value() != bodyRead) std::abort();
    if (response && (head->status != response->status || body != response->body)) std::abort();
    if (!response) return 0;
    if (response->status < 200 || response->status > 999) std::abort();
    if (response->body.size() > length || response->body.size() > platform::HttpResponseReader::kMaxBodyBytes) {
        std::abort();
    }
    (void)response->header("Content-Type");
    if (const std::optional<std::string> realm = platform::basicChallengeRealm(*response)) {
        std::size_t fieldBytes = 0;
        for (const auto& [name, value] : response->headers) fieldBytes += value.size();
        if (realm->size() > fieldBytes) std::abort();
        if (const std::optional<std::string> field = platform::basicAuthorizationField("user", *realm)) {
            const std::string_view line(*field);
            if (!line.ends_with('\n') || platform::asciiHoldsControlByte(line.substr(0, line.size() - 1))) std::abort();
        }
    }
    platform::CookieJar jar;
    constexpr int64_t kNow = 1'800'000'000;
    for (const auto& [name, value] : response->headers) {
        jar.store({"a.fuzz.example", "/x/y", true}, value, kNow);
        (void)platform::parseCookieDate(value);
    }
    for (const platform::CookieTarget& target : {platform::CookieTarget{"a.fuzz.example", "/x/y", true},
                                                 platform::CookieTarget{"b.fuzz.example", "/", false}}) {
        const std::string sent = jar.cookieHeader(target, kNow);
        if (sent.size() > platform::CookieJar::kMaxPerDomain * 2 * (platform::CookieJar::kMaxFieldBytes + 2)) std::abort();
        if (std::any_of(sent.begin(), sent.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return (byte < 0x20 && byte != '\t') || byte == 0x7F;
            })) {
            std::abort();
        }
    }
    return 0;
}
