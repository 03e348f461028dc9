#include "platform/host/AuthenticationPrompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace host {
namespace {

class HeadlessAuthenticationPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("login_prompt_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "logins.txt";
        std::ofstream(file_) << "http://other:80 someone else\nhttp://127.0.0.1:8080 user pass word \n"
                                "http://127.0.0.1:8080 second x\nhttps://bank.example:443 owner secret\n"
                                "127.0.0.1:9000 bare scheme-less\nhttp://crlf.example:80 windows line\r\n"
                                "http://long.example:80 " << std::string(5000, 'x') << "\n"
                                "http://long.example:80 short enough\nhttp://last.example:80 no line end";
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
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
    static AuthenticationChallenge challenge(const char* host, int32_t port, int32_t failures = 0,
                                             bool secure = false) {
        AuthenticationChallenge asked;
        asked.host = host;
        asked.port = port;
        asked.secure = secure;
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

// A line answers its own scheme, host and port only: a login kept for https is withheld from the same
// host and port over plain http, and one for http from https; a line without a scheme answers nothing.
// A CRLF line end is one line end; a line too long to read is skipped, and the last line needs no end.
TEST_F(HeadlessAuthenticationPromptTest, ALineAnswersItsOwnSchemeHostAndPort) {
    struct Row {
        const char* host;
        int32_t port;
        bool secure;
        const char* login;  // "USER PASSWORD", or "" for none
    };
    const Row rows[] = {
        {"bank.example", 443, true, "owner secret"},
        {"bank.example", 443, false, ""},
        {"bank.example", 80, false, ""},
        {"bank.example", 8443, true, ""},
        {"127.0.0.1", 8080, true, ""},
        {"127.0.0.1", 9000, false, ""},
        {"crlf.example", 80, false, "windows line"},
        {"long.example", 80, false, "short enough"},
        {"last.example", 80, false, "no line end"},
    };
    HeadlessAuthenticationPrompt prompt;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.host) + ":" + std::to_string(row.port) + (row.secure ? " secure" : ""));
        std::optional<LoginCredentials> login = prompt.credentialsFor(challenge(row.host, row.port, 0, row.secure));
        EXPECT_EQ(login ? login->user() + " " + login->password() : std::string(), row.login);
    }
}

// A file others may read or write is not trusted with passwords, nor is a folder.
TEST_F(HeadlessAuthenticationPromptTest, AFileOthersMayReadIsNotUsed) {
    HeadlessAuthenticationPrompt prompt;
    using std::filesystem::perms;
    for (const perms extra : {perms::group_read, perms::others_read, perms::others_write}) {
        std::filesystem::permissions(file_, perms::owner_read | perms::owner_write | extra);
        EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080)));
    }
    ::setenv("LUMIO_LOGIN_CREDENTIALS", folder_.c_str(), 1);
    EXPECT_FALSE(prompt.credentialsFor(challenge("127.0.0.1", 8080)));
}

// Without a prompt installed the headless host's answers; an installed one answers until it leaves.
// A prompt taken before another is installed stays alive for its question.
TEST(AuthenticationPromptTest, AnInstalledPromptAnswersInstead) {
    struct Always final : AuthenticationPrompt {
        std::optional<LoginCredentials> credentialsFor(const AuthenticationChallenge&) override {
            return LoginCredentials("a", "b");
        }
    };
    ::unsetenv("LUMIO_LOGIN_CREDENTIALS");
    AuthenticationChallenge asked;
    EXPECT_FALSE(authenticationPrompt()->credentialsFor(asked));
    auto always = std::make_shared<Always>();
    std::weak_ptr<Always> watch = always;
    setAuthenticationPrompt(std::move(always));
    std::shared_ptr<AuthenticationPrompt> taken = authenticationPrompt();
    setAuthenticationPrompt(nullptr);
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(taken->credentialsFor(asked));
    EXPECT_FALSE(authenticationPrompt()->credentialsFor(asked));
    taken.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace host
