#include "platform/os/MessageOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

std::atomic<MessageOutputHook> messageOutputHook{nullptr};

}  // namespace

MessageOutputHook getMessageOutputHook() { return messageOutputHook.load(std::memory_order_acquire); }

void setMessageOutputHook(MessageOutputHook hook) { messageOutputHook.store(hook, std::memory_order_release); }

int writeMessage(const char* text) {
    if (MessageOutputHook hook = getMessageOutputHook()) return hook(text);
    return std::printf("%s", text);
}

int formatMessage(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return writeMessage(buffer);
}

}  // namespace platform
