#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// A server's request for a login (an HTTP 401 answer offering Basic authentication).
struct AuthenticationChallenge {
    std::string host;
    int32_t port = 0;
    bool secure = false;
    std::string realm;
    // How many logins this load already sent for the challenge and the server refused.
    int32_t failures = 0;
};

// A user name and password. The password is wiped from memory when the object goes; nothing prints it.
class LoginCredentials {
public:
    // Copies both texts (the caller wipes its own copy of the password).
    LoginCredentials(std::string_view user, std::string_view password) : user_(user), password_(password) {}
    ~LoginCredentials();
    LoginCredentials(LoginCredentials&& other);
    LoginCredentials& operator=(LoginCredentials&&) = delete;
    LoginCredentials(const LoginCredentials&) = delete;
    LoginCredentials& operator=(const LoginCredentials&) = delete;

    [[nodiscard]] const std::string& user() const { return user_; }
    [[nodiscard]] const std::string& password() const { return password_; }

private:
    std::string user_;
    std::string password_;
};

// What the host answers when a server asks a load for a login: credentials, or nothing (the user
// cancelled, or the host has none). Asked on the load's own thread, which waits for the answer; it may
// be asked from several loads at once.
class AuthenticationPrompt {
public:
    virtual ~AuthenticationPrompt() = default;
    [[nodiscard]] virtual std::optional<LoginCredentials> credentialsFor(const AuthenticationChallenge& challenge) = 0;
};

// The headless host's answer: none, unless the environment's LUMIO_LOGIN_CREDENTIALS names a file of
// logins, one a line: "SCHEME://HOST:PORT USER PASSWORD" with SCHEME http or https (the password is the
// rest of the line; one line end of "\r\n" counts as "\n"). A line answers challenges of its own scheme
// only, so a login kept for https is never sent in the clear. Lines longer than 4095 bytes are skipped.
// The file must be a regular file of this user that no one else may read or write, else it is not
// used. It is read at each challenge and kept no longer; a login is offered for a challenge's first
// attempt only, so a wrong one is not sent again.
class HeadlessAuthenticationPrompt final : public AuthenticationPrompt {
public:
    [[nodiscard]] std::optional<LoginCredentials> credentialsFor(const AuthenticationChallenge& challenge) override;
};

// The installed prompt, else the headless host's. The caller's share keeps it alive through its
// question even when another thread installs a different prompt meanwhile.
std::shared_ptr<AuthenticationPrompt> authenticationPrompt();
// Installs a prompt (null: back to the headless host's).
void setAuthenticationPrompt(std::shared_ptr<AuthenticationPrompt> prompt);

}  // namespace host
