#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The two ends of a pipe given to a task; -1 for an end that is not there.
struct TaskPipe {
    int readEnd = -1;
    int writeEnd = -1;
};

// Something that can run external programs for tasks. None is registered on this platform, so no task
// can be launched; a desktop process layer would register its own.
class TaskHandler {
public:
    [[nodiscard]] virtual bool handles(const std::string& launchPath) const = 0;
    // Runs the program with the three descriptors (-1 when absent) and answers its exit code. The argument
    // vector holds the launch path first, then the arguments, and a final null.
    [[nodiscard]] virtual int32_t run(const std::string& currentDirectory, int standardInput, int standardOutput,
                                      int standardError, int argumentCount, char** arguments) = 0;

protected:
    ~TaskHandler() = default;
};

// The process-wide list of task handlers; the first that handles a launch path runs it.
void registerTaskHandler(TaskHandler& handler);
void unregisterTaskHandler(TaskHandler& handler);

// A task that starts an external program. Its properties may be read and written from any thread.
class CTTask {
public:
    CTTask() = default;
    // Waits for a running program to end.
    ~CTTask();
    CTTask(const CTTask&) = delete;
    CTTask& operator=(const CTTask&) = delete;

    void setLaunchPath(std::string path);
    [[nodiscard]] std::string launchPath() const;
    void setArguments(std::vector<std::string> arguments);
    [[nodiscard]] std::vector<std::string> arguments() const;
    void setCurrentDirectoryPath(std::string path);
    [[nodiscard]] std::string currentDirectoryPath() const;
    void setStandardInput(TaskPipe pipe);
    [[nodiscard]] TaskPipe standardInput() const;
    void setStandardOutput(TaskPipe pipe);
    [[nodiscard]] TaskPipe standardOutput() const;
    void setStandardError(TaskPipe pipe);
    [[nodiscard]] TaskPipe standardError() const;

    // Starts the program on a thread of its own through the first handler that takes the launch path.
    // Throws std::invalid_argument "No task handler" when none does, std::logic_error when the task was
    // launched before.
    void launch();
    // Both cancel the task: a program that has not begun does not run.
    void interrupt();
    void terminate();
    [[nodiscard]] bool isRunning() const { return running_; }
    [[nodiscard]] int32_t terminationStatus() const { return exitCode_; }
    // Returns once the program has ended (at once when it never started).
    void waitUntilExit();

private:
    // The operation's body: builds the argument vector and runs the handler.
    void main();

    mutable std::mutex propertiesLock_;
    std::string launchPath_;
    std::vector<std::string> arguments_;
    std::string currentDirectoryPath_;
    TaskPipe standardInput_;
    TaskPipe standardOutput_;
    TaskPipe standardError_;

    TaskHandler* handler_ = nullptr;
    std::atomic<int32_t> exitCode_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> cancelled_{false};
    std::thread operation_;
};

}  // namespace platform
