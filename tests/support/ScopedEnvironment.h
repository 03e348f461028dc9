#pragma once

// An environment variable a test changes: its value before the test comes back when the scope ends.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace lumio::testing {

class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::string name) : name_(std::move(name)) {
        if (const char* value = std::getenv(name_.c_str())) before_ = value;
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (before_) {
            ::setenv(name_.c_str(), before_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    void set(const std::string& value) const { ::setenv(name_.c_str(), value.c_str(), 1); }
    void unset() const { ::unsetenv(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace lumio::testing
