/*
 * Checks where a login comes from when a server asks for one. The headless prompt looks it up in a
 * text file named by an environment variable, matching host and port, and the fixture writes that
 * file and points the variable at it. The last test covers the process-wide prompt, which can be
 * replaced and put back.
 */
#include "shell/host/AuthenticationPrompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace host {
namespace {

class HeadlessAuthenticationPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("login_prompt_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "logins.txt";
        // The user name ends at the first blank and the rest is the password, so the second line
        // gives "user" and "pass word " with its trailing blank. The third line names the same
        // server again to show that the earlier one wins.
        std::ofstream(file_) << "other:80 someone else\n127.0.0.1:8080 user pass word \n127.0.0.1:8080 second x\n";
        // Owner-only access is set explicitly because the process's umask could leave the new file
        // readable by others, and then no login would come from it.
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // The old value is copied before setenv replaces it, since the pointer from getenv may not
        // outlive that call. An empty optional means the variable was not set, so TearDown removes
        // it.
        if (const char* before = std::getenv("LUMIO_LOGIN_CREDENTIALS")) before_ = before;
        ::setenv("LUMIO_LOGIN_CREDENTIALS", file_.c_str(), 1);
    }
    void TearDown() override {
        if (before_) {
            ::setenv("LUMIO_LOGIN_CREDENTIALS", before_->c_str(), 1);
        } else {
            ::unsetenv("LUMIO_LOGIN_CREDENTIALS");
        }
        std::filesystem::remove_all(folder_);
    }
    static AuthenticationChallenge challenge(const char* host, int32_t port, int32_t failures = 0) {
        AuthenticationChallenge asked;
        asked.host = host;
        asked.port = port;
        asked.realm = "fixtures";
        asked.failures = failures;
        return asked;
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::optional<std::string> before_;
};

// The first line naming the server gives the login, the password the rest of its line; a challenge
// that failed before, a server the file does not name, no file and no setting give none.
TEST_F(HeadlessAuthenticationPromptTest, TheSettingsFileAnswersAFirstChallenge) {
    HeadlessAuthenticationPrompt prompt;
    std::optional<LoginCredentials> login = prompt.credentialsFor(challenge("127.0.0.1", 8080));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->user(), "user");
    EXPECT_EQ(login->password(), "pass word ");
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080, 1)));
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8081)));
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.2", 8080)));
    ::setenv("LUMIO_LOGIN_CREDENTIALS", (folder_ / "none.txt").c_str(), 1);
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080)));
    ::unsetenv("LUMIO_LOGIN_CREDENTIALS");
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080)));
}

// A file others may read or write is not trusted with passwords, nor is a folder.
TEST_F(HeadlessAuthenticationPromptTest, AFileOthersMayReadIsNotUsed) {
    HeadlessAuthenticationPrompt prompt;
    using std::filesystem::perms;
    // The permissions are replaced on each pass, not added up, so one extra bit is tested at a
    // time: 0640, 0604, then 0602.
    for (const perms extra : {perms::group_read, perms::others_read, perms::others_write}) {
        std::filesystem::permissions(file_, perms::owner_read | perms::owner_write | extra);
        EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080)));
    }
    ::setenv("LUMIO_LOGIN_CREDENTIALS", folder_.c_str(), 1);
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080)));
}

// Without a prompt installed the headless host's answers; an installed one answers until it leaves.
TEST(AuthenticationPromptTest, AnInstalledPromptAnswersInstead) {
    struct Always final : AuthenticationPrompt {
        std::optional<LoginCredentials> credentialsFor(const AuthenticationChallenge&) override {
            return LoginCredentials("a", "b");
        }
    } always;
    ::unsetenv("LUMIO_LOGIN_CREDENTIALS");
    AuthenticationChallenge asked;
    EXPECT_FALSE(authenticationPrompt().credentialsFor(asked));
    setAuthenticationPrompt(&always);
    EXPECT_TRUE(authenticationPrompt().credentialsFor(asked));
    // Null brings the headless prompt back. It must be set before the local object goes out of
    // scope, or the installed pointer would dangle.
    setAuthenticationPrompt(nullptr);
    EXPECT_FALSE(authenticationPrompt().credentialsFor(asked));
}

}  // namespace
}  // namespace host
