#include "platform/host/DebuggerHostPrompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {
namespace {

// The headless answers: the setting's hosts in order, one per question, then nothing; the setting is
// read at each question.
TEST(HeadlessDebuggerHostPromptTest, TheSettingsHostsAnswerOneQuestionEach) {
    struct Case {
        const char* setting;  // null: unset
        std::vector<std::optional<std::string>> answers;
    };
    const Case cases[] = {
        {nullptr, {std::nullopt, std::nullopt}},
        {"", {std::nullopt}},
        {"tool.example", {"tool.example", std::nullopt, std::nullopt}},
        {"  10.0.0.2   tool.example ", {"10.0.0.2", "tool.example", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "(unset)");
        if (c.setting != nullptr) {
            ::setenv("LUMIO_DEBUGGER_HOSTS", c.setting, 1);
        } else {
            ::unsetenv("LUMIO_DEBUGGER_HOSTS");
        }
        HeadlessDebuggerHostPrompt prompt;
        for (const std::optional<std::string>& expected : c.answers) EXPECT_EQ(prompt.askForHost(), expected);
    }
    // A question counts though the setting changed since: the second host of the new list answers.
    ::setenv("LUMIO_DEBUGGER_HOSTS", "first", 1);
    HeadlessDebuggerHostPrompt prompt;
    EXPECT_EQ(prompt.askForHost(), "first");
    ::setenv("LUMIO_DEBUGGER_HOSTS", "one two", 1);
    EXPECT_EQ(prompt.askForHost(), "two");
    ::unsetenv("LUMIO_DEBUGGER_HOSTS");
}

TEST(DebuggerHostPromptTest, AnInstalledPromptAnswersInstead) {
    struct Fixed final : DebuggerHostPrompt {
        std::optional<std::string> askForHost() override { return "fixed.example"; }
    };
    ::unsetenv("LUMIO_DEBUGGER_HOSTS");
    setDebuggerHostPrompt(std::make_shared<Fixed>());
    EXPECT_EQ(debuggerHostPrompt()->askForHost(), "fixed.example");
    setDebuggerHostPrompt(nullptr);
    EXPECT_EQ(debuggerHostPrompt()->askForHost(), std::nullopt);
}

}  // namespace
}  // namespace host
