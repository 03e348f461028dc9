#include "shell/host/AuthenticationPrompt.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/SecretText.h"

namespace host {

namespace {

std::atomic<AuthenticationPrompt*> installedPrompt{nullptr};

// Lines of the logins file longer than this are read in more than one step of the line's growth.
constexpr std::size_t kLoginLineBytes = 1024;

// Whether the file may hold passwords: a regular file of this user, closed to everyone else.
bool isPrivateFile(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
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
    if (challenge.failures > 0 || path == nullptr || *path == 0 || !isPrivateFile(path)) return std::nullopt;
    // The file is read through a buffer of ours, wiped once the file is closed; each line is wiped once
    // looked at.
    std::array<char, 4096> buffer{};
    std::ifstream file;
    file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    file.open(path);
    const std::string where = challenge.host + ":" + std::to_string(challenge.port);
    std::string line;
    line.reserve(kLoginLineBytes);
    std::optional<LoginCredentials> found;
    while (!found && std::getline(file, line)) {
        const std::string_view text(line);
        const std::size_t userStart = text.find(' ');
        const std::size_t userEnd = userStart == std::string_view::npos ? userStart : text.find(' ', userStart + 1);
        if (userEnd != std::string_view::npos && text.substr(0, userStart) == where) {
            found.emplace(text.substr(userStart + 1, userEnd - userStart - 1), text.substr(userEnd + 1));
        }
        platform::wipeSecretText(line);
    }
    file.close();
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return found;
}

AuthenticationPrompt& authenticationPrompt() {
    static HeadlessAuthenticationPrompt headless;
    AuthenticationPrompt* installed = installedPrompt.load();
    return installed != nullptr ? *installed : headless;
}

void setAuthenticationPrompt(AuthenticationPrompt* prompt) { installedPrompt.store(prompt); }

}  // namespace host
