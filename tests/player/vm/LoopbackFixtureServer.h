#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "tests/support/TestPaths.h"

namespace lumio::testing {

// A loopback server of a python3 script (the URL loading tests' HTTP fixture server, or the socket
// policy server beside this test) over a folder of its own.
class FixtureServer {
public:
    explicit FixtureServer(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    ~FixtureServer() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        std::filesystem::remove_all(folder_);
    }
    void write(const std::string& file, const std::string& text) { std::ofstream(folder_ / file) << text; }
    // Starts the HTTP server and answers its URL, empty when it did not come up.
    std::string start() {
        const std::string port =
            run(sourcePath(__FILE__).parent_path().parent_path() / "net" / "http_fixture_server.py", folder_.string());
        return port.empty() ? std::string() : "http://127.0.0.1:" + port;
    }
    // Starts the HTTPS server (its test authority "trusted.crt" in the folder) and answers the URL of
    // the server whose certificate that authority signed, empty when it did not come up.
    std::string startSecure() {
        std::istringstream ports(run(sourcePath(__FILE__).parent_path().parent_path() / "net" / "https_fixture_server.py",
                                     folder_.string(), folder_.string()));
        std::string trusted;
        return ports >> trusted ? "https://localhost:" + trusted : std::string();
    }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    // Starts the socket policy server in a mode and answers its port (its ports, for "tls"), empty when
    // it did not come up.
    std::string startSocketPolicies(const char* mode) {
        return run(sourcePath(__FILE__).parent_path() / "socket_policy_server.py", mode);
    }

private:
    // Runs script with argument and the port file, then the extra argument when there is one.
    std::string run(const std::filesystem::path& script, const std::string& argument, const std::string& extra = {}) {
        const std::filesystem::path portFile = folder_ / "port.txt";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("python3", "python3", script.c_str(), argument.c_str(), portFile.c_str(),
                     extra.empty() ? nullptr : extra.c_str(), nullptr);
            ::_exit(127);
        }
        // A TLS server first makes its authorities and certificates, which takes seconds on a loaded
        // machine.
        for (int tries = 0; tries < 4000 && !std::filesystem::exists(portFile); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::string ports;
        std::ifstream file(portFile);
        std::getline(file, ports);
        return ports;
    }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

}  // namespace lumio::testing
