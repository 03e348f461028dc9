#pragma once

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace lumio::testing {

// A fresh temporary tree for one test, with HOME, XDG_DATA_HOME and TMPDIR pointed into it ("home",
// "data" and "tmp") until it is destroyed, when the variables get their old values back and the tree
// goes.
class TemporaryFileSandbox {
public:
    TemporaryFileSandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumio-files.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (const char* old = ::getenv(kVariables[i])) saved_[i] = old;
            const std::filesystem::path folder = root_ / kFolders[i];
            std::filesystem::create_directory(folder);
            ::setenv(kVariables[i], folder.c_str(), 1);
        }
    }
    ~TemporaryFileSandbox() {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (saved_[i]) {
                ::setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    TemporaryFileSandbox(const TemporaryFileSandbox&) = delete;
    TemporaryFileSandbox& operator=(const TemporaryFileSandbox&) = delete;

    // Empty when the tree could not be made.
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    static constexpr std::array<const char*, 3> kVariables{"HOME", "XDG_DATA_HOME", "TMPDIR"};
    static constexpr std::array<const char*, 3> kFolders{"home", "data", "tmp"};
    std::filesystem::path root_;
    std::array<std::optional<std::string>, 3> saved_;
};

}  // namespace lumio::testing
