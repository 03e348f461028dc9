/*
 * Runs a python3 script as a child process that serves a fresh temporary folder on the loopback
 * address. The constructor starts the child and waits for the port file whose path it passes on,
 * then builds the base URL that read() puts before its path. The destructor signals the child
 * before it deletes the folder.
 */
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/TestPaths.h"

namespace lumio::testing {

// The URL loading tests' HTTP server on 127.0.0.1 over an empty folder, stopped with the test.
class LoopbackServer {
public:
    // The process id and a counter keep the folders of parallel runs and of several servers in one
    // run apart: process 4321 makes legacy_loads_4321_1, then legacy_loads_4321_2.
    LoopbackServer() : folder_(std::filesystem::temp_directory_path() / ("legacy_loads_" + std::to_string(::getpid()) + "_" + std::to_string(++serialNumber()))) {
        std::filesystem::create_directories(folder_);
        const std::filesystem::path script = sourcePath(__FILE__).parent_path().parent_path() / "net" / "http_fixture_server.py";
        const std::filesystem::path portFile = folder_ / "port.txt";
        pid_ = ::fork();
        // The child leaves through _exit when exec fails, so the exit handlers copied from the
        // test process don't run in it.
        if (pid_ == 0) {
            ::execlp("python3", "python3", script.c_str(), folder_.c_str(), portFile.c_str(), nullptr);
            ::_exit(127);
        }
        // Polls about 1000 x 5 ms = 5 s at most; if no port can be read after that, url_ stays
        // empty.
        for (int tries = 0; tries < 1000 && !std::filesystem::exists(portFile); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::string port;
        std::ifstream(portFile) >> port;
        if (!port.empty()) url_ = "http://127.0.0.1:" + port;
    }
    ~LoopbackServer() {
        // A failed fork leaves -1 in pid_, and kill with -1 would signal every process this user
        // may signal.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        std::filesystem::remove_all(folder_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] const std::string& url() const { return url_; }
    // The folder the server answers files from.
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    // What python3's own client reads at the path (the server waits up to 5 s for a POST to report).
    [[nodiscard]] std::string read(const std::string& path) const {
        const std::string command =
            "python3 -c \"import sys,urllib.request;sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read()"
            ".decode('latin-1'))\" " + url_ + path;
        std::string answer;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) answer += buffer;
            ::pclose(pipe);
        }
        return answer;
    }

private:
    static int& serialNumber() {
        static int number = 0;
        return number;
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::string url_;
};

}  // namespace lumio::testing
