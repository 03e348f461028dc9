/*
 * Keeps a process-wide list of handlers and runs a task's program through the first one that
 * accepts its launch path. launch picks the handler on the caller's thread, and main then reads
 * the properties on the new thread, each under propertiesLock_, so they should be set before
 * launch. The atomics carry the state and exit code back to other threads.
 */
#include "platform/os/CTTask.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {

struct HandlerList {
    std::mutex lock;
    // Not owned, and in order of registration, which decides between two handlers that take the
    // same path.
    std::vector<TaskHandler*> handlers;
};

HandlerList& handlerList() {
    static HandlerList list;
    return list;
}

TaskHandler* handlerFor(const std::string& launchPath) {
    HandlerList& list = handlerList();
    std::lock_guard guard(list.lock);
    auto found = std::find_if(list.handlers.begin(), list.handlers.end(),
                              [&](TaskHandler* handler) { return handler->handles(launchPath); });
    return found == list.handlers.end() ? nullptr : *found;
}

}  // namespace

void registerTaskHandler(TaskHandler& handler) {
    HandlerList& list = handlerList();
    std::lock_guard guard(list.lock);
    list.handlers.push_back(&handler);
}

// Removes every entry of the handler but does not wait for tasks using it; the handler must
// outlive their runs.
void unregisterTaskHandler(TaskHandler& handler) {
    HandlerList& list = handlerList();
    std::lock_guard guard(list.lock);
    std::erase(list.handlers, &handler);
}

CTTask::~CTTask() { waitUntilExit(); }

void CTTask::setLaunchPath(std::string path) {
    std::lock_guard guard(propertiesLock_);
    launchPath_ = std::move(path);
}

std::string CTTask::launchPath() const {
    std::lock_guard guard(propertiesLock_);
    return launchPath_;
}

void CTTask::setArguments(std::vector<std::string> arguments) {
    std::lock_guard guard(propertiesLock_);
    arguments_ = std::move(arguments);
}

std::vector<std::string> CTTask::arguments() const {
    std::lock_guard guard(propertiesLock_);
    return arguments_;
}

void CTTask::setCurrentDirectoryPath(std::string path) {
    std::lock_guard guard(propertiesLock_);
    currentDirectoryPath_ = std::move(path);
}

std::string CTTask::currentDirectoryPath() const {
    std::lock_guard guard(propertiesLock_);
    return currentDirectoryPath_;
}

void CTTask::setStandardInput(TaskPipe pipe) {
    std::lock_guard guard(propertiesLock_);
    standardInput_ = pipe;
}

TaskPipe CTTask::standardInput() const {
    std::lock_guard guard(propertiesLock_);
    return standardInput_;
}

void CTTask::setStandardOutput(TaskPipe pipe) {
    std::lock_guard guard(propertiesLock_);
    standardOutput_ = pipe;
}

TaskPipe CTTask::standardOutput() const {
    std::lock_guard guard(propertiesLock_);
    return standardOutput_;
}

void CTTask::setStandardError(TaskPipe pipe) {
    std::lock_guard guard(propertiesLock_);
    standardError_ = pipe;
}

TaskPipe CTTask::standardError() const {
    std::lock_guard guard(propertiesLock_);
    return standardError_;
}

void CTTask::launch() {
    TaskHandler* handler = handlerFor(launchPath());
    if (!handler) throw std::invalid_argument("No task handler");
    if (operation_.joinable()) throw std::logic_error("task already launched");
    handler_ = handler;
    // Set before the thread starts; set afterwards, it could overwrite the false that a short run
    // stores at its end.
    running_ = true;
    operation_ = std::thread([this] { main(); });
}

void CTTask::main() {
    if (!cancelled_) {
        // The argument vector: the launch path, then the arguments, then null.
        std::vector<std::string> words = arguments();
        // The path goes in before any pointer is taken, because inserting moves the strings. For
        // /bin/ls with -l the count is 2 and the vector holds three pointers.
        words.insert(words.begin(), launchPath());
        std::vector<char*> vector;
        for (std::string& word : words) vector.push_back(word.data());
        vector.push_back(nullptr);
        exitCode_ = handler_->run(currentDirectoryPath(), standardInput().readEnd, standardOutput().writeEnd,
                                  standardError().writeEnd, static_cast<int>(words.size()), vector.data());
    }
    // Cleared after the exit code is stored, so whoever sees the task stopped reads the final
    // code; a cancelled task keeps 0.
    running_ = false;
}

// The flag is read once, before the handler runs, so a program already running goes on.
void CTTask::interrupt() { cancelled_ = true; }

void CTTask::terminate() { cancelled_ = true; }

void CTTask::waitUntilExit() {
    // The thread check keeps a handler that calls this from its own task from joining itself.
    if (operation_.joinable() && operation_.get_id() != std::this_thread::get_id()) operation_.join();
}

}  // namespace platform
