#include "shell/host/AuthenticationPrompt.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

std::atomic<AuthenticationPrompt*> installedPrompt{nullptr};

void wipe(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

// Whether the file may hold passwords: a regular file of this user, closed to everyone else.
bool isPrivateFile(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

LoginCredentials::~LoginCredentials() { wipe(password_); }

// The password is copied, not moved, so that the old object's bytes are there to be wiped (a moved short
// text would leave them behind in its inline buffer).
LoginCredentials::LoginCredentials(LoginCredentials&& other)
    : user_(std::move(other.user_)), password_(other.password_) {
    wipe(other.password_);
}

std::optional<LoginCredentials> HeadlessAuthenticationPrompt::credentialsFor(const AuthenticationChallenge& challenge) {
    const char* path = std::getenv("LUMIO_LOGIN_CREDENTIALS");
    if (challenge.failures > 0 || path == nullptr || *path == 0 || !isPrivateFile(path)) return std::nullopt;
    std::ifstream file(path);
    const std::string where = challenge.host + ":" + std::to_string(challenge.port);
    std::string line;
    std::optional<LoginCredentials> found;
    while (!found && std::getline(file, line)) {
        const std::string_view text(line);
        const std::size_t userStart = text.find(' ');
        const std::size_t userEnd = userStart == std::string_view::npos ? userStart : text.find(' ', userStart + 1);
        if (userEnd != std::string_view::npos && text.substr(0, userStart) == where) {
            found.emplace(text.substr(userStart + 1, userEnd - userStart - 1), text.substr(userEnd + 1));
        }
        wipe(line);
    }
    return found;
}

AuthenticationPrompt& authenticationPrompt() {
    static HeadlessAuthenticationPrompt headless;
    AuthenticationPrompt* installed = installedPrompt.load();
    return installed != nullptr ? *installed : headless;
}

void setAuthenticationPrompt(AuthenticationPrompt* prompt) { installedPrompt.store(prompt); }

}  // namespace host
