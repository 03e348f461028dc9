#include "platform/host/AuthenticationPrompt.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/SecretText.h"
#include "platform/host/InstalledPrompt.h"

namespace host {

namespace {

InstalledPrompt<AuthenticationPrompt, HeadlessAuthenticationPrompt>& installedPrompt() {
    static InstalledPrompt<AuthenticationPrompt, HeadlessAuthenticationPrompt> prompt;
    return prompt;
}

// The longest line of the logins file that is read; longer ones are skipped.
constexpr std::size_t kLoginLineBytes = 4095;

// Whether the open file may hold passwords: a regular file of this user, closed to everyone else.
bool isPrivateFile(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Puts into found the login a line of the logins file gives for where ("SCHEME://HOST:PORT"), if any.
void readLoginLine(std::string_view text, std::string_view where, std::optional<LoginCredentials>& found) {
    if (text.ends_with('\r')) text.remove_suffix(1);
    const std::size_t userStart = text.find(' ');
    const std::size_t userEnd = userStart == std::string_view::npos ? userStart : text.find(' ', userStart + 1);
    if (userEnd == std::string_view::npos || text.substr(0, userStart) != where) return;
    found.emplace(text.substr(userStart + 1, userEnd - userStart - 1), text.substr(userEnd + 1));
}

// Puts into found the first login of the open logins file for where. The file's bytes pass through
// two fixed buffers of ours, wiped before they go, so that no password is left behind in freed memory.
void readLoginFile(int descriptor, std::string_view where, std::optional<LoginCredentials>& found) {
    std::array<char, 4096> chunk{};
    std::array<char, kLoginLineBytes + 1> line{};
    std::size_t lineLength = 0;
    bool lineTooLong = false;
    ssize_t got = 0;
    while (!found && (got = ::read(descriptor, chunk.data(), chunk.size())) > 0) {
        for (ssize_t at = 0; at < got && !found; ++at) {
            const char c = chunk[static_cast<std::size_t>(at)];
            if (c != '\n') {
                if (lineLength < kLoginLineBytes) {
                    line[lineLength++] = c;
                } else {
                    lineTooLong = true;
                }
                continue;
            }
            if (!lineTooLong) readLoginLine(std::string_view(line.data(), lineLength), where, found);
            lineLength = 0;
            lineTooLong = false;
        }
    }
    if (!found && got == 0 && !lineTooLong) readLoginLine(std::string_view(line.data(), lineLength), where, found);
    OPENSSL_cleanse(chunk.data(), chunk.size());
    OPENSSL_cleanse(line.data(), line.size());
}

}  // namespace

LoginCredentials::~LoginCredentials() { platform::wipeSecretText(password_); }

// The password is copied, not moved, so that the old object's bytes are there to be wiped (a moved short
// text would leave them behind in its inline buffer).
LoginCredentials::LoginCredentials(LoginCredentials&& other)
    : user_(std::move(other.user_)), password_(other.password_) {
    platform::wipeSecretText(other.password_);
}

std::optional<LoginCredentials> HeadlessAuthenticationPrompt::credentialsFor(const AuthenticationChallenge& challenge) {
    const char* path = std::getenv("LUMIO_LOGIN_CREDENTIALS");
    if (challenge.failures > 0 || path == nullptr || *path == 0) return std::nullopt;
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::optional<LoginCredentials> found;
    if (isPrivateFile(descriptor)) {
        const std::string where = std::string(challenge.secure ? "https://" : "http://") + challenge.host + ":" +
                                  std::to_string(challenge.port);
        readLoginFile(descriptor, where, found);
    }
    ::close(descriptor);
    return found;
}

std::shared_ptr<AuthenticationPrompt> authenticationPrompt() { return installedPrompt().get(); }

void setAuthenticationPrompt(std::shared_ptr<AuthenticationPrompt> prompt) { installedPrompt().set(std::move(prompt)); }

}  // namespace host
